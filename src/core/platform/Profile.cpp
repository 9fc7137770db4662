#include "platform/Profile.h"

#include "platform/SaveFile.h"
#include "platform/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file holds a few hundred bytes. A file of more than a mebibyte under its name is some other file (a
// log, a disk's copy) that no key is worth reading whole for.
constexpr qint64 kMostProfileBytes = 1 << 20;

// The error numbers file errors have always been reported with.
int fileErrorNumber(QFileDevice::FileError e) {
    switch (e) {
    case QFileDevice::PermissionsError:
        return 70; // permission denied
    case QFileDevice::ReadError:
        return 57; // device I/O error
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
        return 61; // disk full or not writable
    default:
        return 75; // path/file access error
    }
}

bool failedWith(int reason, QString* error, int* errorNumber) {
    *error = qt_error_string(reason);
    *errorNumber = reason == EACCES || reason == EPERM ? 70 : reason == EIO ? 57 : 75;
    return false;
}

// Why a file of this kind and size cannot be read as a profile file; empty when it can.
QString refusalOf(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("it is a named pipe, not a file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("it is a device, not a file");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a file");
    if (st.st_size > kMostProfileBytes)
        return QStringLiteral("it holds %1 bytes, far more than a settings file can").arg(qint64(st.st_size));
    return QString();
}

// How a profile file was written, so that its replacement is written alike: in the encoding and with the line
// ends its editor used.
struct ProfileForm {
    enum Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1252 };
    Encoding encoding = Utf8;
    QString lineEnd = QStringLiteral("\n");
};

ProfileForm::Encoding encodingOf(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return ProfileForm::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return ProfileForm::Utf16BE;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return ProfileForm::Utf8Bom;
    return bytes.isValidUtf8() ? ProfileForm::Utf8 : ProfileForm::Windows1252;
}

QByteArray encoded(const QString& text, ProfileForm::Encoding encoding) {
    switch (encoding) {
    case ProfileForm::Utf16LE:
        return "\xFF\xFE" + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text));
    case ProfileForm::Utf16BE:
        return "\xFE\xFF" + QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(text));
    case ProfileForm::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case ProfileForm::Windows1252: {
        QByteArray bytes;
        if (encodeCp1252(text, &bytes))
            return bytes;
        break; // a character 8-bit text cannot hold: UTF-8, which is read back alike
    }
    case ProfileForm::Utf8:
        break;
    }
    return text.toUtf8();
}

bool isSectionLine(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

// The key of a "key=value" line, or an empty text for any other line.
QString keyOf(const QString& line) {
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || line.trimmed().startsWith(QLatin1Char(';')))
        return QString();
    return line.left(eq).trimmed();
}

// The lines of the file, which ends them with CR LF, LF or CR, and how it was written; no lines for a file that
// is not there. A file that is no regular file, or far larger than a settings file, is refused: reading a pipe
// would wait for another program, a device can give bytes without end.
bool readLines(const QString& path, QStringList* lines, ProfileForm* form, QString* error, int* errorNumber) {
    // Opened without waiting, so that a pipe in the file's place is refused rather than read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR || failedWith(errno, error, errorNumber);
    const auto closed = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return failedWith(errno, error, errorNumber);
    *error = refusalOf(st);
    QByteArray bytes;
    char chunk[16384];
    while (error->isEmpty()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failedWith(errno, error, errorNumber);
        if (n == 0)
            break;
        bytes.append(chunk, n);
        if (bytes.size() > kMostProfileBytes)
            *error =
                QStringLiteral("it holds more than %1 bytes, far more than a settings file can").arg(kMostProfileBytes);
    }
    if (!error->isEmpty()) {
        *errorNumber = 75;
        return false;
    }
    // Edited by hand as often as written by the program: any editor's encoding, a byte order mark too.
    form->encoding = encodingOf(bytes);
    const QString text = decodeText(bytes);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        const qsizetype end =
            text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
        if (lines->isEmpty())
            form->lineEnd = text.mid(i, end);
        lines->append(text.mid(start, i - start));
        i += end - 1;
        start = i + 1;
    }
    if (start < text.size())
        lines->append(text.mid(start));
    return true;
}

} // namespace

bool readProfileString(const QString& path, const QString& section, const QString& key, const QString& defaultValue,
                       int maxChars, QString* value, QString* error, int* errorNumber) {
    QStringList lines;
    ProfileForm form;
    if (!readLines(path, &lines, &form, error, errorNumber))
        return false;
    QString found = defaultValue;
    bool inSection = false;
    for (const QString& line : lines) {
        QString name;
        if (isSectionLine(line, &name)) {
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inSection && keyOf(line).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(line).isEmpty()) {
            found = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
            if (found.size() >= 2 && found.startsWith(QLatin1Char('"')) && found.endsWith(QLatin1Char('"')))
                found = found.mid(1, found.size() - 2);
            break;
        }
    }
    *value = found.left(maxChars);
    return true;
}

bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value,
                        QString* error, int* errorNumber) {
    QStringList lines;
    ProfileForm form;
    if (!readLines(path, &lines, &form, error, errorNumber))
        return false;
    const QString entry = key + QLatin1Char('=') + value;
    int sectionLine = -1;
    int insertAt = -1;
    bool written = false;
    for (int i = 0; i < lines.size() && !written; ++i) {
        QString name;
        if (isSectionLine(lines[i], &name)) {
            if (sectionLine >= 0)
                break; // the next section: the key goes at the end of ours
            if (name.compare(section, Qt::CaseInsensitive) == 0) {
                sectionLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            insertAt = i + 1;
        if (keyOf(lines[i]).compare(key, Qt::CaseInsensitive) == 0 && !keyOf(lines[i]).isEmpty()) {
            lines[i] = entry;
            written = true;
        }
    }
    if (!written) {
        if (sectionLine < 0) {
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(entry);
        } else {
            lines.insert(insertAt, entry);
        }
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    // Other programs' sections live in the same file: a copy cut short must never take its place.
    QFileDevice::FileError failure = QFileDevice::NoError;
    if (!saveWholeFile(path, encoded(lines.join(form.lineEnd) + form.lineEnd, form.encoding), error, &failure)) {
        *errorNumber = fileErrorNumber(failure);
        return false;
    }
    return true;
}

QString profileFileRefusal(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? refusalOf(st) : QString();
}

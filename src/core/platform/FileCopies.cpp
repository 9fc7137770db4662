/*
 * Creates, copies and renames files with POSIX calls so that each name holds either a whole old
 * file or a whole new one. Files are made with O_EXCL and owner-only mode, so nothing that exists
 * is written over. keepCopy copies into a ".part" file next to the dated name and closes the copy,
 * then moveToDatedName claims a dated name as an empty file and renames the copy onto it.
 * renameOver then flushes the folder's entries with syncPath.
 */
#include "platform/FileCopies.h"

#include "platform/SaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The data holds the user's leagues, teams and owners' contact data: no other local user may read it.
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

} // namespace

bool createOwnerOnly(const QString& path, QString* error, const QString& shown) {
    // O_EXCL makes open fail when anything already exists at the path. The mode applies only to
    // the file this call creates, after the process umask.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        *error = QStringLiteral("The file '%1' cannot be created: %2")
                     .arg(shown.isEmpty() ? path : shown, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::close(fd);
    return true;
}

void syncPath(const QString& path) {
    // Opening a folder read-only and calling fsync on it flushes its entries after a rename.
    // Failures here are ignored.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool renameOver(const QString& from, const QString& to, QString* error) {
    // rename replaces an existing target in a single step. The folder is then synced so the new
    // entry reaches the disk.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *error = QStringLiteral("The file '%1' cannot be replaced: %2")
                     .arg(to, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    syncPath(QFileInfo(to).absolutePath());
    return true;
}

QString fullDiskText(const QString& file) {
    return QStringLiteral("The disk that holds '%1' is full.").arg(QFileInfo(file).absolutePath());
}

bool copyOwnerOnly(const QString& source, const QString& target, QString* error, const std::function<void()>& atHalf,
                   const QString& shown) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The file '%1' cannot be read: %2").arg(source, in.errorString());
        return false;
    }
    const QString named = shown.isEmpty() ? target : shown;
    if (!createOwnerOnly(target, error, named))
        return false;
    QFile out(target);
    // The target was just created empty. If opening it fails, the loop is skipped and the error
    // path below removes it.
    bool ok = out.open(QIODevice::WriteOnly);
    const qint64 half = atHalf ? in.size() / 2 : -1;
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    while (ok && !in.atEnd()) {
        // Reads stop exactly at half. For a 3,000,000-byte source, half is 1,500,000: the first
        // read takes 1,048,576 bytes, the second 451,424, and then atHalf runs. Without atHalf,
        // half is -1 and every read takes a full chunk.
        const qint64 want = out.pos() < half ? qMin(kChunk, half - out.pos()) : kChunk;
        const qint64 got = in.read(buffer.data(), want);
        // A failed read, or a short one before the end (such as a source that shrank), removes the
        // partial target.
        if (got <= 0) {
            *error = QStringLiteral("The file '%1' cannot be read: %2").arg(source, in.errorString());
            out.close();
            QFile::remove(target);
            return false;
        }
        ok = out.write(buffer.constData(), got) == got;
        // half > 0 keeps atHalf from running for sources of 0 or 1 bytes, where half is 0.
        if (ok && out.pos() == half && half > 0) {
            out.flush();
            atHalf();
        }
    }
    // Every byte of the source, and the disk has them: a write cut short by a full disk may not say so.
    errno = 0;
    // Comparing sizes catches a write that came up short without reporting an error. errno is
    // cleared first so a failing fsync is the only errno reported.
    ok = ok && out.flush() && out.size() == in.size() && ::fsync(out.handle()) == 0;
    if (!ok && diskIsFull(target)) {
        *error = fullDiskText(target);
        out.close();
        QFile::remove(target);
    } else if (!ok) {
        *error = QStringLiteral("The file '%1' cannot be written: %2")
                     .arg(named, out.error() != QFileDevice::NoError ? out.errorString()
                                 : errno != 0                        ? QString::fromLocal8Bit(std::strerror(errno))
                                              : QStringLiteral("not every byte could be written."));
        out.close();
        QFile::remove(target);
    }
    return ok;
}

namespace {

// A dated name is like's base name, "-" and the time (a second number, "-2", where that name was taken), then
// like's suffix.
QString datedSuffix(const QFileInfo& like) {
    // A like with no suffix gives no trailing dot. For "league.db" this gives ".db" and
    // completeBaseName gives "league".
    return like.suffix().isEmpty() ? QString() : QLatin1Char('.') + like.suffix();
}

} // namespace

QString datedPath(const QString& file, const QString& like) {
    const QFileInfo info(like);
    const QString stem = QDir(info.absolutePath())
                             .filePath(info.completeBaseName() + QLatin1Char('-') +
                                       QFileInfo(file).lastModified().toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
    const QString suffix = datedSuffix(info);
    QString path = stem + suffix;
    // QFileInfo::exists is false for a dangling symlink, so isSymLink is checked too. Otherwise
    // that name could be reused. The next names tried are stem-2, stem-3 and so on.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = stem + QStringLiteral("-%1").arg(n) + suffix;
    return path;
}

bool isDatedName(const QString& name, const QString& like, const QString& ending) {
    const QFileInfo info(like);
    // The pattern is anchored at both ends and the name parts are escaped, so only the exact base,
    // time shape, optional counter and suffix plus ending match.
    const QRegularExpression dated(QStringLiteral("^%1-\\d{4}-\\d{2}-\\d{2}-\\d{6}(-\\d+)?%2$")
                                       .arg(QRegularExpression::escape(info.completeBaseName()),
                                            QRegularExpression::escape(datedSuffix(info) + ending)));
    return dated.match(name).hasMatch();
}

bool moveToDatedName(const QString& from, const QString& file, const QString& like, QString* keptAs, QString* error,
                     const std::function<void()>& claimed) {
    int fd = -1;
    // Each attempt asks datedPath again, which skips names that now exist. EEXIST leads to another
    // try, up to 100. Any other error stops at once.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        *keptAs = datedPath(file, like);
        fd = ::open(QFile::encodeName(*keptAs).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = QStringLiteral("The file '%1' cannot be created: %2")
                     .arg(*keptAs, QString::fromLocal8Bit(std::strerror(errno)));
        keptAs->clear();
        return false;
    }
    ::close(fd);
    if (claimed)
        claimed();
    // If the rename fails, the empty placeholder is removed so no empty dated file is left behind.
    if (!renameOver(from, *keptAs, error)) {
        QFile::remove(*keptAs);
        keptAs->clear();
        return false;
    }
    return true;
}

bool keepCopy(const QString& file, const QString& like, QString* keptAs, QString* error,
              const std::function<void()>& claimed) {
    // The copy is named after the intended dated name only so that messages mean something to the
    // user. The final name can differ if that name is taken meanwhile.
    const QString shown = datedPath(file, like);
    const QString part = shown + QStringLiteral(".part");
    // A leftover ".part" from an earlier stop is removed first, because copyOwnerOnly will not
    // write over an existing file.
    QFile::remove(part);
    bool kept = copyOwnerOnly(file, part, error, nullptr, shown);
    if (kept) {
        QFile copy(part);
        // Setting the time is best effort; if it fails the copy is still kept.
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QFileInfo(file).lastModified(), QFileDevice::FileModificationTime);
        copy.close();
        kept = moveToDatedName(part, file, like, keptAs, error, claimed);
    }
    // After a successful rename the ".part" is already gone, so this only clears what a failure
    // left.
    QFile::remove(part);
    return kept;
}

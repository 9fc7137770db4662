/*
 * Builds byte strings from stat results that change when a file changes. Each stamp is size
 * followed by modification time in seconds and nanoseconds, and an identity adds device and inode.
 * A stamped record stores a value together with the current stamp in an extended attribute, so
 * stampedRecord returns the value only while the stamp still matches. The other helpers adjust or
 * test permission bits.
 */
#include "platform/FileStamps.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

QByteArray fileStamp(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    // A failed stat gives an empty array. Otherwise the format is "size sec.nsec".
    return QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

QByteArray fileIdentity(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QByteArray();
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' ' +
           fileStamp(path);
}

void keepStampedRecord(const QString& path, const char* name, const QByteArray& value) {
    const QByteArray stamp = fileStamp(path);
    // Without a stamp nothing is stored. A failing setxattr is ignored.
    if (stamp.isEmpty())
        return;
    const QByteArray record = value + ' ' + stamp;
    ::setxattr(QFile::encodeName(path).constData(), name, record.constData(), size_t(record.size()), 0);
}

QByteArray stampedRecord(const QString& path, const char* name) {
    char record[128];
    // Records longer than 128 bytes fail to read and count as none.
    const ssize_t n = ::getxattr(QFile::encodeName(path).constData(), name, record, sizeof record);
    if (n <= 0)
        return QByteArray();
    const QByteArray text(record, qsizetype(n));
    const qsizetype blank = text.indexOf(' ');
    // The value runs up to the first blank, so it must be non-empty and contain no blank.
    return blank > 0 && text.mid(blank + 1) == fileStamp(path) ? text.left(blank) : QByteArray();
}

void removeOthersRights(const QString& path) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // lstat means a symlink is never followed. Only regular files that have group or other bits
    // lose them; 07700 keeps the owner and special bits.
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)))
        ::chmod(name.constData(), st.st_mode & 07700);
}

bool mayCreateFilesIn(const QString& folder) {
    // The effective rights: those the program writes with.
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

void copyRights(const QString& from, const QString& to) {
    struct stat st {};
    if (::stat(QFile::encodeName(from).constData(), &st) == 0)
        ::chmod(QFile::encodeName(to).constData(), st.st_mode & 07777);
}

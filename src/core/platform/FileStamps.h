#pragma once

#include <QByteArray>
#include <QString>

// What the system keeps about a file beside its bytes: its identity, size and time of change, its rights, and
// records that go with the file itself (extended attributes).

// The size and the time of last change of the file at path, as text; empty when it cannot be read.
QByteArray fileStamp(const QString& path);
// What tells the file at path from any other: the same device and file, and the same fileStamp. Empty when it
// cannot be read.
QByteArray fileIdentity(const QString& path);

// Keeps value with the file at path under name, with the file's stamp as it is now. The record goes with the file
// through renames and links and is not copied with it; a file system without such records keeps nothing.
void keepStampedRecord(const QString& path, const char* name, const QByteArray& value);
// The value keepStampedRecord kept under name while the file is unchanged since; empty when there is none, it
// cannot be read, or the file has changed.
QByteArray stampedRecord(const QString& path, const char* name);

// Takes every right of other users from the file at path: only a regular file (not a link, nor what a link leads
// to). Nothing is added: a read-only file stays so.
void removeOthersRights(const QString& path);
// True when this program may make files in folder: the rights it has now, root's included.
bool mayCreateFilesIn(const QString& folder);
// Gives the file at to the rights of the file at from, where from can be read.
void copyRights(const QString& from, const QString& to);

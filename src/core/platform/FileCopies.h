#pragma once

#include <QString>
#include <functional>

// Files made, copied and put in place so that a stop at any moment leaves every name holding either the
// old file or the whole new one: the steps the data file, its backups and a restore are written with.

// Creates an empty file that only its owner can read and write; the engine then fills it, and gives its
// journal the same mode. Messages name shown, when given, in place of path.
bool createOwnerOnly(const QString& path, QString* error, const QString& shown = QString());
// Flushes a file, or a folder's entries after a rename, to the disk.
void syncPath(const QString& path);
// Puts from in the place of to in one step: at every moment to names either the old file or the new one.
bool renameOver(const QString& from, const QString& to, QString* error);
// "The disk that holds ... is full.", naming the folder of file.
QString fullDiskText(const QString& file);
// Copies source to a new owner-only file at target, flushed to the disk; never over a file that is there.
// atHalf, when given, is called once half of the bytes are written. Messages name shown, when given, in place
// of target: a temporary name means nothing to the user.
bool copyOwnerOnly(const QString& source, const QString& target, QString* error,
                   const std::function<void()>& atHalf = {}, const QString& shown = QString());
// Where a copy of file is kept instead of being replaced: in the folder of like, named after like with the
// time file was last written (quorvanti30-2026-03-01-181502.qv), and never a name already in use.
QString datedPath(const QString& file, const QString& like);
// True when name (a file name, no folder) is one datedPath gives after like, whatever the time, with ending after
// it (".part": a copy on its way to that name).
bool isDatedName(const QString& name, const QString& like, const QString& ending = QString());
// Gives the whole file at from the name datedPath gives file: the name is first made exclusively, as an empty
// file (the next name where another file came to be there meanwhile), and the rename then puts from in its
// place. No file that was there is written over, and no second name is asked of the file system, which FAT and
// exFAT drives and some network shares cannot give. A stop between the two steps leaves an empty file under
// the name, which holds nothing and is never offered as a backup. claimed, when given, is called between
// them. *keptAs gets the name.
bool moveToDatedName(const QString& from, const QString& file, const QString& like, QString* keptAs, QString* error,
                     const std::function<void()>& claimed = {});
// Copies file whole, with the time it was last written, under the name datedPath(file, like) gives it (see
// moveToDatedName, which calls claimed): a copy cut short is never under that name, so it never passes for a
// kept file.
bool keepCopy(const QString& file, const QString& like, QString* keptAs, QString* error,
              const std::function<void()>& claimed = {});

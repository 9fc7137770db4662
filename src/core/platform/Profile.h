#pragma once

#include <QString>

// Profile (INI) files read and written one key at a time: "[section]" lines followed by "key=value"
// lines. Section and key names match whatever their case; everything else in the file is kept as it is, and
// a file is written back in the encoding and with the line ends it was read with (UTF-8 with or without a
// byte order mark, UTF-16 with one, 8-bit Windows text; CR LF, LF or CR).

// Reads the value of the key, without the blanks around it and cut to maxChars characters. A missing
// file, section or key yields defaultValue. False (with the reason) only when the file exists but
// cannot be read, or cannot be a profile file (profileFileRefusal).
bool readProfileString(const QString& path, const QString& section, const QString& key, const QString& defaultValue,
                       int maxChars, QString* value, QString* error, int* errorNumber);

// Writes "key=value" exactly as given (blanks included), adding the section and the key when missing,
// and creating the file and its folder when needed. The file is replaced only once the new text is
// complete. False with the reason when it cannot be written, or when the file there cannot be read: a file
// that is not understood is never replaced.
bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value,
                        QString* error, int* errorNumber);

// Why the file at path, which is there, cannot be read as a profile file ("it is a named pipe, not a file"): it
// is no regular file, or it is far larger than a settings file can be. Empty when it can be, or is not there.
QString profileFileRefusal(const QString& path);

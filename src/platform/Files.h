#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Files and folders as the program uses them. Relative paths are taken in the application folder.
namespace ambrel::platform {

// The path of a folder under the application folder, created when missing.
Result<QString> folderUnderApp(const QString& relative);
bool fileExists(const QString& path);
bool folderExists(const QString& path);

Result<QByteArray> readBinaryFile(const QString& path);
// UTF-8 text (or the one-byte text of an older version of the program, read as Latin-1).
Result<QString> readTextFile(const QString& path);
// The lines of a text file, split at any line end (CR, LF or CR LF).
Result<QStringList> readTextLines(const QString& path);
QStringList splitLines(const QString& text);

// Rewrites the file atomically.
Status writeTextFile(const QString& path, const QString& text);
Status writeBinaryFile(const QString& path, const QByteArray& bytes);

// Which file a path names: two paths with the same identity name the same file, and a file that
// was replaced (renamed over, or removed and made again) has another identity than the one still
// open under that name.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const QString& path);  // nothing when there is no such file

// One version of a file: a file rewritten (in place, or renamed over) has another, so that what was
// read of it can be kept while its version is the same.
struct FileVersion {
    FileIdentity identity;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const FileVersion&) const = default;
};
std::optional<FileVersion> fileVersion(const QString& path);  // nothing when there is no such file

// Appends, for log-like files that only ever grow.
Status appendTextFile(const QString& path, const QString& text);

}  // namespace ambrel::platform

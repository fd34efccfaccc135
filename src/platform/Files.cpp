/*
 * Reads, writes and identifies files, reporting failures as results instead of exceptions. The
 * readers build on one another, from bytes to decoded text to lines, and hand the first failure
 * upward unchanged. Whole-file writes go through AtomicWriter, while appending works on the
 * existing file directly.
 */
#include "platform/Files.h"

#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace ambrel::platform {

Result<QString> folderUnderApp(const QString& relative) {
    const QString path = appPath(relative);
    // mkpath() creates missing parents too and succeeds when the folder already exists.
    if (!QDir().mkpath(path)) return Result<QString>::failure(QStringLiteral("Cannot create the folder ") + path);
    return path;
}

bool fileExists(const QString& path) {
    const QFileInfo info(appPath(path));
    return info.exists() && info.isFile();
}

bool folderExists(const QString& path) { return QFileInfo(appPath(path)).isDir(); }

Result<QByteArray> readBinaryFile(const QString& path) {
    QFile file(appPath(path));
    if (!file.open(QIODevice::ReadOnly)) return Result<QByteArray>::failure(file.errorString());
    QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own: after an error it returns what it had read, so
    // the error state must be checked.
    if (file.error() != QFileDevice::NoError) return Result<QByteArray>::failure(file.errorString());
    return bytes;
}

Result<QString> readTextFile(const QString& path) {
    auto bytes = readBinaryFile(path);
    if (!bytes) return bytes.status();
    QByteArray data = std::move(bytes).value();
    // A leading UTF-8 byte order mark is dropped before decoding, so that it does not become part
    // of the first line.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    return textFromFileBytes(data);
}

QStringList splitLines(const QString& text) {
    // The pair must come first among the alternatives, or "\r\n" would count as two line ends.
    // "a\r\nb\n" gives "a", "b" and an empty last entry; an empty text gives one empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

Result<QStringList> readTextLines(const QString& path) {
    auto text = readTextFile(path);
    if (!text) return text.status();
    return splitLines(*text);
}

Status writeTextFile(const QString& path, const QString& text) {
    return AtomicWriter::writeFile(appPath(path), text.toUtf8());
}

Status writeBinaryFile(const QString& path, const QByteArray& bytes) {
    return AtomicWriter::writeFile(appPath(path), bytes);
}

Status appendTextFile(const QString& path, const QString& text) {
    QFile file(appPath(path));
    // Append mode creates a missing file and adds to an existing one without rewriting its
    // content.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return Status::failure(file.errorString());
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) return Status::failure(file.errorString());
    return Status::success();
}

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat status {};
    // stat() follows symbolic links, so a link and its target have the same identity. Nothing is
    // returned when the path cannot be examined, for example because it is missing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    return FileIdentity{.device = quint64(status.st_dev), .inode = quint64(status.st_ino)};
}

std::optional<FileVersion> fileVersion(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
    // All values come from one stat() call and so describe the same file. A file renamed over the
    // old one has another inode, which shows the change even when size and time are equal. The
    // time joins both parts: 5 s and 20 ns give 5000000020.
    return FileVersion{
        .identity = {.device = quint64(status.st_dev), .inode = quint64(status.st_ino)},
        .size = qint64(status.st_size),
        .modifiedNanoseconds = qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec)};
}

}  // namespace ambrel::platform

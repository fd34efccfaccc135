#include "prefs/PrefsFolder.h"

#include "core/Init.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ambrel::init {

namespace {

constexpr qsizetype kLongestFolderName = 255;  // bytes

}  // namespace

void preffolder() {
    const QString folder = platform::appPath(u"Preferences");
    if (!QFileInfo(folder).exists()) QDir().mkpath(folder);
    prefolder = folder;
}

void checkandmoveprefs() {}

QString preffile(const QString& name) {
    if (prefolder.isEmpty()) return {};
    return QDir(prefolder).filePath(name);
}

PrefFileBytes readpreffile(const QString& path) {
    using State = PrefFileBytes::State;
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        return {.state = State::CannotOpen, .reason = file.errorString()};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return {.state = State::ReadError, .reason = file.errorString()};
    return {.state = State::Read, .bytes = std::move(bytes)};
}

QStringList preflines(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    QStringList lines = platform::splitLines(platform::textFromFileBytes(bytes));
    if (bytes.endsWith('\n') || bytes.endsWith('\r')) lines.removeLast();
    return lines;
}

bool plainFolderName(const QString& name) {
    // Qt takes a name beginning with ":" as a path of its resources, never inside a folder (a file
    // operation on it lands in the current folder). No file system takes a NUL in a name, nor
    // (Linux's NAME_MAX) more than 255 bytes.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QChar(0)) && name.toUtf8().size() <= kLongestFolderName && !QDir::isAbsolutePath(name);
}

platform::Result<QString> getanyfolder(const QString& name) {
    if (!plainFolderName(name)) return platform::Result<QString>::failure(QStringLiteral("Cannot create folder"));
    const QString folder = platform::appPath(name);
    if (!QFileInfo(folder).exists()) QDir().mkpath(folder);
    return folder;
}

}  // namespace ambrel::init

#include "prefs/PrefsFolder.h"

#include "core/Init.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>

namespace ambrel::init {

namespace {

constexpr qsizetype kLongestFolderName = 255;  // bytes

// Whether a name names a file, no file, or one that cannot be reached, and why not.
struct Reach {
    enum class State { There, Absent, Unreachable } state;
    QString cause;
};

// The name a link leads to in the end, through any links after it (as far as the system follows
// them), for the operator's message.
QString finalTarget(const QString& link) {
    constexpr int kLinksFollowed = 40;  // Linux's own limit
    QString target = QFile::symLinkTarget(link);
    for (int followed = 1; followed < kLinksFollowed && QFileInfo(target).isSymLink(); ++followed) {
        target = QFile::symLinkTarget(target);
    }
    return target;
}

Reach reach(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) return {Reach::State::There, {}};
    if (errno != ENOENT) return {Reach::State::Unreachable, qt_error_string(errno)};
    // A name missing on the way: no file, unless the nearest name that is there is a link that
    // leads nowhere. A link that leads to a folder is that folder (settings kept in a synced or
    // backed-up folder).
    for (QString name = QDir::cleanPath(path);;) {
        if (::lstat(QFile::encodeName(name).constData(), &info) == 0) {
            if (!S_ISLNK(info.st_mode) || ::stat(QFile::encodeName(name).constData(), &info) == 0) {
                return {Reach::State::Absent, {}};
            }
            if (errno != ENOENT) return {Reach::State::Unreachable, qt_error_string(errno)};
            return {Reach::State::Unreachable,
                    QStringLiteral("%1 is a link to %2, which is not there.")
                        .arg(QDir::toNativeSeparators(name), QDir::toNativeSeparators(finalTarget(name)))};
        }
        if (errno != ENOENT) return {Reach::State::Unreachable, qt_error_string(errno)};
        const QString up = QFileInfo(name).path();
        if (up == name) return {Reach::State::Absent, {}};
        name = up;
    }
}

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
    if (path.isEmpty()) return {};
    // Only a name that no file has is a missing file: a reader may take that for "nothing set".
    const Reach found = reach(path);
    if (found.state == Reach::State::Absent) return {};
    if (found.state == Reach::State::Unreachable) return {.state = State::CannotOpen, .reason = found.cause};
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

/*
 * Turns names and request paths into entries of the web folder and refuses whatever leads out of
 * it. fileForPath() and pageFile() cut their text into names in their own ways, then hand the list
 * to webEntry(), which walks it step by step and checks where each step really lies. An empty
 * result means there is no such entry, unless the `unreadable` text was set: then a folder on the
 * way could not be listed.
 */
#include "sharing/WebFolder.h"

#include "platform/Application.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ambrel::sharing {

namespace {

bool usableName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

// Whether the real place of an entry (links followed) is the folder or inside it.
bool inside(const QString& realFolder, const QFileInfo& entry) {
    const QString real = entry.canonicalFilePath();
    // canonicalFilePath() is empty for a missing entry or a broken link, which counts as outside.
    // The added "/" keeps neighbours out: for the folder "/srv/webshare", "/srv/webshare2/a"
    // begins with the same letters but does not match.
    return !real.isEmpty() && (real == realFolder || real.startsWith(realFolder + u'/'));
}

// The names in a folder; the system's words when it cannot be listed.
platform::Result<QStringList> entriesOf(const QString& folder) {
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (listing == nullptr) return platform::Result<QStringList>::failure(QString::fromLocal8Bit(std::strerror(errno)));
    QStringList names;
    while (const dirent* entry = ::readdir(listing)) names << QFile::decodeName(entry->d_name);
    ::closedir(listing);
    return names;
}

}  // namespace

QString webFolder() { return platform::appPath(u"webshare"); }

std::optional<QFileInfo> webEntry(const QString& folder, const QStringList& names, QString* unreadable) {
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realFolder.isEmpty()) return std::nullopt;
    QFileInfo reached(realFolder);
    for (const QString& name : names) {
        if (!usableName(name) || !reached.isDir()) return std::nullopt;
        const QDir dir(reached.filePath());
        QFileInfo next(dir.filePath(name));
        if (!next.exists()) {
            // The same name in other letters, as the one text comparison of the program allows.
            const platform::Result<QStringList> entries = entriesOf(dir.path());
            if (!entries) {
                if (unreadable != nullptr) *unreadable = entries.reason();
                return std::nullopt;
            }
            const auto found = std::find_if(entries->begin(), entries->end(), [&](const QString& entry) {
                return usableName(entry) && platform::sameText(entry, name);
            });
            if (found == entries->end()) return std::nullopt;
            next = QFileInfo(dir.filePath(*found));
        }
        // Checked at each step and not just at the end, so that a link half way is stopped before
        // the folder behind it is searched.
        if (!inside(realFolder, next)) return std::nullopt;
        reached = next;
    }
    return reached;
}

FileForPath fileForPath(const QString& folder, QByteArrayView path) {
    FileForPath result;
    if (path.isEmpty()) return result;
    QStringList names = QString::fromUtf8(path).split(u'/');
    // split() gives at least one part, so there is a first one to remove. "/sub/" is cut into "",
    // "sub" and "", which leaves "sub" and "default.html".
    names.removeFirst();
    for (QString& name : names) {
        if (name.isEmpty()) name = QStringLiteral("default.html");
    }
    result.filetype = names.isEmpty() ? QString::fromUtf8(path) : names.last();
    std::optional<QFileInfo> entry = webEntry(folder, names, &result.unreadable);
    // This second walk takes the folder just found as its root. A "default.html" that is itself a
    // folder then fails the isFile() test below.
    if (entry && entry->isDir())
        entry = webEntry(entry->filePath(), {QStringLiteral("default.html")}, &result.unreadable);
    if (entry && entry->isFile()) result.file = entry;
    return result;
}

std::optional<QFileInfo> pageFile(const QString& folder, const QString& pageName, QString* unreadable) {
    QString name = pageName.size() < 2 ? QStringLiteral("default.html") : pageName;
    name.replace(QStringLiteral("%20"), QStringLiteral(" "));
    // A leading "/" gives an empty first name, which webEntry() refuses, whereas fileForPath()
    // drops that part.
    const std::optional<QFileInfo> entry = webEntry(folder, name.split(u'/'), unreadable);
    if (!entry || !entry->isFile()) return std::nullopt;
    return entry;
}

}  // namespace ambrel::sharing

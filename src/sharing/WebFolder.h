#pragma once

#include <QByteArrayView>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <optional>

// The folder "webshare" beside the program, whose pages and pictures the web booking server sends.
// Every name a peer sends is walked one entry at a time inside it: nothing outside it is ever
// reached, whether by "..", an escaped "%2e%2e", a NUL or a link that points out of it.
namespace ambrel::sharing {

// The web folder of the application folder.
QString webFolder();

// The entry that the names lead to, each directly inside the one before it, starting at the web
// folder; a name is matched exactly first, else without regard to letter case. Nothing for an
// empty name, "." or "..", a name with "/" or NUL in it, a missing entry, a step through a file,
// or an entry whose real place lies outside the web folder. Nothing too, with the cause in
// `unreadable`, when a folder on the way could not be listed for the name in other letters (no
// descriptor free, say): the entry may well be there.
std::optional<QFileInfo> webEntry(const QString& folder, const QStringList& names, QString* unreadable = nullptr);

// A file request's entry for a decoded request path: the text before the first "/" is not looked
// at, an empty segment stands for "default.html", and a folder is answered by its own
// "default.html". `filetype` becomes the path's last segment (the whole path when it has no "/"),
// which decides whether placeholders are filled.
struct FileForPath {
    std::optional<QFileInfo> file;
    QString filetype;
    QString unreadable;  // no file, for want of a folder's listing (webEntry)
};
FileForPath fileForPath(const QString& folder, QByteArrayView path);

// A booking page's file: "/" separates folders, "%20" stands for a blank, and a name shorter than
// two characters is "default.html". Nothing for a name that leads outside the folder or to no file
// (`unreadable` as for webEntry).
std::optional<QFileInfo> pageFile(const QString& folder, const QString& pageName, QString* unreadable = nullptr);

}  // namespace ambrel::sharing

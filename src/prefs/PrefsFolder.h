#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The preferences folder and the other named folders beside the application.
namespace ambrel::init {

// Sets init::prefolder to the folder "Preferences" in the application folder, creating it when
// it does not exist (a failed creation tells nothing: the readers and writers of its files report
// their own failures). Every reader and writer of preference files calls it first.
void preffolder();

// The preference files live only beside the application; there is nothing to move.
void checkandmoveprefs();

// A preference file's path in the preferences folder (after preffolder()); empty when no
// preferences folder is known.
QString preffile(const QString& name);

// A preference file as its readers see it: missing, there but not to be opened, read, or broken
// off by an error while it was read. Missing means that no file has the name; a name that cannot
// be reached (a link that leads nowhere, a folder that may not be searched, a failing disk) is a
// file that cannot be opened, with the cause. Links are followed: a link that leads to a folder or
// a file is that folder or file.
struct PrefFileBytes {
    enum class State { Missing, CannotOpen, Read, ReadError } state = State::Missing;
    QByteArray bytes;
    QString reason;  // why it could not be opened or read
};
PrefFileBytes readpreffile(const QString& path);

// The lines of a preference text file, cut at any line end (CR, LF or CR LF). A line end at the
// very end closes the last line and starts no new one.
QStringList preflines(const QByteArray& bytes);

// Whether a name stays directly inside the folder it is taken in and can be a folder's name: one
// path component, not empty, ".", ".." or a name that Qt reads as a path of its own, without a NUL
// and at most 255 bytes long.
bool plainFolderName(const QString& name);

// The folder of that name beside the application, created when it does not exist yet (a failed
// creation tells nothing: the caller's own use of the folder fails). A name that is not a plain
// folder name fails with "Cannot create folder".
platform::Result<QString> getanyfolder(const QString& name);

}  // namespace ambrel::init

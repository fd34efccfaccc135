#pragma once

#include "core/Init.h"
#include "platform/Result.h"

#include <QString>

#include <optional>

// The access-password file "AMPrpss.prf": whether start-up asks for an access password, and the
// password of each of the six user levels, as seven length-prefixed records. Passwords are kept
// as salted slow hashes (PasswordHash), never in a form that gives them back.
namespace ambrel::init {

// Fills "enablepass" and the six level keys from the file. Only a file that is truly missing (no
// file has its name) means no passwords. A file of an earlier version, whose records are
// scrambled, is read as such: its passwords stay in clear in the settings until the next save
// hashes them. A file that cannot be reached (a link that leads nowhere, a folder that may not be
// searched, an I/O error) or that cannot be read whole or understood (unreadable, empty, cut short,
// a record broken, a first record of neither form) keeps the check as the file asks, on where it
// cannot tell: only the levels whose passwords could be read can be logged on to. A first record
// of neither form before six password records that were all read and are empty tells nothing
// that matters: no password was set, and the check is off. It is kept
// beside, and left as it is until the passwords are set again; the outcome tells the operator,
// once in a run, which file is damaged and how to set the passwords again. Bytes after a whole
// file's last record are told too; its passwords are read, and the next save leaves the bytes out.
platform::Status newloadprefs();

// Writes the file from the settings, atomically; a damaged file stays as it is while the settings
// are as it gave them. A level password typed in clear is hashed here, and the hash replaces it in
// the settings.
platform::Status newsaveprefs();

// The user level whose password the typed text is, trying the levels from full access to read
// only; nothing when none matches. An empty password never grants a level.
std::optional<UserLevel> accesslevel(const QString& typed);

namespace detail {
// Forgets that the file read last was damaged (part of resetPrefsState).
void forgetDamagedPasswordFile();
}  // namespace detail

}  // namespace ambrel::init

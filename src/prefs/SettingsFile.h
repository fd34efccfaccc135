#pragma once

#include "platform/Result.h"

// Loading and saving the main settings file "AMPrefs.prf" (the record table is SettingsRecords).
namespace ambrel::init {

// Brings every setting into memory: the access passwords, then the main settings file into the
// settings dictionary, the next-ID globals and the main window's settings. Without a file (or with
// one that cannot be opened) every setting gets its default and the file is written at once. An
// older, shorter file reads as far as it goes, with fixed fallbacks. Every run ends with the find
// setting 12 and the "Default Layout" chosen when it exists. A failure while the file is read is
// "loadprefs error" with its cause; the settings read before it stay. What the operator is to read
// on the way (a damaged access-password file, a first save that failed) comes with the outcome.
platform::Status loadprefs();

// Writes the access-password file and then the main settings file from the current state; each
// file is replaced atomically, so a failed write leaves the previous file whole. The proxy
// password goes to the keyring, not into the file. The main file's failure, or else the
// access-password file's, is `failure` with the file's cause; settings too long for the file are
// shortened, and the outcome names them first.
platform::Status saveprefs(const QString& failure = QStringLiteral("The settings could not be saved."));
// The main settings file alone, as saveprefs() writes it; the access-password file is left as it is.
platform::Status savesettingsfile(const QString& failure = QStringLiteral("The settings could not be saved."));

// Whether the file keeps the text whole in the record of the setting `key` (a setting that has
// no record of its own is kept whole).
bool fitsSettingsRecord(const QString& key, const QString& text);

}  // namespace ambrel::init

namespace ambrel::init::detail {

// Forgets which proxy password the keyring is known to hold (part of resetPrefsState).
void forgetKeptProxyPassword();

}  // namespace ambrel::init::detail

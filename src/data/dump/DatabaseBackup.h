#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// Copies of the embedded database files (and of the two preference files) under names that carry
// the day and a running number, so that a database that can no longer be opened can be put back
// by hand.
namespace ambrel::databaseutils {

// The folder that the setting "backuplocation" names: "" or "Backups" mean the folder "backups"
// in the application folder, anything else is a path (relative ones are taken in the application
// folder).
QString backupfolder();

// Backs up one database of the embedded back end (a database name), or the file that a full path
// names, which is copied beside itself. The copy is a consistent snapshot of the database even
// while another connection writes to it. The backup folder is made when missing, on every back
// end; on the other back ends nothing is copied, and nothing is shown. A missing source is skipped
// silently. A failure comes back with the message the operator reads.
platform::Status dbbackup(const QString& name);
// The same, with the path of the copy made (empty when nothing was to be copied).
platform::Result<QString> backupCopy(const QString& name);
// Whether backups copy anything: only the embedded back end keeps its databases in files.
bool backupCopiesFiles();

// What a backup of the set takes, in order: the item, user, log, despatch and location databases,
// then the main settings file and the connection file.
QStringList backupset();

// Backs up the set behind the busy window after saving the preferences (a failed save is told, and
// the last good settings file is backed up); does nothing at all once an embedded database file
// could not be opened (databaseutils::dontbackup). What failed comes back as messages of a success.
platform::Status dbbackupprep();

}  // namespace ambrel::databaseutils

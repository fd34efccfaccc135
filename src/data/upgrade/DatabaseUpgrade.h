#pragma once

#include "platform/Database.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

// Bringing a database that an earlier version of the program left to this version's shape, at
// every start. Each database keeps the schema version that its tables were last brought to (one row
// of `schemaversion` for each part it serves); a database whose tables an earlier version made
// holds a lower one, or none. The tables are compared with the schema and given what they lack, a
// step at a time (SchemaUpgrade.h), and the version is written last, once every step is done: a
// start that stops in the middle leaves a database that the next start finishes. A database that a
// later version made (a higher version) is used as it is and never changed, and so is a database
// whose version cannot be read (refused, or given up while another connection held it): nothing is
// changed on a guess, and the next start looks again. What was done is written to the program's
// log.
namespace ambrel::databaseutils {

// What a start did to a database.
struct DatabaseUpgrade {
    QString database;
    QString part;  // "items", "users", "locations" or "log"
    // The schema version the database held before (0: none); nothing where it could not be read.
    std::optional<int> before;
    // Why the version could not be read, where the back end keeps one.
    std::optional<QString> versionUnread;
    QStringList changes;  // as the log tells them
    // The change that gave up waiting for another connection that held its table, which left it and
    // the changes after it for the next start.
    QString gaveWay;
    bool newDatabase = false;  // none of its tables was there
    bool complete = false;
    bool laterVersion = false;
};

// Brings the database's tables of a part (its table keys in order) to this version's shape and
// records the version; the refusals come back as the notes of a success.
platform::Status bringUpToDate(const QString& database, const QString& part, const QStringList& keys,
                               DatabaseUpgrade* done = nullptr);
// The schema version that the database holds for the part: 0 where it holds none (an earlier
// version's database, without the table of versions); a failure where it cannot be read, or where
// the back end keeps its tables its own way.
platform::Result<int> storedSchemaVersion(platform::Database& db, const QString& part);

}  // namespace ambrel::databaseutils

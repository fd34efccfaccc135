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
// later version made (a higher version) is used as it is and never changed. What was done is
// written to the program's log.
namespace ambrel::databaseutils {

// What a start did to a database.
struct DatabaseUpgrade {
    QString database;
    QString part;  // "items", "users", "locations" or "log"
    // The schema version the database held before (0: none); nothing where it could not be read.
    std::optional<int> before;
    QStringList changes;       // as the log tells them
    bool newDatabase = false;  // none of its tables was there
    bool complete = false;
    bool laterVersion = false;
};

// Brings the database's tables of a part (its table keys in order) to this version's shape and
// records the version; the refusals come back as the notes of a success.
platform::Status bringUpToDate(const QString& database, const QString& part, const QStringList& keys,
                               DatabaseUpgrade* done = nullptr);
// The schema version that the database holds for the part: 0 where it holds none (an earlier
// version's database); nothing where the back end keeps its tables its own way.
std::optional<int> storedSchemaVersion(platform::Database& db, const QString& part);

}  // namespace ambrel::databaseutils

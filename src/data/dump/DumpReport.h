#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

// What an upgrade export or import did, database by database and table by table, and the message
// that tells the operator at the end.
namespace ambrel::databaseutils {

struct TableTally {
    QString table;
    int rows = 0;     // written to the dump, or stored by the import
    int skipped = 0;  // read from the dump but not stored
    QString note;     // why a whole table was passed over
};

struct DatabaseTally {
    enum class Outcome {
        Done,     // every table went through
        Passed,   // nothing to do (no dump file, already imported)
        Stopped,  // a failure ended it early
    };

    QString database;
    Outcome outcome = Outcome::Done;
    QString note;  // why it was passed over or stopped
    QList<TableTally> tables;
    // What the operator reads of this database before the summary (a database that could not be
    // opened says why).
    platform::Status messages = platform::Status::success();

    TableTally& table(const QString& name);
    DatabaseTally& passed(const QString& why);
    DatabaseTally& stopped(const QString& why);
};

// "Export Databases For Upgrade finished." (or "stopped early.") and a line per database with
// the rows written per table.
QString exportSummary(const QList<DatabaseTally>& databases);
// "Import Upgrade Databases finished." (or "stopped early.") and a line per database with the
// rows imported and skipped per table.
QString importSummary(const QList<DatabaseTally>& databases);

}  // namespace ambrel::databaseutils

#pragma once

#include "data/SqlDialect.h"
#include "data/schema/Schema.h"
#include "platform/Database.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Bringing the tables of a database to this version's shape. Every step looks first at what the
// database holds (a table's columns, the catalog's indexes and widths) and changes only what is
// missing, so that a start that stops in the middle, by a refusal or a kill, leaves a database that
// the next start finishes, and a start after that changes nothing.
namespace ambrel::databaseutils {

// The steps of one start that bring a database's tables to this version's shape, as they are
// taken: the refusals for the operator, the changes for the log, and whether the tables now have
// this version's shape.
class UpgradeSteps {
public:
    // Runs a change. A refusal is noted and leaves the shape incomplete, unless `madeMeanwhile`
    // finds that what the change was to make is there all the same (another desk that starts at the
    // same moment made it). `done` is the change as the log tells it (empty: part of another). A
    // change that gave up waiting for another connection that holds its table gives way: it and
    // every change after it are left for the next start, so that the desks using the database wait
    // for the start once at most.
    bool run(platform::Database& db, const QString& statement, const QString& done,
             const std::function<bool()>& madeMeanwhile = {});
    // A step that could not be taken, with what the operator is to read.
    void fail(const QString& message);
    // A change made another way than by one statement.
    void made(const QString& done) { changes_.append(done); }
    // A table that was there before the first step: the database is not new.
    void foundTable() { foundTables_ = true; }
    bool foundTables() const { return foundTables_; }

    platform::Status& notes() { return notes_; }
    const platform::Status& notes() const { return notes_; }
    const QStringList& changes() const { return changes_; }
    bool complete() const { return complete_; }
    // The change that gave way, as the log tells it; empty where none did.
    const QString& gaveWay() const { return gaveWay_; }

private:
    platform::Status notes_ = platform::Status::success();
    QStringList changes_;
    bool complete_ = true;
    bool foundTables_ = false;
    QString gaveWay_;
};

// Brings the table of the key ("items", "users", "locations", "log", "curlist", "loclist",
// "reservelist", "depositlist", "complist", "pendingitems", "bookeditems", "dispnumber") in an open
// database to this version's shape: creates it when it is missing, adds the columns that it lacks,
// widens the key columns that an earlier version made narrower, makes the missing indexes and the
// substring index (filled from the rows there in steps after the start, SubstringIndexUpkeep.h).
// "items", "users" and "locations" also look after their picture table, "log" after "transdata".
// A refused statement is noted and the next one runs; nothing is retried or undone.
void shapeTable(platform::Database& db, const QString& database, const SchemaTable& table, const SqlDialect& dialect,
                UpgradeSteps& steps);
// The same on the named database, opened for it; the messages come back with a success.
platform::Status dbcreatetablesB(const QString& database, const QString& key);
// Creates the picture table of the items (kind 0), users (1) or locations (2) on an open database.
platform::Status createpicturetable(platform::Database& db, int kind);
// The table's columns as the back end describes them, read without reading a row; nothing where
// the table is missing (the database server back end answers no probe: there every table counts as missing).
std::optional<QStringList> probeColumns(platform::Database& db, const SchemaTable& table);

}  // namespace ambrel::databaseutils

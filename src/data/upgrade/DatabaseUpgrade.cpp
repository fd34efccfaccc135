/*
 * Brings the tables of one part of a database to the current schema and keeps the number that says
 * so. bringUpToDate() reads the stored version, has shapeTable() work through the part's tables
 * and calls recordVersion() if no step failed. One UpgradeSteps object is handed through all of
 * this and gathers the changes, the refusals and whether everything was done; the log line and the
 * returned notes are built from it at the end.
 */
#include "data/upgrade/DatabaseUpgrade.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "data/Transactions.h"
#include "data/schema/Schema.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "platform/Application.h"

namespace ambrel::databaseutils {

namespace {

// The back end keeps its tables its own way (the database server): the program can neither read
// their shape nor keep a version there.
bool keepsItsOwnTables(const SqlDialect& dialect) { return dialect.backend == platform::DatabaseBackend::Server; }

// Writes this version's number for the part, in one transaction, once its tables have this
// version's shape. Another desk that starts at the same moment may write it first.
void recordVersion(platform::Database& db, const QString& part, UpgradeSteps& steps) {
    const SchemaTable& versions = schemaVersionTable();
    if (!probeColumns(db, versions)) {
        // If the create is refused but a new probe finds the table, another desk has made it and
        // the step counts as done.
        steps.run(db, createStatement(versions, SqlDialect::current()),
                  QStringLiteral("made the table ") + versions.name,
                  [&] { return probeColumns(db, versions).has_value(); });
        // The caller comes here only with every step complete, so this means the create just
        // failed; its refusal is in the steps already.
        if (!steps.complete()) return;
    }
    datastore::Transactions work;
    const QString here = QStringLiteral("version");
    // Each step below runs only while the ones before it succeeded. With this version at 5 and a
    // stored 3, the delete removes the 3, the maximum is null and 5 is inserted; a stored 5 or 6
    // survives the delete, and nothing is inserted.
    bool done = work.begin(here, db).ok();
    // A later version's number, written by a desk of that version that started meanwhile, stays.
    done =
        done && work.execute(here, QStringLiteral("delete from %1 where part = ? and version < ?").arg(versions.name),
                             {part, kSchemaVersion});
    const auto left =
        done ? firstRow(work.select(
                   here, QStringLiteral("select max(version) from %1 where part = ?").arg(versions.name), {part}))
             : platform::Result<FirstRow>(platform::Status::failure(QString()));
    done = done && left.ok();
    // max() over no rows still gives one row, holding null, so a null means that no version is
    // left for the part.
    if (done && (!left->found || left->value.isNull())) {
        done = work.execute(here, QStringLiteral("insert into %1 (part, version) values (?, ?)").arg(versions.name),
                            {part, kSchemaVersion});
    }
    done = done && work.commit() == datastore::Transactions::Committed::All;
    // After a failure the version is read once more: if another desk has written this number or a
    // higher one, the goal is reached. A version that cannot be read counts as 0 here, and the
    // failure is told.
    if (done || storedSchemaVersion(db, part).valueOr(0) >= kSchemaVersion) return;
    // Also marks the steps incomplete, which bringUpToDate() reads afterwards, so the start is
    // reported as unfinished.
    steps.fail(platform::withCause(QStringLiteral("The schema version of %1 could not be written.").arg(versions.name),
                                   work.cause()));
}

QString versionText(const std::optional<int>& version) {
    return version ? QString::number(*version) : QStringLiteral("unknown");
}

// One line of the log for what the start did to the database; nothing where it changed nothing.
void logUpgrade(const DatabaseUpgrade& done) {
    const QString which = QStringLiteral("%1 (%2)").arg(done.database, done.part);
    if (done.versionUnread) {
        platform::logNote(u"Databases", QStringLiteral("the schema version of %1 could not be read (%2): its tables "
                                                       "are left as they are; the next start looks again")
                                            .arg(which, *done.versionUnread));
        return;
    }
    if (done.laterVersion) {
        platform::logNote(u"Databases", QStringLiteral("%1 was made by a later version of the program (schema version "
                                                       "%2; this one knows %3): it is used as it is, unchanged")
                                            .arg(which, versionText(done.before))
                                            .arg(kSchemaVersion));
        return;
    }
    // Silent only if the version matched too: tables that had the right shape under a lower number
    // still get a line, as the number was written.
    if (done.changes.isEmpty() && done.complete && done.before == kSchemaVersion) return;
    // A new database gets this short line in place of the list of every table made; one that could
    // not be finished goes on to the last message.
    if (done.newDatabase && done.complete) {
        platform::logNote(
            u"Databases",
            QStringLiteral("the tables of %1 were made, at schema version %2").arg(which).arg(kSchemaVersion));
        return;
    }
    const QString what = done.changes.isEmpty() ? QStringLiteral("its tables had this version's shape already")
                                                : done.changes.join(QStringLiteral("; "));
    if (done.complete) {
        platform::logNote(u"Databases", QStringLiteral("%1 was brought up to date from schema version %2 to %3: %4")
                                            .arg(which, versionText(done.before))
                                            .arg(kSchemaVersion)
                                            .arg(what));
    } else {
        const QString waited = done.gaveWay.isEmpty()
                                   ? QString()
                                   : QStringLiteral(
                                         ". Given up while another connection used its tables, after the wait for them "
                                         "ran out, and left for the next start with what follows it: %1")
                                         .arg(done.gaveWay);
        // The last two texts go in with one arg() call, so a percent marker inside the list of
        // changes is not filled in by mistake.
        platform::logNote(u"Databases", QStringLiteral("%1 could not be brought up to date from schema version %2 to "
                                                       "%3; the next start tries again. Done: %4%5")
                                            .arg(which, versionText(done.before))
                                            .arg(kSchemaVersion)
                                            .arg(done.changes.isEmpty() ? QStringLiteral("nothing") : what, waited));
    }
}

}  // namespace

platform::Result<int> storedSchemaVersion(platform::Database& db, const QString& part) {
    // Chosen by the connection passed in, not by the current dialect.
    const SqlDialect& dialect = SqlDialect::of(db.backend(), servertype);
    if (keepsItsOwnTables(dialect)) return platform::Status::failure(QString());
    const SchemaTable& versions = schemaVersionTable();
    if (!probeColumns(db, versions)) {
        // Missing, or there and refused: the catalog tells which.
        const QString refused = db.errorMessage();
        const platform::Result<FirstRow> there = firstRow(datasqlselect(db, dialect.tableCatalog, {versions.name}));
        if (!there) return there.status();
        // Only a catalog that answers with a count of 0 proves the table missing, and so version
        // 0. A table that is listed but cannot be probed gives the refusal instead, so that it is
        // not taken for an old database.
        if (there->found && there->value.toInt() == 0) return 0;
        return platform::Status::failure(refused);
    }
    const auto stored = firstRow(
        datasqlselect(db, QStringLiteral("select max(version) from %1 where part = ?").arg(versions.name), {part}));
    if (!stored) return stored.status();
    // A part without a row gives 0 even where another part of the same database has its version
    // recorded.
    return stored->found && !stored->value.isNull() ? stored->value.toInt() : 0;
}

platform::Status bringUpToDate(const QString& database, const QString& part, const QStringList& keys,
                               DatabaseUpgrade* done) {
    DatabaseUpgrade record{.database = database, .part = part};
    OpenDatabase db(database);
    if (!db) {
        // The record goes back with only its names filled in: no version, not complete, and
        // nothing is logged.
        if (done != nullptr) *done = record;
        return platform::Status::success().note(db.status());
    }
    const SqlDialect& dialect = SqlDialect::current();
    UpgradeSteps steps;
    const bool versioned = !keepsItsOwnTables(dialect);
    if (versioned) {
        const platform::Result<int> stored = storedSchemaVersion(*db, part);
        if (stored) {
            record.before = *stored;
        } else {
            // The version stays empty here, so the check for a later version below reads it as 0
            // and only this reason holds the tables back.
            record.versionUnread = stored.reason();
        }
    }
    record.laterVersion = record.before.value_or(0) > kSchemaVersion;
    // A matching version does not skip the shaping, so a table or column that has gone missing
    // since is made again. The database server, which has no version to read, passes here at each
    // start.
    if (!record.laterVersion && !record.versionUnread) {
        for (const QString& key : keys) {
            try {
                if (const SchemaTable* table = schemaTable(key)) shapeTable(*db, database, *table, dialect, steps);
            } catch (...) {
                // Whatever failed is told, and the start goes on with the next table.
                const QString cause = platform::currentFailure();
                // Marks the steps incomplete, so the version is not recorded even if the remaining
                // tables succeed.
                steps.fail(platform::withCause(
                    QStringLiteral("The table %1 of %2 could not be set up.").arg(key, database), cause));
            }
        }
        // Has to follow the loop: a number written before the last table was done would claim a
        // shape that the tables lack.
        if (versioned && steps.complete() && record.before != kSchemaVersion) recordVersion(*db, part, steps);
    }
    db.close();
    // Read after recordVersion(), which may add the making of the version table to the changes or
    // mark the steps incomplete.
    record.changes = steps.changes();
    record.gaveWay = steps.gaveWay();
    record.complete = steps.complete() && !record.versionUnread;
    // Where shaping was skipped no table was looked for, so foundTables() alone would make such a
    // database look new.
    record.newDatabase = !record.laterVersion && !record.versionUnread && !steps.foundTables();
    platform::Status notes = steps.notes();
    // What the database server answers is its own matter.
    if (!keepsItsOwnTables(dialect)) {
        logUpgrade(record);
        if (record.versionUnread) {
            notes = platform::Status::success().note(platform::withCause(
                QStringLiteral("The schema version of %1 could not be read; its tables are left as they are, and the "
                               "next start looks again.")
                    .arg(database),
                *record.versionUnread));
        } else if (!record.complete) {
            // Replaces the separate notes with one sentence that carries their reason as its
            // cause. A complete start returns the notes of its steps unchanged.
            notes = platform::Status::success().note(platform::withCause(
                QStringLiteral("The tables of %1 could not all be made or brought up to date; the next start tries "
                               "again.")
                    .arg(database),
                steps.notes().reason()));
        }
    }
    // Moved out last, as the log line and the notes above still read the record.
    if (done != nullptr) *done = std::move(record);
    return notes;
}

}  // namespace ambrel::databaseutils

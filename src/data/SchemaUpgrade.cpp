#include "data/SchemaUpgrade.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Schema.h"
#include "platform/Application.h"

namespace ambrel::databaseutils {

namespace {

// The number of columns of the table; 0 when it is missing. The probe is closed at once: a
// cursor left open on an embedded file would hold it against the statements that follow.
int probeColumns(platform::Database& db, const SchemaTable& table) {
    auto probe = datasqlselect(db, probeStatement(table));
    if (!probe) return 0;
    const int count = probe->fieldCount();
    probe->close();
    return count;
}

// The connection's error state once more (a failing statement has told its message already); on
// the database server a probe of a missing table leaves its refusal there, which says nothing about
// the changes.
void errorCheck(platform::Database& db, platform::Status& notes) {
    if (db.error() && db.backend() != platform::DatabaseBackend::Server) notes.note(db.errorMessage());
}

void shapeTable(platform::Database& db, const SchemaTable& table, const SqlDialect& dialect, platform::Status& notes) {
    // Each statement that the server refuses says why; the set-up goes on with the next one.
    const auto run = [&](const QString& statement) { notes.note(datasqlexecute(db, statement)); };
    // One probe before any change: a table created now counts as 0 columns in every upgrade test,
    // so it passes through all of them.
    const int count = probeColumns(db, table);
    if (count == 0) {
        run(createStatement(table, dialect));
        if (table.checkAfterCreate) errorCheck(db, notes);
    }
    for (const SchemaUpgrade& upgrade : table.upgrades) {
        if (count >= upgrade.whenBelow) continue;
        for (const SchemaColumn& column : upgrade.columns) run(addStatement(table, column, dialect));
        if (upgrade.checkAfter) errorCheck(db, notes);
    }
    if (table.checkAfterUpgrades) errorCheck(db, notes);
    if (table.pictureKind >= 0 && probeColumns(db, pictureTable(table.pictureKind, dialect)) == 0) {
        notes.note(createpicturetable(db, table.pictureKind));
    }
    if (table.checkAfterPicture) errorCheck(db, notes);
    if (!table.companion.isEmpty()) {
        if (const SchemaTable* companion = schemaTable(table.companion)) shapeTable(db, *companion, dialect, notes);
    }
}

}  // namespace

platform::Status dbcreatetablesB(const QString& database, const QString& key) {
    databaseutils::OpenDatabase db(database);
    if (!db) return platform::Status::success().note(db.status());
    const SchemaTable* table = schemaTable(key);
    platform::Status notes = platform::Status::success();
    try {
        if (table != nullptr) shapeTable(*db, *table, SqlDialect::current(), notes);
    } catch (...) {
        // Whatever failed is told; the database is given back and the set-up goes on with the
        // next table.
        const QString cause = platform::currentFailure();
        notes.note(
            platform::withCause(QStringLiteral("The table %1 of %2 could not be set up.").arg(key, database), cause));
    }
    db.close();
    return notes;
}

platform::Status createpicturetable(platform::Database& db, int kind) {
    const SqlDialect& dialect = SqlDialect::current();
    // The database server keeps its picture tables its own way.
    if (!dialect.createsPictureTables) return platform::Status::success();
    return datasqlexecute(db, createStatement(pictureTable(kind, dialect), dialect));
}

}  // namespace ambrel::databaseutils

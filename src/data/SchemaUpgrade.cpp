#include "data/SchemaUpgrade.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Schema.h"
#include "platform/Application.h"
#include "platform/Responder.h"

#include <tuple>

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

// Shows the connection's error state once more (the gateway has shown a failing statement's
// message already); on the database server a probe of a missing table leaves its refusal there,
// which says nothing about the changes.
void errorCheck(platform::Database& db) {
    if (db.error() && db.backend() != platform::DatabaseBackend::Server)
        platform::responder().message(db.errorMessage());
}

// Each statement that the server refuses has shown why; the set-up goes on with the next one.
void run(platform::Database& db, const QString& statement) { std::ignore = datasqlexecute(db, statement); }

void shapeTable(platform::Database& db, const SchemaTable& table, const SqlDialect& dialect) {
    // One probe before any change: a table created now counts as 0 columns in every upgrade test,
    // so it passes through all of them.
    const int count = probeColumns(db, table);
    if (count == 0) {
        run(db, createStatement(table, dialect));
        if (table.checkAfterCreate) errorCheck(db);
    }
    for (const SchemaUpgrade& upgrade : table.upgrades) {
        if (count >= upgrade.whenBelow) continue;
        for (const SchemaColumn& column : upgrade.columns) run(db, addStatement(table, column, dialect));
        if (upgrade.checkAfter) errorCheck(db);
    }
    if (table.checkAfterUpgrades) errorCheck(db);
    if (table.pictureKind >= 0 && probeColumns(db, pictureTable(table.pictureKind, dialect)) == 0) {
        createpicturetable(db, table.pictureKind);
    }
    if (table.checkAfterPicture) errorCheck(db);
    if (!table.companion.isEmpty()) {
        if (const SchemaTable* companion = schemaTable(table.companion)) shapeTable(db, *companion, dialect);
    }
}

}  // namespace

void dbcreatetablesB(const QString& database, const QString& key) {
    const Connection db = dbopen(database);
    if (!db) return;
    const SchemaTable* table = schemaTable(key);
    try {
        if (table != nullptr) shapeTable(*db, *table, SqlDialect::current());
    } catch (...) {
        // Whatever failed is shown; the database is given back and the set-up goes on with the
        // next table.
        const QString cause = platform::currentFailure();
        platform::responder().message(
            platform::withCause(QStringLiteral("The table %1 of %2 could not be set up.").arg(key, database), cause));
    }
    dbclose(db);
}

void createpicturetable(platform::Database& db, int kind) {
    const SqlDialect& dialect = SqlDialect::current();
    // The database server keeps its picture tables its own way.
    if (!dialect.createsPictureTables) return;
    run(db, createStatement(pictureTable(kind, dialect), dialect));
}

}  // namespace ambrel::databaseutils

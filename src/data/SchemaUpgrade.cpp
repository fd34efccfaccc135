#include "data/SchemaUpgrade.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/ListCells.h"
#include "data/Schema.h"
#include "data/SubstringIndex.h"
#include "data/SubstringIndexUpkeep.h"
#include "platform/Application.h"
#include "platform/Text.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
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

// The connection's error state once more (a failing statement has told its message already); on
// the database server a probe of a missing table leaves its refusal there, which says nothing about
// the changes.
void errorCheck(platform::Database& db, platform::Status& notes) {
    if (db.error() && db.backend() != platform::DatabaseBackend::Server) notes.note(db.errorMessage());
}

// The first values of each row of a catalog query about the table; nothing when the catalog cannot
// be read, so that nothing is changed on a guess.
std::optional<QList<QStringList>> catalogRows(platform::Database& db, const QString& query, const QString& table,
                                              int columns) {
    if (query.isEmpty()) return std::nullopt;
    auto rows = datasqlselect(db, query, {table});
    if (!rows) return std::nullopt;
    QList<QStringList> found;
    for (; !rows->eof(); rows->moveNext()) {
        QStringList row;
        for (int n = 1; n <= columns; ++n) row.append(rows->value(n).toString());
        found.append(row);
    }
    rows->close();
    return found;
}

bool widened(const SchemaColumn& column) { return column.widened; }

// Whether no two rows of the table hold the same values of the index's columns; false when that
// cannot be read.
bool keyHeldOnce(platform::Database& db, const SchemaTable& table, const SchemaIndex& index) {
    const QString columns = index.columns.join(QStringLiteral(", "));
    const auto twice = firstRow(datasqlselect(
        db, QStringLiteral("select %1 from %2 group by %1 having count(*) > 1").arg(columns, table.name)));
    return twice && !twice->found;
}

// Key columns that an earlier version made narrower are widened, and missing indexes made. A table
// created just now has its widths from its create statement and none of its indexes yet.
void fitKeysAndIndexes(platform::Database& db, const QString& database, const SchemaTable& table,
                       const SqlDialect& dialect, bool createdNow, platform::Status& notes) {
    // Each statement that the server refuses says why; the set-up goes on with the next one.
    const auto run = [&](const QString& statement) { notes.note(datasqlexecute(db, statement)); };
    if (!createdNow && !dialect.widenColumn.isEmpty() &&
        std::any_of(table.created.cbegin(), table.created.cend(), widened)) {
        if (const auto widths = catalogRows(db, dialect.widthCatalog, table.name, 2)) {
            for (const SchemaColumn& column : table.created) {
                if (!column.widened) continue;
                for (const QStringList& live : *widths) {
                    if (platform::sameText(live.value(0), column.name) && live.value(1).toInt() < column.width) {
                        run(widenStatement(table, column, dialect));
                    }
                }
            }
        }
    }
    // Also on a table of an earlier version: its index is made, and the rows it holds, or those
    // changed since the last start, go into it in steps once the program runs.
    if (table.substringIndex && fitSubstringIndex(db, table, notes)) keepSubstringIndexInStep(database, table.key);
    if (table.indexes.isEmpty() || dialect.indexCatalog.isEmpty()) return;
    QStringList present;
    if (!createdNow) {
        const auto names = catalogRows(db, dialect.indexCatalog, table.name, 1);
        if (!names) return;
        for (const QStringList& name : *names) present.append(name.value(0));
    }
    // A table of an earlier version may lack the columns of a sort key's cell still.
    std::optional<QStringList> columns;
    const auto hasColumns = [&](const SchemaIndex& index) {
        if (index.sortedCell < 0 || createdNow) return true;
        if (!columns) columns = db.columns(table.name);
        const std::vector<ListCell>& cells = listCells(table.key);
        if (static_cast<std::size_t>(index.sortedCell) >= cells.size()) return false;
        const QStringList& needed = cells[static_cast<std::size_t>(index.sortedCell)].columns;
        return std::all_of(needed.cbegin(), needed.cend(),
                           [&](const QString& column) { return columns->contains(column, Qt::CaseInsensitive); });
    };
    for (const SchemaIndex& index : table.indexes) {
        if (present.contains(index.name, Qt::CaseInsensitive)) continue;
        // A table whose rows an earlier version stored twice under one key keeps its shape.
        if (index.unique && !createdNow && !keyHeldOnce(db, table, index)) continue;
        if (!hasColumns(index)) continue;
        if (const QString made = indexStatement(table, index, dialect); !made.isEmpty()) run(made);
    }
}

void shapeTable(platform::Database& db, const QString& database, const SchemaTable& table, const SqlDialect& dialect,
                platform::Status& notes) {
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
    fitKeysAndIndexes(db, database, table, dialect, count == 0, notes);
    // The database server answers no probe, so its tables always count as new.
    if (count == 0 && dialect.backend != platform::DatabaseBackend::Server) {
        for (const QString& row : table.firstRows) run(row);
    }
    if (table.pictureKind >= 0 && probeColumns(db, pictureTable(table.pictureKind, dialect)) == 0) {
        notes.note(createpicturetable(db, table.pictureKind));
    }
    if (table.checkAfterPicture) errorCheck(db, notes);
    if (!table.companion.isEmpty()) {
        if (const SchemaTable* companion = schemaTable(table.companion))
            shapeTable(db, database, *companion, dialect, notes);
    }
}

// Runs a change of the tables of a key on the named database; what failed is told and the database
// given back either way.
platform::Status changeTables(
    const QString& database, const QString& key,
    const std::function<void(platform::Database&, const SchemaTable&, platform::Status&)>& change) {
    databaseutils::OpenDatabase db(database);
    if (!db) return platform::Status::success().note(db.status());
    const SchemaTable* table = schemaTable(key);
    platform::Status notes = platform::Status::success();
    try {
        if (table != nullptr) change(*db, *table, notes);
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

}  // namespace

platform::Status dbcreatetablesB(const QString& database, const QString& key) {
    return changeTables(database, key, [&](platform::Database& db, const SchemaTable& table, platform::Status& notes) {
        shapeTable(db, database, table, SqlDialect::current(), notes);
    });
}

platform::Status fitExistingTable(const QString& database, const QString& key) {
    const SqlDialect& dialect = SqlDialect::current();
    const SchemaTable* table = schemaTable(key);
    const bool fits = table != nullptr && (!table->indexes.isEmpty() || table->substringIndex ||
                                           std::any_of(table->created.cbegin(), table->created.cend(), widened));
    if (!fits || (dialect.indexCatalog.isEmpty() && dialect.widthCatalog.isEmpty() && !dialect.substringIndexes)) {
        return platform::Status::success();
    }
    return changeTables(database, key, [&](platform::Database& db, const SchemaTable& found, platform::Status& notes) {
        // A missing table is the set-up's to make.
        const QStringList tables = db.tables();
        if (!std::any_of(tables.cbegin(), tables.cend(),
                         [&](const QString& name) { return platform::sameText(name, found.name); })) {
            return;
        }
        fitKeysAndIndexes(db, database, found, dialect, false, notes);
    });
}

platform::Status createpicturetable(platform::Database& db, int kind) {
    const SqlDialect& dialect = SqlDialect::current();
    // The database server keeps its picture tables its own way.
    if (!dialect.createsPictureTables) return platform::Status::success();
    return datasqlexecute(db, createStatement(pictureTable(kind, dialect), dialect));
}

}  // namespace ambrel::databaseutils

#include "data/upgrade/SchemaUpgrade.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/schema/ListCells.h"
#include "data/search/SubstringIndex.h"
#include "data/upgrade/SubstringIndexUpkeep.h"
#include "platform/Application.h"
#include "platform/Text.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace ambrel::databaseutils {

bool UpgradeSteps::run(platform::Database& db, const QString& statement, const QString& done,
                       const std::function<bool()>& madeMeanwhile) {
    if (!gaveWay_.isEmpty()) return false;
    const platform::Status ran = datasqlexecute(db, statement);
    if (ran) {
        if (!done.isEmpty()) changes_.append(done);
        return true;
    }
    const bool waited = db.errorIsBusy();
    if (madeMeanwhile && madeMeanwhile()) return true;
    if (waited) gaveWay_ = done.isEmpty() ? statement : done;
    notes_.note(ran);
    complete_ = false;
    return false;
}

void UpgradeSteps::fail(const QString& message) {
    notes_.note(message);
    complete_ = false;
}

namespace {

// A column of a table as the back end describes it.
struct LiveColumn {
    QString name;
    QMetaType type;
};

std::optional<QList<LiveColumn>> probeLiveColumns(platform::Database& db, const SchemaTable& table) {
    // The probe is closed at once: a cursor left open on an embedded file would hold it against the
    // statements that follow.
    auto probe = datasqlselect(db, probeStatement(table));
    if (!probe) return std::nullopt;
    QList<LiveColumn> columns;
    for (int position = 1; position <= probe->fieldCount(); ++position) {
        columns.append({.name = probe->fieldName(position), .type = probe->fieldType(position)});
    }
    probe->close();
    if (columns.isEmpty()) return std::nullopt;
    return columns;
}

QStringList namesOf(const QList<LiveColumn>& columns) {
    QStringList names;
    for (const LiveColumn& column : columns) names.append(column.name);
    return names;
}

// What a column holds, as far as a back end's description of it tells; text and bytes are one, as a
// text column of a binary collation reads as bytes.
enum class Holds { Text, WholeNumbers, Numbers, Unknown };

Holds heldBy(const SchemaColumn& column) {
    switch (column.type) {
        case ColumnType::Varchar:
        case ColumnType::Notes:
        case ColumnType::LongText:
        case ColumnType::Picture:
            return Holds::Text;
        case ColumnType::LogInteger:
        case ColumnType::ListInteger:
            return Holds::WholeNumbers;
        case ColumnType::Amount:
            return Holds::Numbers;
    }
    return Holds::Unknown;
}

Holds heldBy(QMetaType type) {
    switch (type.id()) {
        case QMetaType::QString:
        case QMetaType::QByteArray:
            return Holds::Text;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return Holds::WholeNumbers;
        case QMetaType::Float:
        case QMetaType::Double:
            return Holds::Numbers;
        default:
            return Holds::Unknown;
    }
}

QString wordsFor(Holds holds, QMetaType type) {
    switch (holds) {
        case Holds::Text:
            return QStringLiteral("text");
        case Holds::WholeNumbers:
            return QStringLiteral("whole numbers");
        case Holds::Numbers:
            return QStringLiteral("numbers");
        case Holds::Unknown:
            break;
    }
    return QString::fromLatin1(type.name());
}

// A column of the right name that holds another kind of value than this version keeps there is left
// as it is (changing it could lose what it holds), and the log says so at every start.
void tellOtherTypes(const QString& database, const SchemaTable& table, const QList<LiveColumn>& live) {
    for (const SchemaColumn& column : allColumns(table)) {
        for (const LiveColumn& there : live) {
            if (!platform::sameText(there.name, column.name)) continue;
            const Holds kept = heldBy(column);
            const Holds holds = heldBy(there.type);
            if (!there.type.isValid() || kept == holds || kept == Holds::Unknown) continue;
            platform::logNote(u"Databases", QStringLiteral("the column %1.%2 of %3 holds %4 where this version keeps "
                                                           "%5: it is left as it is")
                                                .arg(table.name, column.name, database, wordsFor(holds, there.type),
                                                     wordsFor(kept, QMetaType())));
        }
    }
}

}  // namespace

std::optional<QStringList> probeColumns(platform::Database& db, const SchemaTable& table) {
    const std::optional<QList<LiveColumn>> columns = probeLiveColumns(db, table);
    if (!columns) return std::nullopt;
    return namesOf(*columns);
}

namespace {

bool holds(const QStringList& names, const QString& name) {
    return std::any_of(names.cbegin(), names.cend(),
                       [&](const QString& held) { return platform::sameText(held, name); });
}

// The connection's error state once more (a failing statement has told its message already); on
// the database server a probe of a missing table leaves its refusal there, which says nothing about
// the changes.
void errorCheck(platform::Database& db, UpgradeSteps& steps) {
    if (db.error() && db.backend() != platform::DatabaseBackend::Server) steps.notes().note(db.errorMessage());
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

// The names of the table's indexes; nothing when the catalog cannot be read.
std::optional<QStringList> indexNames(platform::Database& db, const SchemaTable& table, const SqlDialect& dialect) {
    const auto rows = catalogRows(db, dialect.indexCatalog, table.name, 1);
    if (!rows) return std::nullopt;
    QStringList names;
    for (const QStringList& row : *rows) names.append(row.value(0));
    return names;
}

void fitWidths(platform::Database& db, const SchemaTable& table, const SqlDialect& dialect, UpgradeSteps& steps) {
    const QList<SchemaColumn> columns = allColumns(table);
    if (dialect.widenColumn.isEmpty() || std::none_of(columns.cbegin(), columns.cend(), widened)) return;
    const auto widths = catalogRows(db, dialect.widthCatalog, table.name, 2);
    if (!widths) return;
    for (const SchemaColumn& column : columns) {
        if (!column.widened) continue;
        for (const QStringList& live : *widths) {
            if (platform::sameText(live.value(0), column.name) && live.value(1).toInt() < column.width) {
                steps.run(db, widenStatement(table, column, dialect),
                          QStringLiteral("widened %1.%2 to %3").arg(table.name, column.name).arg(column.width));
            }
        }
    }
}

void fitSubstring(platform::Database& db, const QString& database, const SchemaTable& table, UpgradeSteps& steps) {
    if (!table.substringIndex || !SqlDialect::current().substringIndexes || !steps.gaveWay().isEmpty()) return;
    // The rows the table holds, or those changed since the last start, go into it in steps once the
    // program runs.
    const SubstringIndexFit fit = fitSubstringIndex(db, table, steps.notes());
    if (!fit.unread.isEmpty()) {
        // Nothing is changed on a guess: the next start looks again.
        steps.fail(platform::withCause(
            QStringLiteral("The search index of %1 could not be read; it is left as it is.").arg(table.name),
            fit.unread));
        return;
    }
    if (!fit.there) {
        // A server that cannot keep its table of pieces has said why in the log, and its searches
        // test every row (as they do while another desk makes it): the tables have this version's
        // shape all the same.
        if (!SqlDialect::current().trigramTables) steps.fail(QString());
        return;
    }
    if (fit.made) steps.made(QStringLiteral("made the substring index ") + table.substringIndex->name);
    if (fit.rowsLeft) keepSubstringIndexInStep(database, table.key);
}

// Key columns that an earlier version made narrower are widened, the substring index fitted and
// missing indexes made. A table created just now has its widths from its create statement and none
// of its indexes yet.
void fitKeysAndIndexes(platform::Database& db, const QString& database, const SchemaTable& table,
                       const SqlDialect& dialect, bool createdNow, UpgradeSteps& steps) {
    if (!createdNow) fitWidths(db, table, dialect, steps);
    fitSubstring(db, database, table, steps);
    if (table.indexes.isEmpty() || dialect.indexCatalog.isEmpty()) return;
    const std::optional<QStringList> present = createdNow ? QStringList() : indexNames(db, table, dialect);
    if (!present) return;
    // A table of an earlier version may lack the columns of a sort key's cell still.
    std::optional<QStringList> columns;
    const auto hasColumns = [&](const SchemaIndex& index) {
        if (index.sortedCell < 0 || createdNow) return true;
        if (!columns) columns = db.columns(table.name);
        const std::vector<ListCell>& cells = listCells(table.key);
        if (static_cast<std::size_t>(index.sortedCell) >= cells.size()) return false;
        const QStringList& needed = cells[static_cast<std::size_t>(index.sortedCell)].columns;
        return std::all_of(needed.cbegin(), needed.cend(),
                           [&](const QString& column) { return holds(*columns, column); });
    };
    for (const SchemaIndex& index : table.indexes) {
        if (holds(*present, index.name)) continue;
        // A table whose rows an earlier version stored twice under one key keeps its shape.
        if (index.unique && !createdNow && !keyHeldOnce(db, table, index)) continue;
        if (!hasColumns(index)) continue;
        const QString statement = indexStatement(table, index, dialect);
        if (statement.isEmpty()) continue;
        steps.run(db, statement, createdNow ? QString() : QStringLiteral("made the index ") + index.name,
                  [&] { return holds(indexNames(db, table, dialect).value_or(QStringList()), index.name); });
    }
}

}  // namespace

void shapeTable(platform::Database& db, const QString& database, const SchemaTable& table, const SqlDialect& dialect,
                UpgradeSteps& steps) {
    // One probe before any change. A table created now receives every column; one that is there
    // those it lacks by name, which is what an earlier version's table lacks, and also what a start
    // stopped between the create and the last column left out.
    const std::optional<QList<LiveColumn>> found = probeLiveColumns(db, table);
    const bool createdNow = !found;
    QStringList columns = found ? namesOf(*found) : QStringList();
    if (!createdNow) {
        steps.foundTable();
        tellOtherTypes(database, table, *found);
    }
    // A table that the probe found missing is made with its every column in one statement: one add
    // statement a column cost the server about a hundred statements for the four databases, each
    // as long as the create. The database server answers no probe: its table may be there, lacking
    // columns that only their add statements give it.
    const bool madeWhole = createdNow && dialect.backend != platform::DatabaseBackend::Server;
    if (createdNow) {
        steps.run(db, madeWhole ? createWithUpgradesStatement(table, dialect) : createStatement(table, dialect),
                  QStringLiteral("made the table ") + table.name, [&] { return probeColumns(db, table).has_value(); });
        const bool checkedAfterColumns = std::any_of(table.upgrades.cbegin(), table.upgrades.cend(), [](const auto& u) {
            return u.checkAfter && !u.columns.isEmpty();
        });
        if (table.checkAfterCreate || (madeWhole && checkedAfterColumns)) errorCheck(db, steps);
    }
    for (const SchemaUpgrade& upgrade : table.upgrades) {
        if (madeWhole) break;
        bool added = false;
        for (const SchemaColumn& column : upgrade.columns) {
            if (!createdNow && holds(columns, column.name)) continue;
            added = true;
            // The columns of a table made now are part of its making, for the log.
            steps.run(db, addStatement(table, column, dialect),
                      createdNow ? QString() : QStringLiteral("added the column %1.%2").arg(table.name, column.name),
                      [&] {
                          columns = probeColumns(db, table).value_or(QStringList());
                          return holds(columns, column.name);
                      });
        }
        if (added && upgrade.checkAfter) errorCheck(db, steps);
    }
    if (table.checkAfterUpgrades) errorCheck(db, steps);
    fitKeysAndIndexes(db, database, table, dialect, createdNow, steps);
    // The database server answers no probe, so its tables always count as new.
    if (createdNow && dialect.backend != platform::DatabaseBackend::Server) {
        for (const QString& row : table.firstRows) steps.run(db, row, QString());
    }
    if (table.pictureKind >= 0) {
        const SchemaTable& pictures = pictureTable(table.pictureKind, dialect);
        // The database server keeps its picture tables its own way.
        if (!probeColumns(db, pictures) && dialect.createsPictureTables) {
            steps.run(db, createStatement(pictures, dialect), QStringLiteral("made the table ") + pictures.name,
                      [&] { return probeColumns(db, pictures).has_value(); });
        }
    }
    if (table.checkAfterPicture) errorCheck(db, steps);
    if (!table.companion.isEmpty()) {
        if (const SchemaTable* companion = schemaTable(table.companion)) {
            shapeTable(db, database, *companion, dialect, steps);
        }
    }
}

platform::Status dbcreatetablesB(const QString& database, const QString& key) {
    databaseutils::OpenDatabase db(database);
    if (!db) return platform::Status::success().note(db.status());
    UpgradeSteps steps;
    try {
        if (const SchemaTable* table = schemaTable(key))
            shapeTable(*db, database, *table, SqlDialect::current(), steps);
    } catch (...) {
        // Whatever failed is told; the database is given back and the set-up goes on with the
        // next table.
        const QString cause = platform::currentFailure();
        steps.fail(
            platform::withCause(QStringLiteral("The table %1 of %2 could not be set up.").arg(key, database), cause));
    }
    db.close();
    return steps.notes();
}

platform::Status createpicturetable(platform::Database& db, int kind) {
    const SqlDialect& dialect = SqlDialect::current();
    // The database server keeps its picture tables its own way.
    if (!dialect.createsPictureTables) return platform::Status::success();
    return datasqlexecute(db, createStatement(pictureTable(kind, dialect), dialect));
}

}  // namespace ambrel::databaseutils

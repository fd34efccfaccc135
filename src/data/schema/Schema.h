#pragma once

#include "data/SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The one definition of the system's tables: what each table holds, how it is created, and which
// columns a table made by an earlier version gains. The statements are composed from these rows
// in the dialect of the back end.
namespace ambrel::databaseutils {

struct SchemaColumn {
    QString name;
    ColumnType type = ColumnType::Varchar;
    int width = 0;
    // The width where the dialect makes columns narrow (SqlDialect::narrowColumns); 0 for the same.
    int narrowWidth = 0;
    bool notNull = false;
    // Earlier versions made the column narrower: an existing one is widened to this width at the
    // start, whether the table was created with it or gained it later.
    bool widened = false;
};

// An index of a table, named so that it is found again (names are unique in the whole database).
struct SchemaIndex {
    QString name;
    QStringList columns;
    // No two rows hold the same values: the rows' key. A table of an earlier version whose rows
    // already hold the same values twice is left without it.
    bool unique = false;
    // In place of the columns: the sort key of this cell of the table's record list (ListCells.h),
    // so that the list sorted by its heading reads its rows in order. Made where the dialect sorts
    // so and the rows of equal keys have an order of their own (SqlDialect::statementOrder).
    int sortedCell = -1;
};

// An index of the pieces of text in some columns of a table, kept by the database itself, that a
// search for text inside those columns narrows its scan with: the rows it proposes hold every
// three-character piece of the text in one of the columns (letter case folded), together with the
// rows changed since they last went into it and those its first filling has not reached, and the
// search's own test then runs on them alone. Made where the dialect keeps such indexes.
struct SubstringIndex {
    QString name;  // also the first part of the names of what keeps it in step
    QStringList columns;
};

// Columns that a table gains after its create statement: a new table receives them all in its
// create statement (on the database server, which answers no probe, one add statement each); an
// existing table those it lacks by name, so that a table of an earlier version, or one that a start
// stopped in the middle of shaping, is finished at the next start.
struct SchemaUpgrade {
    QList<SchemaColumn> columns;
    bool checkAfter = false;  // show the connection's error state afterwards
};

struct SchemaTable {
    QString key;   // the key callers pass ("items", "log", ...)
    QString name;  // the table's name as it is created
    QList<SchemaColumn> created;
    QString primaryKey;
    // Created with widthless varchar columns where the dialect does so.
    bool listTable = false;
    bool checkAfterCreate = false;
    QList<SchemaUpgrade> upgrades;
    bool checkAfterUpgrades = false;
    // The record database's picture table: 0 items, 1 users, 2 locations; -1 none.
    int pictureKind = -1;
    bool checkAfterPicture = false;
    // A table of the same database that is looked after with this one.
    QString companion;
    QList<SchemaIndex> indexes;
    std::optional<SubstringIndex> substringIndex;
    // The rows a new table starts with, each an insert; the set-up makes them, so a dump leaves
    // them out: `dumped` is the condition of the rows a dump carries (empty: every row).
    QStringList firstRows;
    QString dumped;
};

// The shape of the tables below, as a number that each database keeps (schemaVersionTable): raised
// with every change of them, so that a program finds the databases that a later version of it
// made and leaves them as they are. Databases made before the number was kept hold none (0).
inline constexpr int kSchemaVersion = 6;

const QList<SchemaTable>& schemaTables();
// The table of every database that keeps the schema version its tables were brought to, one row
// for each database role ("items", "users", "locations", "log") that it serves. A dump leaves it
// out: the databases that an import fills keep their own.
const SchemaTable& schemaVersionTable();
// The table of a key (the program's one text comparison); nullptr for an unknown key.
const SchemaTable* schemaTable(QStringView key);
// The table's columns: those it is created with, then those its upgrades add.
QList<SchemaColumn> allColumns(const SchemaTable& table);
// The picture table of the items (0), users (1) or locations (2).
const SchemaTable& pictureTable(int kind, const SqlDialect& dialect);

// The statements of the schema in a dialect.
QString columnDefinition(const SchemaColumn& column, const SqlDialect& dialect, bool widthless = false);
QString createStatement(const SchemaTable& table, const SqlDialect& dialect);
// The table made at once with the columns that its upgrades add, each defined as its add statement
// defines it, in the order in which they would be added: the same table as the create statement and
// every add statement after it make, in one statement.
QString createWithUpgradesStatement(const SchemaTable& table, const SqlDialect& dialect);
QString addStatement(const SchemaTable& table, const SchemaColumn& column, const SqlDialect& dialect);
// Describes the table's columns without reading a row of it; refused where the table is missing.
QString probeStatement(const SchemaTable& table);
// The rows of the table that a dump carries.
QString dumpStatement(const SchemaTable* table, const QString& quotedName, bool count);
// The statement that makes the index; empty where the dialect makes no such index.
QString indexStatement(const SchemaTable& table, const SchemaIndex& index, const SqlDialect& dialect);
// The row order of the table's statements, which rows of equal sort keys keep; empty where the
// dialect has none for it (SqlDialect::statementOrder).
QString statementOrder(const SchemaTable& table, const SqlDialect& dialect);
// The name of the index of a cell's sort key, where the table has one.
const SchemaIndex* sortKeyIndex(const SchemaTable& table, int cell);
QString widenStatement(const SchemaTable& table, const SchemaColumn& column, const SqlDialect& dialect);
// The names of what makes up a table's substring index.
struct SubstringIndexNames {
    QString index;    // the full-text table
    QString pending;  // the rows changed since they last went into it
    // What it was made for (its columns) and how far its first filling has come.
    QString state;
    QStringList triggers;  // the three that note every change
    // The places of the pieces in a text, of the table of pieces that versions up to schema version 5
    // kept on a database server under the names above (a piece and its row's key in every row).
    QString numbers;
    QStringList tables() const { return {index, pending, state}; }

    // The index on a database server (data/search/TrigramIndex.h), under names of its own so that
    // an earlier version's desk never reads or writes it as its own:
    QString rows;        // each indexed row's number, by which the lists name it
    QString lists;       // each piece's rows, a block of row numbers at a time
    QString noted;       // the rows changed since they last went into it, with what it holds of them
    QString status;      // what it was made for, how far its first filling has come, its steps
    QString recent;      // the rows that the last steps brought in, for a search read again later
    QStringList noting;  // the three triggers that note every change
    QStringList serverTables() const { return {rows, lists, noted, status, recent}; }
    // What versions up to schema version 5 kept on the server, which a start takes away.
    QStringList earlierServerTables() const { return {index, pending, state, numbers}; }
};
SubstringIndexNames substringIndexNames(const SubstringIndex& index);
// The table's columns of the index, as its state records them.
QString substringIndexColumns(const SubstringIndex& index);
// The statements that make the table's substring index, empty, with the triggers that keep it in step
// from then on; its rows go into it in steps (data/search/SubstringIndex.h).
QStringList substringIndexStatements(const SchemaTable& table);
// Whether a table of a database is part of a substring index rather than a table of rows.
bool substringIndexPart(QStringView table);

}  // namespace ambrel::databaseutils

#pragma once

#include "core/Databaseutils.h"
#include "data/Connections.h"
#include "platform/Database.h"
#include "platform/SqlDatabase.h"

#include <QChar>
#include <QString>

#include <memory>

// What differs between back ends, one row per dialect: how a database of the back end is reached
// and made, and the SQL it speaks. The schema (data/schema/Schema.h) names column types by kind; a dialect
// spells them and composes the statements that change a table.
namespace ambrel::databaseutils {

enum class DialectKind { Embedded, MySql, OdbcSqlServer, OdbcGeneric, Server };

enum class ColumnType {
    Varchar,      // varchar(width)
    Notes,        // the item's long notes
    LogInteger,   // whole numbers of the log table
    ListInteger,  // whole numbers of the loan and reservation lists
    Amount,       // money amounts
    Picture,      // picture bytes
    LongText,     // transaction data
};

struct SqlDialect {
    DialectKind kind;
    platform::DatabaseBackend backend;

    // Qt's SQL driver; empty where the database server client carries the statements.
    QString driver;
    // The identifier quote; none where the data source's driver tells its own.
    QChar identifierQuote;
    // Each database is one file: it exists when its file does, a new one is a new file, and the
    // backups copy it.
    bool fileBased = false;
    // Every database name leads to the one connection that the set-up opens; it stays open.
    bool sharedConnection = false;
    // A connection given back is kept open for the next open of its database (ConnectionPool.h).
    bool reusable = false;
    // The connection of a database name, or why there is none. A file-based open that fails ends
    // the program.
    Connection (*open)(const QString& name) = nullptr;
    // A log-on to the server alone, on which "create database" makes a new database; nullptr
    // where databases are not made by this program.
    Connection (*serverLogOn)() = nullptr;
    // Told outside start-up when a database cannot be opened; empty where the opener's words do.
    QString noAccess;

    // "alter table T add C type" in place of the standard "alter table T add column C type NULL".
    bool sqlServerAddForm = false;
    // Columns that have a narrow width (SchemaColumn::narrowWidth) are made that narrow.
    bool narrowColumns = false;
    // Picture bytes are kept as Base64 text.
    bool picturesAsText = false;
    // The list tables are created with varchar columns without a width.
    bool widthlessListTables = false;
    // Every database lives in the one data source: the user and location picture tables need
    // names of their own.
    bool oneSourceForAllDatabases = false;
    // The picture tables are created by this system (not by the database server).
    bool createsPictureTables = true;
    // Text is bound as its UTF-8 bytes (see platform::SqlDatabaseOptions).
    bool textAsUtf8Bytes = false;
    // Statements with values stay prepared between runs (see platform::SqlDatabaseOptions); only
    // where the driver reads a statement's columns afresh at each run, so that a changed table never
    // meets a statement prepared before the change.
    bool keepsPreparedStatements = false;
    // After "create database name".
    QString createDatabaseOptions;
    // Begins a write transaction in place of the driver's begin (platform::SqlDatabaseOptions); empty:
    // the driver's. The embedded back end takes the file's write lock at once, which is its locking
    // read.
    QString beginTransaction;
    // How long a write transaction waits for another connection's to end, where the begin takes the
    // lock.
    int transactionWaitMilliseconds = 0;
    // Run on each new connection: another connection's locks are waited for a few seconds, as the
    // embedded files' begin waits, not the server's default (50 seconds on MariaDB for rows, a day for
    // a table's shape) with the desk's window frozen meanwhile. A start's change of a table's shape
    // gives way so to the desks that use the table, rather than holding up every desk's statements
    // on it, which queue behind the waiting change. Empty where the begin's wait is the bound.
    QString lockWait;
    // Counts the database's tables of a name (bound), letter case aside; empty where the back end
    // keeps its tables its own way.
    QString tableCatalog;
    // Ends a select of rows that the transaction goes on to change, so that no other writer gets in
    // between the read and the write; empty where the transaction's begin holds the database.
    QString lockingRead;
    // Where the lock is a table hint instead (SQL Server): it follows the table's name.
    QString lockingHint;
    // Selects the names of a table's indexes (the table's name bound); empty where the program makes
    // none.
    QString indexCatalog;
    // Selects the name and the declared width of each text column of a table (the table's name
    // bound); empty where the back end does not hold text to its width.
    QString widthCatalog;
    // Selects part of a statement's rows (%1 the statement; the number of rows and the number of
    // rows skipped are bound after its own values); empty where the back end has no such form.
    QString rowWindow;
    // The window keeps the order that the statement's own "order by" gives (MariaDB drops the order
    // of a derived table).
    bool windowKeepsOrder = false;
    // The record list's rows, read a part at a time from where the last part ended, in the order of
    // the table's rows or sorted by a heading as the list sorts (data/schema/ListCells.h, SortedRows.h): all empty
    // where the list reads every row and sorts them itself.
    // The first rows of a statement (%1) that ends in its own "order by": their number is bound
    // after its own values.
    QString firstRows;
    // Part of the rows of such a statement (%1): the number of rows and the number skipped are bound
    // after its own values.
    QString sortedWindow;
    // A column's value as the list shows it: its text, NULL as an empty text (%1 the column).
    QString listedText;
    // A text without the white space that the program trims (QString::trimmed) at either end.
    QString trimmedText;
    // Two texts, one after the other (%1, %2).
    QString joinedTexts;
    // What a text (%1) is sorted by: bytes that compare one by one as the list compares texts (UTF-16
    // code units), whatever the column's collation. UTF-8 orders characters by their code points;
    // the lead bytes of the characters from U+E000 to U+FFFF (0xEE, 0xEF, which nothing else
    // holds) are written as 0xF5 and 0xF6, above those of the characters beyond the first plane
    // (0xF0 to 0xF4), as UTF-16 orders them.
    QString sortKey;
    // Selects a sort key (%1) so that its bytes come back as they are.
    QString sortKeyRead;
    // The placeholder of a sort key read so and bound back.
    QString sortKeyBound;
    // Makes the index of a table's sort key: %1 the index's name, %2 the table, %3 the key.
    QString sortKeyIndex;
    // Reads a table through the index of a sort key (%1 its name), so that a part comes in the
    // index's order whatever the back end estimates of a small table.
    QString sortKeyHint;
    // The server reads an index in order from a row value ("(key, row) > (?, ?)"): a part sorted
    // ascending by one key is one statement.
    bool rowValueRanges = false;
    // The index is of a generated column named as the index (the server cannot index an expression):
    // a statement names the column where the index is there, and the key's expression otherwise.
    bool sortKeyColumns = false;
    // What orders rows of equal keys as the statement gives them: "%1" (the table's primary key)
    // where the rows come in that order, or what else gives it. A table without one on such a back
    // end is sorted a part at a time by sortedWindow.
    QString statementOrder;
    // Keeps substring indexes (data/schema/Schema.h): SQLite's full-text tables with the trigram tokenizer, or
    // (trigramTables) tables of the pieces kept in step by triggers (data/search/TrigramIndex.h).
    bool substringIndexes = false;
    bool trigramTables = false;
    // Widens a column: table, column, then its type.
    QString widenColumn;
    QString notes;
    QString logInteger;
    QString listInteger;
    QString amount;
    QString picture;
    QString longText = QStringLiteral("Text");

    // The dialect of a back end and ODBC flavour; nullptr for a number that is no back end.
    static const SqlDialect* find(platform::DatabaseBackend backend, OdbcDialect odbc = OdbcDialect::SqlServer);
    // The same, with the embedded dialect for a number that is no back end.
    static const SqlDialect& of(platform::DatabaseBackend backend, OdbcDialect odbc = OdbcDialect::SqlServer);
    // The dialect of the connection settings in force; nullptr when they name no back end.
    static const SqlDialect* configured();
    // The same, with the embedded dialect when they name no back end.
    static const SqlDialect& current();

    // A connection's options as far as the dialect decides them; the caller adds where it goes.
    platform::SqlDatabaseOptions connectionOptions() const;
    QString typeText(ColumnType type, int width, bool widthless = false) const;
    QString addColumn(const QString& table, const QString& column, const QString& type) const;
    // A column as the add statement defines it, its name first.
    QString addedColumnDefinition(const QString& column, const QString& type) const;
    // A select ("... from <table> ...") made a locking read inside a transaction: the lock that
    // ends it, or the table hint after the table's name.
    QString lockedSelect(const QString& select) const;
};

}  // namespace ambrel::databaseutils

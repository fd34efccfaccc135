#pragma once

#include <QString>

// The SQL that differs between back ends, one row per dialect. The schema (Schema.h) names
// column types by kind; a dialect spells them and composes the statements that change a table.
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
    // "alter table T add C type" in place of the standard "alter table T add column C type NULL".
    bool sqlServerAddForm = false;
    // The list tables are created with varchar columns without a width.
    bool widthlessListTables = false;
    // Every database lives in the one data source: the user and location picture tables need
    // names of their own.
    bool oneSourceForAllDatabases = false;
    // The picture tables are created by this system (not by the database server).
    bool createsPictureTables = true;
    // Text is bound as its UTF-8 bytes (see platform::SqlDatabaseOptions).
    bool textAsUtf8Bytes = false;
    // After "create database name".
    QString createDatabaseOptions;
    QString notes;
    QString logInteger;
    QString listInteger;
    QString amount;
    QString picture;
    QString longText = QStringLiteral("Text");

    // The dialect of a back-end number and ODBC flavour (any flavour but 0 is generic ODBC).
    static const SqlDialect& of(int server, int servertype);
    // The dialect of the connection settings in force.
    static const SqlDialect& current();

    QString typeText(ColumnType type, int width, bool widthless = false) const;
    QString addColumn(const QString& table, const QString& column, const QString& type) const;
};

}  // namespace ambrel::databaseutils

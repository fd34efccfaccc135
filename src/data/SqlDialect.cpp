#include "data/SqlDialect.h"

#include "core/Datastore.h"
#include "data/Connections.h"

#include <QRegularExpression>

#include <tuple>

namespace ambrel::databaseutils {

namespace {

using platform::DatabaseBackend;

Connection openMySql(const QString& name) {
    return openMYSQLDatabase(datastore::host, name, datastore::dbusername, datastore::dbpassword);
}
Connection mySqlServer() {
    return openMYSQLDatabase(datastore::host, QString(), datastore::dbusername, datastore::dbpassword);
}
Connection sharedOdbc(const QString&) {
    // One that the data source dropped (a server restarted meanwhile) is made again once it answers.
    if (datastore::dbg1 && !datastore::dbg1->stillThere()) std::ignore = openODBCdb();
    if (!datastore::dbg1) return platform::Status::failure(platform::Code::Unavailable, QString());
    return datastore::dbg1;
}
// This data source is named by the host setting, not by the shared connection's.
Connection odbcServer() {
    return openodbcdatabaseI(datastore::host, QString(), datastore::dbusername, datastore::dbpassword);
}
Connection openServer(const QString& name) {
    return openAMServDatabase(datastore::host, name, datastore::dbusername, datastore::dbpassword);
}

// The catalogs of MySQL and MariaDB, for the database of the connection.
const QString kMySqlIndexes = QStringLiteral(
    "select index_name from information_schema.statistics where table_schema = database() and table_name = ?");
const QString kMySqlWidths = QStringLiteral(
    "select column_name, character_maximum_length from information_schema.columns where table_schema = database() "
    "and table_name = ? and character_maximum_length is not null");
const QString kMySqlWiden = QStringLiteral("alter table %1 modify %2 %3");
const QString kMySqlTables = QStringLiteral(
    "select count(*) from information_schema.tables where table_schema = database() and lower(table_name) = lower(?)");

// How long a statement waits for rows or a table that another connection holds, as the embedded
// files' 5 s.
const QString kMySqlLockWait = QStringLiteral("set session innodb_lock_wait_timeout = 5, lock_wait_timeout = 5");

// The pattern is written as the hexadecimal of its UTF-8 bytes: a generated column (the sort keys'
// index) keeps its expression as text, and MariaDB 10.11 writes the characters of a text literal
// there as "\xNN" escapes that it then reads back without their backslashes.
QString mySqlTrim() {
    const QString space = QStringLiteral(
        "[^\\t-\\r \\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}"
        "\\x{202f}\\x{205f}\\x{3000}]");
    const QString pattern = space + QStringLiteral("(?s:.*") + space + QStringLiteral(")?");
    return QStringLiteral("coalesce(regexp_substr(%1, convert(x'") + QString::fromLatin1(pattern.toUtf8().toHex()) +
           QStringLiteral("' using utf8mb4)), _utf8mb4'')");
}

// Shown when a database of a back end with log-ons cannot be opened.
const QString kCheckPrivileges = QStringLiteral("Cannot access database(s). Please check access privileges");

const SqlDialect kEmbedded{
    .kind = DialectKind::Embedded,
    .backend = DatabaseBackend::Embedded,
    .driver = QStringLiteral("QSQLITE"),
    .identifierQuote = u'"',
    .fileBased = true,
    .reusable = true,
    .open = &openrealdb,
    .widthlessListTables = true,
    .keepsPreparedStatements = true,
    // Another desk's booking on the same files is waited for: it holds them for a few milliseconds.
    .beginTransaction = QStringLiteral("begin immediate"),
    .transactionWaitMilliseconds = 5000,
    .tableCatalog =
        QStringLiteral("select count(*) from sqlite_master where type = 'table' and lower(name) = lower(?)"),
    .indexCatalog = QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = ?"),
    .rowWindow = QStringLiteral("select * from (%1) limit ? offset ?"),
    .windowKeepsOrder = true,
    .firstRows = QStringLiteral("%1 limit ?"),
    .sortedWindow = QStringLiteral("%1 limit ? offset ?"),
    .listedText = QStringLiteral("coalesce(cast(%1 as text), '')"),
    // QChar::isSpace: the ASCII controls 9 to 13, the space, U+0085 and the Unicode separators.
    .trimmedText = QStringLiteral("trim(%1, char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, "
                                  "8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288))"),
    .joinedTexts = QStringLiteral("%1 || %2"),
    // A function's result compares by its bytes (SQLite's binary collation), whatever the column's.
    .sortKey = QStringLiteral(
        "replace(replace(%1, cast(x'ee' as text), cast(x'f5' as text)), cast(x'ef' as text), cast(x'f6' as text))"),
    .sortKeyRead = QStringLiteral("cast(%1 as blob)"),
    // The bytes bound as a blob, compared as the text they are.
    .sortKeyBound = QStringLiteral("(? || '')"),
    .sortKeyIndex = QStringLiteral("create index %1 on %2 (%3)"),
    .sortKeyHint = QStringLiteral(" indexed by %1"),
    .statementOrder = QStringLiteral("rowid"),
    .substringIndexes = true,
    .notes = QStringLiteral("varchar(1024)"),
    .logInteger = QStringLiteral("integer"),
    .listInteger = QStringLiteral("integer"),
    .amount = QStringLiteral("double"),
    .picture = QStringLiteral("Blob"),
};

const SqlDialect kMySql{
    .kind = DialectKind::MySql,
    .backend = DatabaseBackend::MySql,
    .driver = QStringLiteral("QMYSQL"),
    .identifierQuote = u'`',
    .reusable = true,
    .open = &openMySql,
    .serverLogOn = &mySqlServer,
    .noAccess = kCheckPrivileges,
    // Text is kept as UTF-8 whatever the server's default character set.
    .createDatabaseOptions = QStringLiteral(" character set utf8mb4"),
    .lockWait = kMySqlLockWait,
    .tableCatalog = kMySqlTables,
    .lockingRead = QStringLiteral(" for update"),
    .indexCatalog = kMySqlIndexes,
    .widthCatalog = kMySqlWidths,
    .rowWindow = QStringLiteral("select * from (%1) as window_rows limit ? offset ?"),
    .firstRows = QStringLiteral("%1 limit ?"),
    .sortedWindow = QStringLiteral("%1 limit ? offset ?"),
    // In UTF-8 whatever the connection's character set, so that the texts compare and the patterns
    // below match by characters.
    .listedText = QStringLiteral("coalesce(cast(%1 as char character set utf8mb4), _utf8mb4'')"),
    // The same characters as the embedded back end's trim, for PCRE: the text from its first
    // character that is none of them to its last (taking that part costs the server less than
    // replacing the ends); no text where every character is one.
    .trimmedText = mySqlTrim(),
    .joinedTexts = QStringLiteral("concat(%1, %2)"),
    // The UTF-8 bytes of the texts above, compared one by one (letter case and trailing blanks
    // counting, whatever the column's collation).
    .sortKey = QStringLiteral("replace(replace(cast(%1 as binary), x'ee', x'f5'), x'ef', x'f6')"),
    .sortKeyRead = QStringLiteral("%1"),
    .sortKeyBound = QStringLiteral("?"),
    // Invisible: "select *" and an insert without its columns leave it out. Short enough that the
    // index with the primary key after it stays within the 3,072 bytes of a key, so that the rows of
    // one key come in the primary key's order from the index; no cell is longer (the record tables'
    // cells hold at most 302 characters of at most 4 bytes).
    .sortKeyIndex = QStringLiteral(
        "alter table %2 add column %1 varbinary(2048) as (left(%3, 2048)) virtual invisible, add index %1 (%1)"),
    .sortKeyHint = QStringLiteral(" force index (%1)"),
    .rowValueRanges = true,
    .sortKeyColumns = true,
    // A table is read in the order of its primary key.
    .statementOrder = QStringLiteral("%1"),
    .substringIndexes = true,
    .trigramTables = true,
    .widenColumn = kMySqlWiden,
    .notes = QStringLiteral("text"),
    .logInteger = QStringLiteral("integer"),
    .listInteger = QStringLiteral("integer"),
    .amount = QStringLiteral("double"),
    .picture = QStringLiteral("LONGBLOB"),
};

const SqlDialect kOdbcSqlServer{
    .kind = DialectKind::OdbcSqlServer,
    .backend = DatabaseBackend::Odbc,
    .driver = QStringLiteral("QODBC"),
    .sharedConnection = true,
    .open = &sharedOdbc,
    .serverLogOn = &odbcServer,
    .noAccess = kCheckPrivileges,
    .sqlServerAddForm = true,
    .narrowColumns = true,
    .picturesAsText = true,
    .oneSourceForAllDatabases = true,
    // SQL Server's lock_timeout bounds the waits for a table's shape as well.
    .lockWait = QStringLiteral("set lock_timeout 5000"),
    .tableCatalog = QStringLiteral("select count(*) from information_schema.tables where lower(table_name) = lower(?)"),
    // holdlock keeps the range of a row that is not there locked too, so that two transactions that
    // both find it missing do not both go on.
    .lockingHint = QStringLiteral(" with (updlock, holdlock, rowlock)"),
    .indexCatalog = QStringLiteral("select name from sys.indexes where object_id = object_id(?)"),
    .widthCatalog = QStringLiteral(
        "select column_name, character_maximum_length from information_schema.columns where table_name = ? and "
        "character_maximum_length is not null"),
    .widenColumn = QStringLiteral("alter table %1 alter column %2 %3"),
    .notes = QStringLiteral("text"),
    .logInteger = QStringLiteral("int"),
    .listInteger = QStringLiteral("int"),
    .amount = QStringLiteral("money"),
    .picture = QStringLiteral("text"),
};

const SqlDialect kOdbcGeneric{
    .kind = DialectKind::OdbcGeneric,
    .backend = DatabaseBackend::Odbc,
    .driver = QStringLiteral("QODBC"),
    .sharedConnection = true,
    .open = &sharedOdbc,
    .serverLogOn = &odbcServer,
    .noAccess = kCheckPrivileges,
    .oneSourceForAllDatabases = true,
    .textAsUtf8Bytes = true,
    // The MySQL and MariaDB sources' setting; another source goes on with its own wait.
    .lockWait = kMySqlLockWait,
    .tableCatalog = kMySqlTables,
    // The standard form, which the MySQL, MariaDB and PostgreSQL sources read.
    .lockingRead = QStringLiteral(" for update"),
    // The MySQL and MariaDB sources' catalogs; on a source without them nothing is changed.
    .indexCatalog = kMySqlIndexes,
    .widthCatalog = kMySqlWidths,
    .widenColumn = kMySqlWiden,
    .notes = QStringLiteral("varchar(1024)"),
    .logInteger = QStringLiteral("int"),
    .listInteger = QStringLiteral("int"),
    // "money" exists only on SQL Server; this decimal holds the same range and precision.
    .amount = QStringLiteral("decimal(19,4)"),
    .picture = QStringLiteral("Long VarBinary"),
};

const SqlDialect kServer{
    .kind = DialectKind::Server,
    .backend = DatabaseBackend::Server,
    .open = &openServer,
    .noAccess = QStringLiteral("Cannot access database(s). Please check database connection settings"),
    .createsPictureTables = false,
    .notes = QStringLiteral("varchar(1024)"),
    .logInteger = QStringLiteral("integer"),
    .listInteger = QStringLiteral("int"),
    .amount = QStringLiteral("money"),
};

}  // namespace

const SqlDialect* SqlDialect::find(DatabaseBackend backend, OdbcDialect odbc) {
    switch (backend) {
        case DatabaseBackend::Embedded:
            return &kEmbedded;
        case DatabaseBackend::MySql:
            return &kMySql;
        case DatabaseBackend::Odbc:
            return odbc == OdbcDialect::SqlServer ? &kOdbcSqlServer : &kOdbcGeneric;
        case DatabaseBackend::Server:
            return &kServer;
    }
    return nullptr;
}

const SqlDialect& SqlDialect::of(DatabaseBackend backend, OdbcDialect odbc) {
    const SqlDialect* found = find(backend, odbc);
    return found != nullptr ? *found : kEmbedded;
}

const SqlDialect* SqlDialect::configured() { return find(datastore::server, databaseutils::servertype); }

const SqlDialect& SqlDialect::current() { return of(datastore::server, databaseutils::servertype); }

platform::SqlDatabaseOptions SqlDialect::connectionOptions() const {
    return {.backend = backend,
            .driver = driver,
            .identifierQuote = identifierQuote,
            .beginStatement = beginTransaction,
            .transactionBusyTimeoutMilliseconds = transactionWaitMilliseconds,
            .sessionSetup = lockWait,
            .textAsUtf8Bytes = textAsUtf8Bytes,
            .keepPreparedStatements = keepsPreparedStatements};
}

QString SqlDialect::typeText(ColumnType type, int width, bool widthless) const {
    switch (type) {
        case ColumnType::Varchar:
            return widthless ? QStringLiteral("varchar") : QStringLiteral("varchar(%1)").arg(width);
        case ColumnType::Notes:
            return notes;
        case ColumnType::LogInteger:
            return logInteger;
        case ColumnType::ListInteger:
            return listInteger;
        case ColumnType::Amount:
            return amount;
        case ColumnType::Picture:
            return picture;
        case ColumnType::LongText:
            return longText;
    }
    return {};
}

QString SqlDialect::addColumn(const QString& table, const QString& column, const QString& type) const {
    if (sqlServerAddForm)
        return QStringLiteral("alter table %1 add %2").arg(table, addedColumnDefinition(column, type));
    return QStringLiteral("alter table %1 add column %2").arg(table, addedColumnDefinition(column, type));
}

QString SqlDialect::addedColumnDefinition(const QString& column, const QString& type) const {
    if (sqlServerAddForm) return QStringLiteral("%1 %2").arg(column, type);
    return QStringLiteral("%1 %2 NULL").arg(column, type);
}

QString SqlDialect::lockedSelect(const QString& select) const {
    QString locked = select + lockingRead;
    if (!lockingHint.isEmpty()) {
        static const QRegularExpression table(QStringLiteral("\\bfrom\\s+\\w+"),
                                              QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch found = table.match(locked);
        if (found.hasMatch()) locked.insert(found.capturedEnd(), lockingHint);
    }
    return locked;
}

}  // namespace ambrel::databaseutils

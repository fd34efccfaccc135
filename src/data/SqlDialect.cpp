#include "data/SqlDialect.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"

namespace ambrel::databaseutils {

namespace {

const SqlDialect kEmbedded{
    .kind = DialectKind::Embedded,
    .widthlessListTables = true,
    .notes = QStringLiteral("varchar(1024)"),
    .logInteger = QStringLiteral("integer"),
    .listInteger = QStringLiteral("integer"),
    .amount = QStringLiteral("double"),
    .picture = QStringLiteral("Blob"),
};

const SqlDialect kMySql{
    .kind = DialectKind::MySql,
    // Text is kept as UTF-8 whatever the server's default character set.
    .createDatabaseOptions = QStringLiteral(" character set utf8mb4"),
    .notes = QStringLiteral("text"),
    .logInteger = QStringLiteral("integer"),
    .listInteger = QStringLiteral("integer"),
    .amount = QStringLiteral("double"),
    .picture = QStringLiteral("LONGBLOB"),
};

const SqlDialect kOdbcSqlServer{
    .kind = DialectKind::OdbcSqlServer,
    .sqlServerAddForm = true,
    .oneSourceForAllDatabases = true,
    .notes = QStringLiteral("text"),
    .logInteger = QStringLiteral("int"),
    .listInteger = QStringLiteral("int"),
    .amount = QStringLiteral("money"),
    .picture = QStringLiteral("text"),
};

const SqlDialect kOdbcGeneric{
    .kind = DialectKind::OdbcGeneric,
    .oneSourceForAllDatabases = true,
    .textAsUtf8Bytes = true,
    .notes = QStringLiteral("varchar(1024)"),
    .logInteger = QStringLiteral("int"),
    .listInteger = QStringLiteral("int"),
    // "money" exists only on SQL Server; this decimal holds the same range and precision.
    .amount = QStringLiteral("decimal(19,4)"),
    .picture = QStringLiteral("Long VarBinary"),
};

const SqlDialect kServer{
    .kind = DialectKind::Server,
    .createsPictureTables = false,
    .notes = QStringLiteral("varchar(1024)"),
    .logInteger = QStringLiteral("integer"),
    .listInteger = QStringLiteral("int"),
    .amount = QStringLiteral("money"),
};

}  // namespace

const SqlDialect& SqlDialect::of(int server, int servertype) {
    switch (server) {
        case 1:
            return kMySql;
        case 2:
            return servertype == 0 ? kOdbcSqlServer : kOdbcGeneric;
        case 3:
            return kServer;
        default:
            return kEmbedded;
    }
}

const SqlDialect& SqlDialect::current() { return of(datastore::server, databaseutils::servertype); }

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
    if (sqlServerAddForm) return QStringLiteral("alter table %1 add %2 %3").arg(table, column, type);
    return QStringLiteral("alter table %1 add column %2 %3 NULL").arg(table, column, type);
}

}  // namespace ambrel::databaseutils

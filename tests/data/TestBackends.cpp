/*
 * Gives the tests connections of their own to the back ends, apart from the program's gateway, and
 * puts what a database holds into lines of text. MariaDb keeps just the name of a registered Qt
 * connection and looks the connection up again for each statement, while readSqlite registers one
 * for the length of a single callback. The schema and index readers stand on these two and write
 * both back ends' answers in one form. A statement that fails in run() fails the test but does not
 * end it, so a reader then returns an empty or shorter result.
 */
#include "data/TestBackends.h"

#include "support/TestServices.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace ambrel::testing {

namespace {

// Qt replaces a connection that is registered again under the same name, so every call gets a new
// one. The kinds share one counter: "test-mariadb-1" may be followed by "test-sqlite-2".
QString connectionName(const char* kind) {
    static std::atomic<int> counter{0};
    return QStringLiteral("test-%1-%2").arg(QString::fromLatin1(kind)).arg(++counter);
}

// Reports a failure with the statement and the driver's message, then returns false; the caller
// has to look at the result before it relies on rows. A statement without values is executed
// directly, without a prepare.
bool run(QSqlQuery& query, const QString& statement, const QVariantList& values) {
    bool ok = false;
    if (values.isEmpty()) {
        ok = query.exec(statement);
    } else {
        ok = query.prepare(statement);
        for (const QVariant& value : values) query.addBindValue(value);
        // A prepare that failed is not executed, so the error reported below is still the one from
        // the prepare.
        ok = ok && query.exec();
    }
    EXPECT_TRUE(ok) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

}  // namespace

QString backendName(Backend backend) {
    switch (backend) {
        case Backend::Embedded:
            return QStringLiteral("Embedded");
        case Backend::MySql:
            return QStringLiteral("MySql");
        case Backend::Odbc:
            return QStringLiteral("Odbc");
    }
    return {};
}

// The process ID keeps processes apart, the counter the calls within one: in process 4711 the
// first call with "items" gives "amb4711_1_items". The suffix is taken as it is, so the caller
// passes it in lower case.
QString uniqueDatabaseName(const QString& suffix) {
    static std::atomic<int> counter{0};
    return QStringLiteral("amb%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(++counter).arg(suffix);
}

MariaDb::MariaDb() : name_(connectionName("mariadb")) {
    const MysqlServer server = mysqlServer();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
    db.setHostName(server.host);
    db.setPort(server.port);
    db.setUserName(server.user);
    db.setPassword(server.password);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
}

// The false keeps the lookup from opening a connection that is closed. The handle it returns is a
// temporary, gone before removeDatabase, which needs a connection that nothing uses any more.
MariaDb::~MariaDb() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

bool MariaDb::exec(const QString& statement, const QVariantList& values) {
    QSqlQuery query(QSqlDatabase::database(name_, false));
    return run(query, statement, values);
}

// An empty list means no rows or a failed statement; the failure shows in the test's result. A
// NULL comes out as an empty string.
QStringList MariaDb::column(const QString& statement, const QVariantList& values) {
    QSqlQuery query(QSqlDatabase::database(name_, false));
    QStringList result;
    if (!run(query, statement, values)) return result;
    while (query.next()) result.append(query.value(0).toString());
    return result;
}

// The chosen database stays in force on this connection for later calls of exec and column as
// well. When the choice fails, the statement does not run, so it cannot reach the database chosen
// before.
bool MariaDb::execIn(const QString& database, const QString& statement) {
    return exec(QStringLiteral("use `%1`").arg(database)) && exec(statement);
}

// The rest begins with the table's name and may go on with conditions and an order; without an
// order the server decides it. concat_ws leaves out NULLs together with their separator: the
// values A1, NULL, x read "A1|x".
QStringList MariaDb::rows(const QString& database, const QString& columns, const QString& rest) {
    if (!exec(QStringLiteral("use `%1`").arg(database))) return {};
    return column(QStringLiteral("select concat_ws('|', ") + columns + QStringLiteral(") from ") + rest);
}

QString MariaDb::hostAndPort() const {
    const MysqlServer server = mysqlServer();
    return server.host + u':' + QString::number(server.port);
}

QString MariaDb::user() const { return mysqlServer().user; }

QString MariaDb::password() const { return mysqlServer().password; }

// The callback must not keep the handle or a query beyond its return, since the connection is
// removed right after it.
void readSqlite(const QString& file, const std::function<void(QSqlDatabase&)>& read) {
    const QString name = connectionName("sqlite");
    {
        // The inner block ends the handle's life before removeDatabase, which otherwise finds the
        // connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Has to be set before the open to take effect. Read-only also means that a missing file
        // is an error and is not created empty.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << file.toStdString();
        read(db);
    }
    QSqlDatabase::removeDatabase(name);
}

LiveSchema sqliteSchema(const QString& file) {
    LiveSchema schema;
    readSqlite(file, [&](QSqlDatabase& db) {
        QSqlQuery tables(db);
        // Tables and virtual tables, not the tables that a virtual table keeps its data in.
        run(tables,
            QStringLiteral("select name from pragma_table_list where schema = 'main' and type in ('table', "
                           "'virtual') and name not like 'sqlite!_%' escape '!' order by name"),
            {});
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery columns(db);
            run(columns, QStringLiteral("select name, type, \"notnull\", pk from pragma_table_info(?)"), {table});
            QStringList lines;
            while (columns.next()) {
                QString line = columns.value(0).toString() + u' ' + columns.value(1).toString().toLower();
                // pk is the column's place in the primary key, counted from 1, so each column of a
                // joint key is marked. The key is tested first: a key column that also refuses
                // NULL gets " key" alone, as in mariaDbSchema.
                if (columns.value(3).toInt() > 0) {
                    line += QStringLiteral(" key");
                } else if (columns.value(2).toInt() != 0) {
                    line += QStringLiteral(" not null");
                }
                lines.append(line);
            }
            schema.insert(table.toLower(), lines);
        }
    });
    return schema;
}

// Joins each index to its columns and folds them into one line: "create unique index k on t (a,
// b)" gives "t k (a, b) unique".
QStringList sqliteIndexes(const QString& file) {
    QStringList lines;
    readSqlite(file, [&](QSqlDatabase& db) {
        QSqlQuery indexes(db);
        // The keys' own indexes have no statement.
        run(indexes,
            QStringLiteral("select m.tbl_name, m.name, group_concat(i.name, ', '), m.sql like 'create unique%' from "
                           "sqlite_master m, pragma_index_info(m.name) i where m.type = 'index' and m.sql is not null "
                           "group by m.tbl_name, m.name"),
            {});
        while (indexes.next()) {
            lines.append(QStringLiteral("%1 %2 (%3)%4")
                             .arg(indexes.value(0).toString(), indexes.value(1).toString(), indexes.value(2).toString(),
                                  indexes.value(3).toBool() ? QStringLiteral(" unique") : QString())
                             .toLower());
        }
    });
    // Sorted here and not by the database, so that both back ends' lists follow the same rule
    // whatever the server's collation.
    lines.sort();
    return lines;
}

// The server lists one row per column of an index. Grouping makes them one line, with the columns
// in their order within the index; non_unique is the same in all of an index's rows, so min just
// picks it.
QStringList mariaDbIndexes(MariaDb& server, const QString& database) {
    QStringList lines = server.column(
        QStringLiteral("select lower(concat(table_name, ' ', index_name, ' (', group_concat(column_name order by "
                       "seq_in_index separator ', '), ')', if(min(non_unique) = 0, ' unique', ''))) from "
                       "information_schema.statistics where table_schema = ? and index_name <> 'PRIMARY' group by "
                       "table_name, index_name"),
        {database});
    lines.sort();
    return lines;
}

// Columns come in the table's order, so a moved column shows as a difference. column_type carries
// the length too, as in "varchar(50)".
LiveSchema mariaDbSchema(MariaDb& server, const QString& database) {
    LiveSchema schema;
    const QStringList tables = server.column(
        QStringLiteral("select table_name from information_schema.tables where table_schema = ?"), {database});
    for (const QString& table : tables) {
        const QStringList lines = server.column(
            QStringLiteral("select concat(column_name, ' ', lower(column_type), "
                           "case when column_key = 'PRI' then ' key' when is_nullable = 'NO' then ' not null' "
                           "else '' end) from information_schema.columns where table_schema = ? and table_name = ? "
                           "order by ordinal_position"),
            {database, table});
        schema.insert(table.toLower(), lines);
    }
    return schema;
}

}  // namespace ambrel::testing

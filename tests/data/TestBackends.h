#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <ostream>

namespace ambrel::testing {

enum class Backend { Embedded, MySql, Odbc };

QString backendName(Backend backend);
inline void PrintTo(Backend backend, std::ostream* out) { *out << backendName(backend).toStdString(); }

// A database name no other test process uses at the same time (lower case: the test server folds
// names to lower case).
QString uniqueDatabaseName(const QString& suffix);

// A connection of the test's own to the MariaDB server of the tests, to prepare and inspect
// databases from outside the program. Fails the test when the server is not there.
class MariaDb {
public:
    MariaDb();
    ~MariaDb();
    MariaDb(const MariaDb&) = delete;
    MariaDb& operator=(const MariaDb&) = delete;

    bool exec(const QString& statement, const QVariantList& values = {});
    // The first column of every row.
    QStringList column(const QString& statement, const QVariantList& values = {});
    // The same in one of the server's databases; `rows` joins each row's `columns` with "|".
    bool execIn(const QString& database, const QString& statement);
    QStringList rows(const QString& database, const QString& columns, const QString& rest);
    QString hostAndPort() const;
    QString user() const;
    QString password() const;

private:
    QString name_;
};

// A database's tables and their columns as the back end keeps them: for each table (lower-case
// name) one line per column, "name type", with " key" for the primary key and " not null" for
// another column that refuses NULL. Types are lower case as the back end reports them.
using LiveSchema = QMap<QString, QStringList>;
// Reads an embedded database file through a read-only connection of the test's own.
void readSqlite(const QString& file, const std::function<void(QSqlDatabase&)>& read);
LiveSchema sqliteSchema(const QString& file);
LiveSchema mariaDbSchema(MariaDb& server, const QString& database);
// A database's indexes other than the primary keys, one line each, "table index (column, column)",
// followed by " unique" for a key, sorted, in lower case.
QStringList sqliteIndexes(const QString& file);
QStringList mariaDbIndexes(MariaDb& server, const QString& database);

}  // namespace ambrel::testing

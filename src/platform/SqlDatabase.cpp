#include "platform/SqlDatabase.h"

#include "platform/Numbers.h"
#include "platform/SqlConnectionLink.h"
#include "platform/SqlFailures.h"
#include "platform/SqlRecordSet.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <tuple>

#include <sqlite3.h>

namespace ambrel::platform {

namespace {

// Statements that read or write rows; any other (create, alter, drop, ...) may change the tables.
bool isRowStatement(const QString& statement) {
    const QString start = statement.trimmed().section(u' ', 0, 0).toLower();
    return start == u"select" || start == u"insert" || start == u"update" || start == u"delete";
}

// The connection's SQLite handle; nullptr where the driver gives none.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// No other database can be attached, which is also how VACUUM INTO reaches its file. False when
// the driver gives no SQLite handle to limit.
bool limitToOwnFile(const QSqlDatabase& db) {
    sqlite3* const sqlite = sqliteHandle(db);
    if (sqlite == nullptr) return false;
    sqlite3_limit(sqlite, SQLITE_LIMIT_ATTACHED, 0);
    return true;
}

// A transaction that a statement of its own opened ("begin", "set autocommit = 0" sent as text, as
// the scripting interface may): the driver says so, whatever the program itself began. True when
// it cannot tell.
bool rawTransactionOpen(const QSqlDatabase& db, DatabaseBackend backend) {
    if (backend == DatabaseBackend::Embedded) {
        sqlite3* const sqlite = sqliteHandle(db);
        return sqlite == nullptr || sqlite3_get_autocommit(sqlite) == 0;
    }
    if (backend != DatabaseBackend::MySql) return false;
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("select @@autocommit, @@in_transaction")) || !probe.next()) return true;
    return probe.value(0).toInt() == 0 || probe.value(1).toInt() != 0;
}

}  // namespace

QString sqliteUri(const QString& file, bool create) {
    const QString absolute = QDir::fromNativeSeparators(QFileInfo(file).absoluteFilePath());
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/")) +
           (create ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw"));
}

SqlDatabase::SqlDatabase(SqlDatabaseOptions options)
    : Database(options.backend),
      options_(std::move(options)),
      link_(std::make_shared<SqlConnectionLink>(options_.driver)) {}

SqlDatabase::~SqlDatabase() = default;

bool SqlDatabase::connect() {
    QSqlDatabase& db = link_->database();
    if (db.isOpen()) return true;
    switch (backend()) {
        case DatabaseBackend::Embedded:
            db.setConnectOptions(
                QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                    .arg(std::min(options_.busyTimeoutMilliseconds, options_.openBusyTimeoutMilliseconds)));
            db.setDatabaseName(sqliteUri(options_.file, options_.createFile));
            break;
        case DatabaseBackend::MySql:
            db.setHostName(options_.host);
            if (options_.port > 0) db.setPort(options_.port);
            db.setDatabaseName(options_.databaseName);
            db.setUserName(options_.userName);
            db.setPassword(options_.password);
            db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(options_.connectTimeoutSeconds));
            break;
        case DatabaseBackend::Odbc:
        case DatabaseBackend::Server:
            // Qt puts "DSN=" before a plain data source name itself.
            db.setDatabaseName(options_.dataSource);
            break;
    }
    if (!db.open()) return fail(db.lastError());
    if (backend() == DatabaseBackend::Embedded && !options_.otherFiles && !limitToOwnFile(db)) {
        db.close();
        setError(QStringLiteral("The database cannot be kept to its own file"), 0);
        return false;
    }
    if (!options_.sessionSetup.isEmpty()) {
        // Where the source does not know the setting, it goes on without it.
        QSqlQuery setup(db);
        std::ignore = setup.exec(options_.sessionSetup);
    }
    if (backend() == DatabaseBackend::Embedded) {
        // SQLite reads the file only at the first statement.
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
            fail(probe);
            probe = QSqlQuery();
            db.close();
            return false;
        }
        // A search reads the whole table; connections are kept between operations, so a page
        // cache that holds a large table (it grows only as pages are read) spares reading the file
        // again at every search. The cache is dropped when another connection changes the file.
        probe.exec(QStringLiteral("PRAGMA cache_size = -65536"));
        // A statement that fires a trigger (the substring index's notes) keeps the pages it changes
        // in a statement journal, which Debian's SQLite writes to a temporary file at every such
        // statement; in memory, an import of many rows into a table with several indexes takes a
        // third of the time. A sort that no index serves is then held in memory too (the lists sort
        // through their headings' indexes).
        probe.exec(QStringLiteral("PRAGMA temp_store = memory"));
        if (sqlite3* const sqlite = sqliteHandle(db);
            sqlite != nullptr && options_.busyTimeoutMilliseconds > options_.openBusyTimeoutMilliseconds) {
            sqlite3_busy_timeout(sqlite, options_.busyTimeoutMilliseconds);
        }
    }
    lost_ = false;
    clearError();
    return true;
}

bool SqlDatabase::isOpen() const { return link_->database().isOpen(); }

void SqlDatabase::close() {
    inTransaction_ = false;
    link_->close();
}

std::unique_ptr<RecordSet> SqlDatabase::select(const QString& statement, const QVariantList& values) {
    if (!isOpen()) {
        failNotOpen();
        return nullptr;
    }
    std::optional<QSqlQuery> query = run(statement, values);
    if (!query) return nullptr;
    // A kept statement goes back to be kept again when its rows are done with.
    const QString kept = options_.keepPreparedStatements && !values.isEmpty() ? statement : QString();
    return std::make_unique<SqlRecordSet>(link_, std::move(*query), kept);
}

bool SqlDatabase::execute(const QString& statement, const QVariantList& values) {
    rowsAffected_ = -1;
    if (!isOpen()) return failNotOpen();
    // A change of the tables makes the statements prepared before it stale.
    if (!isRowStatement(statement)) link_->dropPrepared();
    std::optional<QSqlQuery> query = run(statement, values);
    if (!query) return false;
    rowsAffected_ = query->numRowsAffected();
    query->finish();
    if (options_.keepPreparedStatements && !values.isEmpty()) link_->keepPrepared(statement, std::move(*query));
    return true;
}

std::optional<QSqlQuery> SqlDatabase::run(const QString& statement, const QVariantList& values) {
    if (values.isEmpty()) {
        QSqlQuery query(link_->database());
        query.setForwardOnly(true);
        if (!query.exec(statement)) {
            fail(query);
            return std::nullopt;
        }
        clearError();
        return query;
    }
    std::optional<QSqlQuery> query;
    if (options_.keepPreparedStatements) query = link_->takePrepared(statement);
    if (!query) {
        query.emplace(link_->database());
        query->setForwardOnly(true);
        if (!query->prepare(statement)) {
            fail(*query);
            return std::nullopt;
        }
    }
    for (int position = 0; position < values.size(); ++position) {
        const QVariant& value = values.at(position);
        if (options_.textAsUtf8Bytes && value.typeId() == QMetaType::QString && !value.toString().isNull()) {
            QByteArray bytes = value.toString().toUtf8();
            if (bytes.isNull()) bytes = QByteArray("");  // an empty text, not NULL
            query->bindValue(position, bytes);
        } else {
            query->bindValue(position, value);
        }
    }
    if (!query->exec()) {
        fail(*query);
        return std::nullopt;
    }
    clearError();
    return query;
}

QStringList SqlDatabase::tables() {
    if (!isOpen()) {
        failNotOpen();
        return {};
    }
    QStringList names = link_->database().tables(QSql::Tables);
    if (backend() == DatabaseBackend::Odbc) {
        // Some drivers list the tables of every database on the server; keep those that this
        // connection reaches by their bare name.
        names.removeDuplicates();
        QStringList reachable;
        for (const QString& name : names) {
            QSqlQuery query(link_->database());
            query.setForwardOnly(true);
            if (query.exec(QStringLiteral("select * from ") + quoteIdentifier(name) + QStringLiteral(" where 1=0")))
                reachable.append(name);
        }
        names = reachable;
    }
    if (backend() == DatabaseBackend::Embedded) {
        // A full-text index is a virtual table over tables of its own: neither holds rows of the
        // database's own (SQLite 3.37 and later list them so).
        QSqlQuery derived(link_->database());
        if (derived.exec(QStringLiteral("select name from pragma_table_list where type in ('virtual', 'shadow')"))) {
            while (derived.next()) names.removeAll(derived.value(0).toString());
        }
    }
    clearError();
    return names;
}

QStringList SqlDatabase::columns(const QString& table) {
    if (!isOpen()) {
        failNotOpen();
        return {};
    }
    // A query without rows describes the columns in their order on every driver (Qt's ODBC
    // driver cannot list them by table name on some sources).
    QSqlQuery query(link_->database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from ") + quoteIdentifier(table) + QStringLiteral(" where 1=0"))) {
        fail(query);
        return {};
    }
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i) names.append(record.fieldName(i));
    clearError();
    return names;
}

bool SqlDatabase::transaction() {
    if (!link_->database().transaction()) return fail(link_->database().lastError());
    inTransaction_ = true;
    clearError();
    return true;
}

bool SqlDatabase::writeTransaction() {
    if (options_.beginStatement.isEmpty()) return transaction();
    if (!isOpen()) return failNotOpen();
    waitLong(true);
    QSqlQuery begin(link_->database());
    if (!begin.exec(options_.beginStatement)) {
        waitLong(false);
        return fail(begin);
    }
    inTransaction_ = true;
    clearError();
    return true;
}

bool SqlDatabase::commit() {
    if (!link_->database().commit()) return fail(link_->database().lastError());
    inTransaction_ = false;
    waitLong(false);
    clearError();
    return true;
}

bool SqlDatabase::rollback() {
    // Whatever the answer, the back end ends the transaction (or the connection is no longer fit).
    inTransaction_ = false;
    waitLong(false);
    if (!link_->database().rollback()) return fail(link_->database().lastError());
    clearError();
    return true;
}

void SqlDatabase::waitLong(bool longer) {
    if (longer == waitingLong_ || !isOpen()) return;
    sqlite3* const sqlite = sqliteHandle(link_->database());
    if (sqlite == nullptr) return;
    waitingLong_ = longer;
    if (!longer) {
        sqlite3_busy_timeout(sqlite, options_.busyTimeoutMilliseconds);
        return;
    }
    // SQLite's own wait sleeps up to 100 ms between tries, so that a connection waiting for a file
    // that others take in turn one moment after the other may not get it for seconds; a try every
    // millisecond takes the file when it is next free.
    sqlite3_busy_handler(
        sqlite,
        [](void* limit, int tries) {
            if (tries >= *static_cast<const int*>(limit)) return 0;
            sqlite3_sleep(1);
            return 1;
        },
        &options_.transactionBusyTimeoutMilliseconds);
}

bool SqlDatabase::endUse() {
    link_->releaseRecordSets();
    if (inTransaction_ && !rollback()) return false;
    // Not ours to roll back or to lend on: a connection left inside such a transaction is not kept.
    if (isOpen() && rawTransactionOpen(link_->database(), backend())) return false;
    return isOpen();
}

bool SqlDatabase::stillThere() {
    if (!isOpen() || lost_) return false;
    if (backend() != DatabaseBackend::MySql) return true;
    QSqlQuery probe(link_->database());
    return probe.exec(QStringLiteral("do 0"));
}

QString SqlDatabase::quoteIdentifier(const QString& name) const {
    if (!options_.identifierQuote.isNull()) return quoteName(name, options_.identifierQuote, options_.identifierQuote);
    QChar quote = u'"';
    if (link_->database().isOpen() && link_->database().driver() != nullptr) {
        const QString sample = link_->database().driver()->escapeIdentifier(QStringLiteral("a"), QSqlDriver::TableName);
        if (sample.size() == 3 && sample.at(1) == u'a' && sample.at(0) == sample.at(2)) quote = sample.at(0);
    }
    return quoteName(name, quote, quote);
}

QString SqlDatabase::failureText(const QSqlError& error) {
    // The database's words say why, the driver's what it tried; but where the driver refused on its
    // own (SQLite's driver and a request of two statements, say), the database's are those of its
    // last call, which went well: SQLite's "not an error".
    const QString database = error.databaseText().trimmed();
    if (database.isEmpty() || platform::sameText(database, u"not an error")) return error.driverText();
    return error.databaseText();
}

bool SqlDatabase::fail(const QSqlError& error) {
    const QSqlDatabase& db = link_->database();
    return fail(error, db.driver() != nullptr ? db.driver()->handle() : QVariant(), OdbcHandle::Connection);
}

bool SqlDatabase::fail(const QSqlQuery& query) {
    return fail(query.lastError(), query.result() != nullptr ? query.result()->handle() : QVariant(),
                OdbcHandle::Statement);
}

bool SqlDatabase::fail(const QSqlError& error, const QVariant& handle, OdbcHandle kind) {
    SqlFailure failure{.code = int(leadingInteger(error.nativeErrorCode())), .message = failureText(error)};
    // Qt's ODBC driver gives the data source's number, not the SQLSTATE: that stays in the driver's
    // diagnostic records until the handle's next call.
    if (link_->database().driverName() == u"QODBC") failure.state = odbcState(handle, kind);
    const DatabaseErrorKind kindOfFailure = classifySqlFailure(backend(), failure);
    lost_ = lost_ || kindOfFailure.connectionLost;
    setError(failure.message, failure.code, kindOfFailure);
    return false;
}

bool SqlDatabase::failNotOpen() {
    setError(QStringLiteral("The database is not open"), 0);
    return false;
}

}  // namespace ambrel::platform

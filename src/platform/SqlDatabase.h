#pragma once

#include "platform/Database.h"
#include "platform/SqlFailures.h"

#include <QChar>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <optional>

class QSqlError;

namespace ambrel::platform {

class SqlConnectionLink;

struct SqlDatabaseOptions {
    DatabaseBackend backend = DatabaseBackend::Embedded;
    // Qt's SQL driver ("QSQLITE", "QMYSQL", "QODBC").
    QString driver;
    // Quotes names pasted into statements; none: the data source's own, as its driver reports it.
    QChar identifierQuote;

    // Embedded: the database file. Only a connection made to create it may make a missing file.
    QString file;
    bool createFile = false;
    // How long a statement waits for a file that another connection holds.
    int busyTimeoutMilliseconds = 250;
    // How long the open's first read waits, when shorter: an open that finds the file held is tried
    // again by its caller.
    int openBusyTimeoutMilliseconds = 250;
    // Begins a write transaction (writeTransaction) in place of the driver's own begin; empty: the
    // driver's. The embedded back end takes the file's write lock at the begin, so that what the
    // transaction reads is what it then writes over: a transaction that took the lock only at its
    // first write could read a file that another connection is about to change, and then fail to
    // write.
    QString beginStatement;
    // How long the begin and the statements of a write transaction wait for a file that another
    // connection holds: another desk's transaction is waited for, not failed.
    int transactionBusyTimeoutMilliseconds = 250;
    // Run once the connection is open, its failure ignored: the server side's settings of the
    // session (how long a statement waits for rows that another connection holds).
    QString sessionSetup;
    // Whether statements may open other files (ATTACH, VACUUM INTO). Statements that senders
    // outside the program choose run on these connections, so only a connection made to copy
    // the file opens another.
    bool otherFiles = false;

    // MySQL.
    QString host;
    int port = 0;  // 0: the client's default
    QString databaseName;
    QString userName;
    QString password;
    int connectTimeoutSeconds = 30;

    // ODBC: the data source name (or a full connection string of the driver manager).
    QString dataSource;
    // Bind text as its UTF-8 bytes: Qt's ODBC driver binds text with its terminating NUL as part
    // of the value, which some drivers then store (MariaDB's turns "A1" into "A1\0").
    bool textAsUtf8Bytes = false;
    // Keep statements with values prepared for their next run (SqlConnectionLink), where the driver
    // reads a prepared statement's columns afresh at every run.
    bool keepPreparedStatements = false;
};

// A connection through one of Qt's SQL drivers: SQLite files, MySQL servers, ODBC sources.
class SqlDatabase final : public Database {
public:
    explicit SqlDatabase(SqlDatabaseOptions options);
    ~SqlDatabase() override;

    const SqlDatabaseOptions& options() const { return options_; }

    // Opens the connection. An embedded file is read at once, so that a file in use or damaged
    // fails here rather than at the first statement.
    bool connect();

    bool isOpen() const override;
    void close() override;
    std::unique_ptr<RecordSet> select(const QString& statement, const QVariantList& values = {}) override;
    bool execute(const QString& statement, const QVariantList& values = {}) override;
    QStringList tables() override;
    QStringList columns(const QString& table) override;
    bool transaction() override;
    bool writeTransaction() override;
    bool commit() override;
    bool rollback() override;
    int rowsAffected() const override { return rowsAffected_; }
    bool endUse() override;
    bool stillThere() override;
    QString quoteIdentifier(const QString& name) const override;

private:
    // The statement run on a query of its own (a kept prepared one when there is one); nothing when the
    // back end refused it.
    std::optional<QSqlQuery> run(const QString& statement, const QVariantList& values);
    // The text that says what failed.
    static QString failureText(const QSqlError& error);
    // The failure of one of the connection's own operations (open, transactions), or of a statement.
    bool fail(const QSqlError& error);
    bool fail(const QSqlQuery& query);
    bool fail(const QSqlError& error, const QVariant& handle, OdbcHandle kind);
    bool failNotOpen();
    // A write transaction's longer wait for an embedded file that another connection holds, or
    // back to the statements' own.
    void waitLong(bool longer);

    SqlDatabaseOptions options_;
    std::shared_ptr<SqlConnectionLink> link_;
    bool inTransaction_ = false;
    bool waitingLong_ = false;
    // The connection went away once: it does not come back.
    bool lost_ = false;
    int rowsAffected_ = -1;
};

// The URI under which SQLite opens the file: read-write, and created only when asked.
QString sqliteUri(const QString& file, bool create);

}  // namespace ambrel::platform

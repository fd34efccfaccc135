#pragma once

#include "platform/RecordSet.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace ambrel::platform {

// The back end a connection speaks to, numbered as the connection file keeps it.
enum class DatabaseBackend : int {
    Embedded = 0,  // SQLite files
    MySql = 1,
    Odbc = 2,
    Server = 3,  // the database server, over its own socket
};

// What a failure means to the operation that met it.
struct DatabaseErrorKind {
    // Someone else holds the file or the rows, or the back end gave up waiting for them (a lock
    // wait that ran out, a deadlock it broke): trying again may succeed.
    bool busy = false;
    // A row refused because its key is taken.
    bool duplicateKey = false;
    // The connection went away in the middle of the operation.
    bool connectionLost = false;
    bool operator==(const DatabaseErrorKind&) const = default;
};

// A connection to one database. Statements bind their values: each value of `values` goes to
// the next "?" of the statement and never becomes statement text. The outcome of the last
// operation stays readable (error(), errorMessage(), errorCode()) until the next one, because
// callers look at it after the fact.
class Database {
public:
    explicit Database(DatabaseBackend backend) : backend_(backend) {}
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    DatabaseBackend backend() const { return backend_; }

    virtual bool isOpen() const = 0;
    // Record sets still open on the connection end with it.
    virtual void close() = 0;

    // The rows of a query, positioned on the first; nullptr when the back end refused it.
    virtual std::unique_ptr<RecordSet> select(const QString& statement, const QVariantList& values = {}) = 0;
    // False when the back end refused the statement.
    virtual bool execute(const QString& statement, const QVariantList& values = {}) = 0;

    // The database's tables (those that keep rows of their own: not an embedded database's virtual
    // tables, such as a full-text index, nor the tables they keep their data in), and a table's
    // columns in their order.
    virtual QStringList tables() = 0;
    virtual QStringList columns(const QString& table) = 0;

    virtual bool transaction() = 0;
    // A transaction that holds the database for writing from its begin, so that no other connection
    // changes what it reads before it commits (the embedded files' "begin immediate"); an ordinary
    // one where the back end's locking reads hold the rows read, or it has nothing of the kind.
    virtual bool writeTransaction() { return transaction(); }
    virtual bool commit() = 0;
    virtual bool rollback() = 0;

    // The rows that the last statement changed; -1 when the back end does not tell.
    virtual int rowsAffected() const { return -1; }
    // Ends the record sets still open on the connection and rolls back a transaction still open, so
    // that the connection can serve again as if it were new; false when it cannot.
    virtual bool endUse() { return isOpen(); }
    // Whether a connection kept open still reaches its database (a server restarted meanwhile ends
    // every connection it had).
    virtual bool stillThere() { return isOpen(); }

    // A name that must be pasted into a statement (a database to create), in the back end's
    // identifier quotes with every quote inside doubled, so that it names exactly one object.
    virtual QString quoteIdentifier(const QString& name) const;

    bool error() const { return error_; }
    const QString& errorMessage() const { return errorMessage_; }
    // The back end's own error number; 0 when it gave none.
    int errorCode() const { return errorCode_; }
    // The back end answered that someone else holds the file or the rows (busy, locked), or that it
    // gave up waiting for them (a lock wait that ran out, a deadlock): trying again may succeed.
    bool errorIsBusy() const { return errorIsBusy_; }
    // The connection went away in the middle of the operation: whether the server carried it out
    // (a commit applied before its answer was lost) is not known.
    bool errorIsConnectionLost() const { return errorIsConnectionLost_; }
    // The back end refused a row because its key is taken, as its error code says.
    bool errorIsDuplicateKey() const { return errorIsDuplicateKey_; }
    // Failures since the connection was made: error() tells only of the last operation.
    int failureCount() const { return failureCount_; }

protected:
    using ErrorKind = DatabaseErrorKind;
    void clearError();
    void setError(QString message, int code, ErrorKind kind);
    void setError(QString message, int code) { setError(std::move(message), code, ErrorKind{}); }

private:
    DatabaseBackend backend_;
    bool error_ = false;
    QString errorMessage_;
    int errorCode_ = 0;
    bool errorIsBusy_ = false;
    bool errorIsDuplicateKey_ = false;
    bool errorIsConnectionLost_ = false;
    int failureCount_ = 0;
};

// Quotes a name between `open` and `close`, doubling every `close` inside it.
QString quoteName(const QString& name, QChar open, QChar close);

}  // namespace ambrel::platform

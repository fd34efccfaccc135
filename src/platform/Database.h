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

    // The database's tables, and a table's columns in their order.
    virtual QStringList tables() = 0;
    virtual QStringList columns(const QString& table) = 0;

    virtual bool transaction() = 0;
    virtual bool commit() = 0;
    virtual bool rollback() = 0;

    // A name that must be pasted into a statement (a database to create), in the back end's
    // identifier quotes with every quote inside doubled, so that it names exactly one object.
    virtual QString quoteIdentifier(const QString& name) const;

    bool error() const { return error_; }
    const QString& errorMessage() const { return errorMessage_; }
    // The back end's own error number; 0 when it gave none.
    int errorCode() const { return errorCode_; }
    // The back end answered that someone else holds the file or the rows (busy, locked).
    bool errorIsBusy() const { return errorIsBusy_; }

protected:
    void clearError();
    void setError(QString message, int code, bool busy = false);

private:
    DatabaseBackend backend_;
    bool error_ = false;
    QString errorMessage_;
    int errorCode_ = 0;
    bool errorIsBusy_ = false;
};

// Quotes a name between `open` and `close`, doubling every `close` inside it.
QString quoteName(const QString& name, QChar open, QChar close);

}  // namespace ambrel::platform

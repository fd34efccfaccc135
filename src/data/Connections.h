#pragma once

#include "platform/Database.h"
#include "platform/Result.h"

#include <QString>

#include <memory>
#include <utility>

namespace ambrel::datastore {

// The one shared ODBC connection; every database name leads to it on the ODBC back end. Set by
// databaseutils::openODBCdb; closed when the program quits.
inline std::shared_ptr<platform::Database> dbg1;

}  // namespace ambrel::datastore

// Turning a database name into a connection on the configured back end (datastore::server; a
// number of no back end gives none), and back. How each back end is reached is its dialect row's
// (SqlDialect.h).
namespace ambrel::databaseutils {

// A connection, or why there is none: the messages that the operator reads (none for a database
// that is merely missing where the set-up goes on to make it).
using Connection = platform::Result<std::shared_ptr<platform::Database>>;

// Attempts at opening an embedded file before giving up, and event-pump runs between two.
inline constexpr int kEmbeddedOpenAttempts = 11;
inline constexpr int kPumpsBetweenAttempts = 11;

// How long the statements of an open wait for an embedded file that another connection holds.
enum class Wait {
    // A few seconds: another desk's commit holds the file for moments, longer on a loaded machine,
    // and an operator's own operation waits for it rather than fail.
    Bounded,
    // Moments: work that can as well be done later (the substring index's steps), on the window's
    // thread, gives way to another program that holds the file (a second copy, a backup, a shell)
    // and is tried again, rather than freeze the window meanwhile.
    Brief,
};

// The embedded database file of a name: the data location, the name and ".amb" run together
// (no separator is added); a relative result is taken in the application folder.
QString embeddedPath(const QString& name);

// The connection of a database name on the configured back end. A refused server or ODBC open
// carries the opener's words and, outside start-up, the back end's own line; an embedded file that
// cannot be opened ends the program. Embedded and MySQL connections come from the ones given back a
// moment ago when there is one (ConnectionPool.h); each behaves as a new connection all the same.
// A brief wait (Wait::Brief) is the embedded back end's alone; its connections are kept apart.
Connection dbopen(const QString& name, Wait wait = Wait::Bounded);
// Gives a connection back: an embedded or MySQL connection is closed to its caller and kept open for
// the next open of its database; the shared ODBC connection and database server handles stay.
// Only OpenDatabase calls it, so that no road out of an operation misses the give-back.
void dbclose(const std::shared_ptr<platform::Database>& db);

// Whether a database is there: its file, or elsewhere an open that succeeds; a failed open's
// messages come with the answer.
struct Presence {
    bool exists = false;
    platform::Status notes = platform::Status::success();
    explicit operator bool() const { return exists; }
};
Presence dbdatabaseexists(const QString& name);
// Makes a missing database: a new file, or "create database" on the server. The caller checks
// with dbdatabaseexists afterwards; what failed on the way is returned.
platform::Status createnewdb(const QString& name);

// The embedded open, with its attempts; a missing, held or damaged file is a refusal with its cause.
Connection openrealdb(const QString& name);
// A new embedded database file, open; the failure is "Database <name> not created".
Connection newrealdb(const QString& name);
// A MySQL connection; host may carry a port ("db.example.org:3307"). An empty database name logs
// on to the server alone. A database that does not exist yet fails without a message.
Connection openMYSQLDatabase(const QString& host, const QString& databaseName, const QString& userName,
                             const QString& password);
// Connects the shared ODBC connection anew to the data source datastore::host4; a source that
// cannot be reached leaves the shared connection as it was.
platform::Status openODBCdb();
// A connection to the data source `host` that must hold an items table; the other values are not used.
Connection openodbcdatabaseI(const QString& host, const QString& databaseName, const QString& userName,
                             const QString& password);
// A handle of the database server client (see ServerClient.h).
Connection openAMServDatabase(const QString& host, const QString& databaseName, const QString& userName,
                              const QString& password);

// Forgets the shared ODBC connection, the kept connections, the server socket and a plugged-in server
// client, and stops what asked to be stopped with them (tests).
void resetConnections();
// Work that opens connections of its own between events (the substring indexes' steps) asks so once:
// resetConnections stops it first.
void stopWithConnections(void (*stop)());

// A database opened for one operation and given back when the operation leaves, by any road: a quit
// is an exception, so a hand-written open and close would leak the connection. Every open goes
// through here; a holder can be handed on (a print job keeps its connection for the whole run).
class OpenDatabase {
public:
    // Nothing held yet, for a holder that is filled later.
    OpenDatabase() = default;
    explicit OpenDatabase(const QString& name, Wait wait = Wait::Bounded) : db_(dbopen(name, wait)) {}
    // A connection opened some other way (a new file, a server log-on, an opener that already told
    // the operator of a refusal), or the refusal itself.
    explicit OpenDatabase(Connection opened) : db_(std::move(opened)) {}
    ~OpenDatabase() { close(); }
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;
    OpenDatabase(OpenDatabase&& other) noexcept : db_(std::exchange(other.db_, Connection())) {}
    OpenDatabase& operator=(OpenDatabase&& other) noexcept {
        if (this != &other) {
            close();
            db_ = std::exchange(other.db_, Connection());
        }
        return *this;
    }

    explicit operator bool() const { return db_.ok(); }
    platform::Database& operator*() const { return *db_; }
    platform::Database* operator->() const { return db_.get(); }
    platform::Database* get() const { return db_.get(); }
    // For a callee that keeps a share of the connection while the holder lives.
    const std::shared_ptr<platform::Database>& shared() const { return db_.value(); }
    // Why the database could not be opened.
    const platform::Status& status() const { return db_.status(); }
    // Gives the connection back now; the holder holds nothing afterwards.
    void close() {
        if (db_) dbclose(db_.value());
        db_.reset();
    }
    friend bool operator==(const OpenDatabase& held, std::nullptr_t) { return !held; }
    friend bool operator==(const OpenDatabase& held, const std::shared_ptr<platform::Database>& db) {
        return held.db_ == db;
    }

private:
    Connection db_;
};

}  // namespace ambrel::databaseutils

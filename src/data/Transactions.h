#pragma once

#include "data/Connections.h"
#include "data/Gateway.h"
#include "platform/RecordSet.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace ambrel::datastore {

// The statements of one operation that spans databases (a booking: the log and the items), in one
// transaction on each database. Statements stop at the first failure, whose cause is kept; nothing
// is shown meanwhile, so that no message box lets other handlers run while the rows are held.
// Whatever is not committed is rolled back when the object ends, and every connection is given
// back.
class Transactions {
public:
    enum class Committed {
        All,
        None,     // nothing is written
        Part,     // the first database is committed and a later one is not
        Unknown,  // the connection went away before a commit was answered: it may have been applied
    };

    Transactions() = default;
    ~Transactions();
    Transactions(const Transactions&) = delete;
    Transactions& operator=(const Transactions&) = delete;

    // Opens each named database, then begins a write transaction on each connection
    // (platform::Database::writeTransaction), in the order of the names; names that lead to one
    // connection (the ODBC data source) share its transaction. A failure when a database could
    // not be opened (the open's own words; cause() stays empty) or a transaction not begun (cause()).
    platform::Status begin(const QStringList& databases);
    // Begins an ordinary transaction (platform::Database::transaction) on a connection that the
    // caller holds open and keeps (its statements name it `name`); it is not closed here.
    platform::Status begin(const QString& name, platform::Database& held);

    // Nothing after a failure, and a select that the back end refuses is the failure.
    databaseutils::Rows select(const QString& database, const QString& statement, const QVariantList& values = {});
    bool execute(const QString& database, const QString& statement, const QVariantList& values = {});
    // A select of rows that the operation goes on to change: no other writer gets in between.
    databaseutils::Rows selectForUpdate(const QString& database, const QString& statement,
                                        const QVariantList& values = {});

    // One transaction covers every database (they share one connection): nothing can stand
    // between their commits.
    bool single() const;
    // The database is one of those begun.
    bool holds(const QString& database) const;

    bool failed() const { return failed_; }
    // The back end's words for the failure.
    const QString& cause() const { return cause_; }
    // Fails the operation on the caller's own grounds: nothing more runs, nothing is committed.
    void fail(const QString& cause);
    // The failure was another connection's lock that the back end gave up waiting for, or a deadlock
    // it broke by rolling this transaction back: the operation can be tried again from its start.
    bool lostToAnotherConnection() const { return lostToAnother_; }
    void markLostToAnotherConnection() { lostToAnother_ = failed_; }
    // The statement that failed was refused because its key is taken.
    bool failedOnDuplicateKey() const { return duplicateKey_; }

    // What a failure leaves, for the operator: `nothing` where the back end rolls the statements
    // back; where it has no transactions (the database server), those that ran before the failure
    // stay, and the operator is told so.
    static QString leftBehind(const QString& nothing);

    // Commits in the order the databases were named; a failed commit rolls the later ones back.
    Committed commit();
    void rollback();

    // Runs after the first of several commits: tests stand a crash between the databases in there.
    static void setBetweenCommitsHook(std::function<void()> hook);

    // Runs an attempt of an operation (true when it lost to another connection's lock,
    // lostToAnotherConnection(), and so wrote nothing) again from its start, a few times, while its
    // first try began less than four seconds ago. A deadlock is told at once and tried again; a lock
    // wait that ran out (5 seconds) is not waited out twice, so that the operator hears of it within
    // ten seconds. False when every try lost: lockedOut() is the operation's answer then.
    static bool retriedWhileLocked(const std::function<bool()>& attemptLost);
    // The refusal of an operation that lost to other desks' locks at every try.
    static platform::Status lockedOut();

private:
    struct Open {
        QString name;
        std::shared_ptr<platform::Database> db;
        bool ownsTransaction = false;      // the first name on a shared connection
        databaseutils::OpenDatabase held;  // opened for this name; empty where an earlier name's serves
    };
    platform::Database* connection(const QString& database);
    void closeAll();
    // Fails with the cause, and what kind of failure the connection's error was.
    void failOn(const QString& cause, const platform::Database& db);

    std::vector<Open> open_;
    bool active_ = false;
    bool failed_ = false;
    bool lostToAnother_ = false;
    bool duplicateKey_ = false;
    QString cause_;
};

}  // namespace ambrel::datastore

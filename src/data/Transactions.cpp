/*
 * Holds one operation's statements together across one or more connections, each with its own
 * transaction. A begin() fills open_, whose entries pair a database name with a connection and say
 * which entry answers for the transaction; the statements look their connection up there. The
 * first back-end error or fail() sets failed_, after which select() and execute() return without
 * reaching the database. commit() then settles the entries in the order of open_, and whatever is
 * still owned is rolled back, at the latest by the destructor.
 */
#include "data/Transactions.h"

#include "core/Datastore.h"
#include "data/Gateway.h"
#include "data/SqlDialect.h"
#include "platform/Text.h"

#include <QElapsedTimer>

#include <algorithm>
#include <tuple>

namespace ambrel::datastore {

namespace {

// Empty until a hook is set, so commit() tests it before calling it. The hook is shared by all
// Transactions objects.
std::function<void()>& betweenCommits() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void Transactions::setBetweenCommitsHook(std::function<void()> hook) { betweenCommits() = std::move(hook); }

// The clock is read only after a lost try, so a running attempt is not cut short. Lost after 1
// second, the attempt runs again; lost after 5 seconds, the first try is also the last. The
// attempt must start from fresh state at each call, since it is repeated whole.
bool Transactions::retriedWhileLocked(const std::function<bool()>& attemptLost) {
    constexpr int kTries = 3;
    constexpr qint64 kStartedWithinMilliseconds = 4000;
    QElapsedTimer since;
    since.start();
    for (int tries = 1;; ++tries) {
        if (!attemptLost()) return true;
        if (tries >= kTries || since.elapsed() >= kStartedWithinMilliseconds) return false;
    }
}

platform::Status Transactions::lockedOut() {
    return platform::Status::failure(platform::Code::Refused,
                                     QStringLiteral("Another desk is booking this item; try again"));
}

// The rollback comes first because it walks open_, which closeAll() empties. After a full commit
// no entry owns a transaction and only the closing is left.
Transactions::~Transactions() {
    rollback();
    closeAll();
}

platform::Status Transactions::begin(const QStringList& databases) {
    // Every database is opened before any transaction begins: an embedded open that waits for a
    // busy file runs the event pump, which must not happen while rows are held.
    for (const QString& name : databases) {
        // Two roles may be given one database name; they share its connection.
        std::shared_ptr<platform::Database> db;
        for (const Open& other : open_) {
            if (other.name == name) db = other.db;
        }
        databaseutils::OpenDatabase held;
        if (!db) {
            held = databaseutils::OpenDatabase(name);
            if (!held) {
                // The flag is set without fail(), which leaves cause_ empty; the reason travels in
                // the returned status. This call has begun no transaction yet, so closing the
                // connections is enough.
                failed_ = true;
                closeAll();
                return held.status();
            }
            db = held.shared();
        }
        // Connections are compared, not names: where "a" and "b" lead to one connection, "a" owns
        // its transaction and "b" does not. Two owners would begin, and later commit, the same
        // connection twice.
        bool shared = false;
        for (const Open& other : open_) shared = shared || other.db == db;
        open_.push_back({.name = name, .db = std::move(db), .ownsTransaction = !shared, .held = std::move(held)});
    }
    // Begun in the order of the names, whatever order the operation commits in: where the begin
    // takes the database's lock (the embedded files), two operations that name the same databases
    // in another order then never wait for each other's.
    std::vector<Open*> owners;
    // The pointers hold only while open_ does not grow, so they are taken after the last
    // push_back. Sorting them leaves open_ itself in the caller's order, which commit() follows.
    for (Open& open : open_) {
        if (open.ownsTransaction) owners.push_back(&open);
    }
    std::stable_sort(owners.begin(), owners.end(), [](const Open* a, const Open* b) {
        return QString::compare(a->name, b->name, Qt::CaseInsensitive) < 0;
    });
    for (Open* owner : owners) {
        Open& open = *owner;
        if (!open.db->writeTransaction()) {
            // This connection has no transaction to roll back. Those begun before it keep their
            // mark, and rollback() ends them.
            open.ownsTransaction = false;
            failOn(open.db->errorMessage(), *open.db);
            return platform::Status::failure(cause_);
        }
    }
    active_ = true;
    return platform::Status::success();
}

// The caller's connection must stay open until this object has committed or rolled back, because
// the pointer kept here does not prolong its life.
platform::Status Transactions::begin(const QString& name, platform::Database& held) {
    // Shared without an owner: the caller keeps it.
    open_.push_back({.name = name,
                     .db = std::shared_ptr<platform::Database>(std::shared_ptr<platform::Database>(), &held),
                     .ownsTransaction = true});
    if (!held.transaction()) {
        open_.back().ownsTransaction = false;
        failOn(held.errorMessage(), held);
        return platform::Status::failure(cause_);
    }
    active_ = true;
    return platform::Status::success();
}

platform::Database* Transactions::connection(const QString& database) {
    for (const Open& open : open_) {
        if (platform::sameText(open.name, database)) return open.db.get();
    }
    return nullptr;
}

databaseutils::Rows Transactions::select(const QString& database, const QString& statement,
                                         const QVariantList& values) {
    platform::Database* db = connection(database);
    if (failed_ || db == nullptr) return platform::Status::failure(cause_);
    auto records = databaseutils::datasqlselect(*db, statement, values);
    if (!records) failOn(records.reason(), *db);
    return records;
}

databaseutils::Rows Transactions::selectForUpdate(const QString& database, const QString& statement,
                                                  const QVariantList& values) {
    // The connection is looked up before the statement is built, because the locking form depends
    // on its back end. Whether an earlier failure bars the statement is left to select().
    platform::Database* db = connection(database);
    if (db == nullptr) return platform::Status::failure(cause_);
    return select(database,
                  databaseutils::SqlDialect::of(db->backend(), databaseutils::servertype).lockedSelect(statement),
                  values);
}

// Ask between begin() and commit(): commit() and rollback() clear the ownership that is counted
// here, and the answer is then true whatever was begun.
bool Transactions::single() const {
    int owners = 0;
    for (const Open& open : open_) owners += open.ownsTransaction ? 1 : 0;
    return owners <= 1;
}

bool Transactions::holds(const QString& database) const {
    return std::any_of(open_.cbegin(), open_.cend(),
                       [&](const Open& open) { return platform::sameText(open.name, database); });
}

bool Transactions::execute(const QString& database, const QString& statement, const QVariantList& values) {
    platform::Database* db = connection(database);
    if (failed_ || db == nullptr) return false;
    const platform::Status status = databaseutils::datasqlexecute(*db, statement, values);
    if (!status) failOn(status.reason(), *db);
    return status.ok();
}

QString Transactions::leftBehind(const QString& nothing) {
    if (datastore::server != platform::DatabaseBackend::Server) return nothing;
    return QStringLiteral("It may have been partly written.");
}

// The lock and duplicate-key marks stay as they are, so a refusal on the caller's own grounds does
// not pass for a lost lock that is worth another try.
void Transactions::fail(const QString& cause) {
    if (failed_) return;
    failed_ = true;
    cause_ = cause;
}

void Transactions::failOn(const QString& cause, const platform::Database& db) {
    // Only the first failure counts: what follows it is its consequence.
    if (failed_) return;
    fail(cause);
    lostToAnother_ = db.errorIsBusy();
    duplicateKey_ = db.errorIsDuplicateKey();
}

// With two owners, a refusal at the first gives None and at the second Part. A lost connection
// gives Unknown at either, since its own commit may have been applied.
Transactions::Committed Transactions::commit() {
    if (!active_) return Committed::None;
    if (failed_) {
        rollback();
        return Committed::None;
    }
    int committed = 0;
    for (Open& open : open_) {
        if (!open.ownsTransaction) continue;
        if (committed > 0 && betweenCommits()) betweenCommits()();
        if (!open.db->commit()) {
            // Asked before rollback() runs, while the error is still that of the commit.
            const bool unanswered = open.db->errorIsConnectionLost();
            failOn(open.db->errorMessage(), *open.db);
            // A connection that went away has no transaction left to roll back.
            if (unanswered) open.ownsTransaction = false;
            rollback();
            if (unanswered) return Committed::Unknown;
            return committed > 0 ? Committed::Part : Committed::None;
        }
        // Cleared at once, so that the rollback after a later failure passes over a transaction
        // that is already committed.
        open.ownsTransaction = false;
        ++committed;
    }
    active_ = false;
    return Committed::All;
}

// Can be called repeatedly, as each entry gives up its ownership. failed_ and cause_ are kept, so
// a failed operation still refuses statements and can still tell why.
void Transactions::rollback() {
    for (Open& open : open_) {
        if (!open.ownsTransaction) continue;
        std::ignore = open.db->rollback();
        open.ownsTransaction = false;
    }
    active_ = false;
}

void Transactions::closeAll() {
    for (Open& open : open_) open.held.close();
    open_.clear();
}

}  // namespace ambrel::datastore

/*
 * Keeps connections open between uses in a thread-local pool and hands them out wrapped, so that
 * giving one back detaches the wrapper while the connection lives on. An open first tries
 * lendKeptConnection; on nullptr the caller connects and passes the result to lendNewConnection,
 * and giveBack later keeps or closes it. A shared atomic generation links the pools: raising it
 * makes a thread close its own kept connections when it next lends or keeps. Expiry is checked at
 * every lend and, where an event loop runs, by a timer.
 */
#include "data/ConnectionPool.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace ambrel::databaseutils {

namespace {

using Clock = std::chrono::steady_clock;

const QString kNotOpen = QStringLiteral("The database is not open");

// Raised by every drop: a thread closes what it keeps once it sees a newer generation, and a
// connection lent before a drop is not kept when it comes back.
std::atomic<quint64> dropGeneration{0};

std::chrono::milliseconds idleLifeForTests{0};

Clock::duration idleLife() {
    if (idleLifeForTests.count() > 0) return idleLifeForTests;
    return kIdleConnectionLife;
}

thread_local quint64 madeConnections = 0;

struct Kept {
    ConnectionTarget target;
    std::shared_ptr<platform::Database> connection;
    Clock::time_point since;
};

void closeQuietly(const std::shared_ptr<platform::Database>& connection) {
    if (connection) connection->close();
}

// The connections one thread keeps. Qt's connections serve only the thread that made them.
class Pool {
public:
    Pool() { watchApplicationEnd(); }
    ~Pool() { closeAll(); }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    std::shared_ptr<platform::Database> lend(const ConnectionTarget& target) {
        catchUp();
        const Clock::time_point now = Clock::now();
        std::shared_ptr<platform::Database> found;
        // The predicate also acts: it closes stale entries and moves the first match out, and it
        // goes on after the match so that the remaining stale ones are closed too. Other settings
        // make an entry stale whatever its key; a changed stamp counts only under the same key.
        std::erase_if(kept_, [&](Kept& entry) {
            const bool stale = entry.target.settings != target.settings || now - entry.since >= idleLife() ||
                               (entry.target.key == target.key && entry.target.stamp != target.stamp);
            if (stale) {
                closeQuietly(entry.connection);
                return true;
            }
            if (!found && entry.target.key == target.key) {
                found = std::move(entry.connection);
                return true;
            }
            return false;
        });
        return found;
    }

    void keep(ConnectionTarget target, std::shared_ptr<platform::Database> connection) {
        catchUp();
        const auto sameKey = std::count_if(kept_.begin(), kept_.end(),
                                           [&](const Kept& entry) { return entry.target.key == target.key; });
        if (sameKey >= kIdleConnectionsPerDatabase) {
            closeQuietly(connection);
            return;
        }
        kept_.push_back({std::move(target), std::move(connection), Clock::now()});
        scheduleExpiry();
    }

    void closeAll() {
        // The list is emptied before anything is closed, so code reached from a close finds no
        // half-closed entries.
        auto all = std::move(kept_);
        kept_.clear();
        for (Kept& entry : all) closeQuietly(entry.connection);
        if (timer_) timer_->stop();
    }

    int count() const { return static_cast<int>(kept_.size()); }

    // The thread's last chance: the connection drivers go when the application object does.
    void release() {
        closeAll();
        timer_.reset();
    }

private:
    // Runs before each lend and keep, in the pool's own thread, so a drop raised elsewhere takes
    // effect here without one thread closing another's connections. However many drops were
    // missed, one closeAll covers them.
    void catchUp() {
        const quint64 generation = dropGeneration.load();
        if (generation == generation_) return;
        generation_ = generation;
        closeAll();
    }

    void closeExpired() {
        const Clock::time_point now = Clock::now();
        std::erase_if(kept_, [&](Kept& entry) {
            if (now - entry.since < idleLife()) return false;
            closeQuietly(entry.connection);
            return true;
        });
        scheduleExpiry();
    }

    // Closes what expires while the thread runs its event loop; a thread without one closes expired
    // connections at its next open instead.
    void scheduleExpiry() {
        if (kept_.empty() || QAbstractEventDispatcher::instance() == nullptr) return;
        if (!timer_) {
            timer_ = std::make_unique<QTimer>();
            timer_->setSingleShot(true);
            QObject::connect(timer_.get(), &QTimer::timeout, [this] { closeExpired(); });
        }
        const auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                             [](const Kept& a, const Kept& b) { return a.since < b.since; });
        // An entry kept 12 seconds ago with a 30-second life gives 18 seconds. One already past
        // its life would give a negative interval, so that is raised to 0 and the timer fires as
        // soon as the event loop runs.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(oldest->since + idleLife() - Clock::now());
        timer_->start(std::max(left, std::chrono::milliseconds(0)));
    }

    static void watchApplicationEnd();

    std::vector<Kept> kept_;
    quint64 generation_ = dropGeneration.load();
    std::unique_ptr<QTimer> timer_;
};

thread_local Pool pool;

void releaseApplicationThreadPool() { pool.release(); }

// Registers only from the application object's own thread, whose pool would otherwise outlive the
// connection drivers; the pools of other threads close in their destructor when the thread ends.
void Pool::watchApplicationEnd() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) return;
    static std::once_flag watched;
    std::call_once(watched, [application] {
        // The event loop ends (the program quits), and the application object goes.
        QObject::connect(application, &QCoreApplication::aboutToQuit, [] { dropKeptConnections(); });
        qAddPostRoutine(&releaseApplicationThreadPool);
    });
}

}  // namespace

// Needs a non-null connection. The base reads the back end before the move, and the failure count
// comes from kept_ because the parameter is empty by then; kept_ must therefore stay declared
// before failuresAtLending_.
LentConnection::LentConnection(std::shared_ptr<platform::Database> kept, ConnectionTarget target)
    : Database(kept->backend()),
      kept_(std::move(kept)),
      target_(std::move(target)),
      failuresAtLending_(kept_->failureCount()),
      generation_(dropGeneration.load()) {}

// Runs one operation on the kept connection and copies the error state it leaves, so the caller
// reads errors from the wrapper as from a connection of its own. Once closed or taken back, it
// sets kNotOpen and returns an empty result: false, nullptr or an empty list.
template <class F>
auto LentConnection::forward(F&& operation) {
    using Outcome = decltype(operation(*kept_));
    if (!kept_) {
        setError(kNotOpen, 0);
        return Outcome{};
    }
    Outcome outcome = operation(*kept_);
    mirrorError();
    return outcome;
}

void LentConnection::mirrorError() {
    if (!kept_->error()) {
        clearError();
        return;
    }
    setError(kept_->errorMessage(), kept_->errorCode(),
             {.busy = kept_->errorIsBusy(),
              .duplicateKey = kept_->errorIsDuplicateKey(),
              .connectionLost = kept_->errorIsConnectionLost()});
}

bool LentConnection::isOpen() const { return kept_ && kept_->isOpen(); }

void LentConnection::close() {
    // Closed by its user rather than given back: nothing of it is kept.
    closeQuietly(kept_);
    kept_.reset();
}

std::unique_ptr<platform::RecordSet> LentConnection::select(const QString& statement, const QVariantList& values) {
    return forward([&](platform::Database& db) { return db.select(statement, values); });
}

bool LentConnection::execute(const QString& statement, const QVariantList& values) {
    return forward([&](platform::Database& db) { return db.execute(statement, values); });
}

QStringList LentConnection::tables() {
    return forward([](platform::Database& db) { return db.tables(); });
}

QStringList LentConnection::columns(const QString& table) {
    return forward([&](platform::Database& db) { return db.columns(table); });
}

bool LentConnection::transaction() {
    return forward([](platform::Database& db) { return db.transaction(); });
}

bool LentConnection::writeTransaction() {
    return forward([](platform::Database& db) { return db.writeTransaction(); });
}

bool LentConnection::commit() {
    return forward([](platform::Database& db) { return db.commit(); });
}

bool LentConnection::rollback() {
    return forward([](platform::Database& db) { return db.rollback(); });
}

int LentConnection::rowsAffected() const { return kept_ ? kept_->rowsAffected() : -1; }

QString LentConnection::quoteIdentifier(const QString& name) const {
    return kept_ ? kept_->quoteIdentifier(name) : Database::quoteIdentifier(name);
}

// Leaves kept_ null, so a caller still holding the wrapper gets the not-open error from then on.
std::shared_ptr<platform::Database> LentConnection::takeBack() { return std::exchange(kept_, nullptr); }

// Compares counts, not the current error, which a later successful statement may have cleared.
// Answers false once kept_ is gone.
bool LentConnection::failedWhileLent() const { return kept_ && kept_->failureCount() != failuresAtLending_; }

std::shared_ptr<platform::Database> lendKeptConnection(const ConnectionTarget& target) {
    std::shared_ptr<platform::Database> kept = pool.lend(target);
    // One that no longer reaches its server is closed, and the next one tried.
    while (kept && !kept->stillThere()) {
        closeQuietly(kept);
        // Each lend takes its match out of the pool, so the loop ends at the latest when none is
        // left for the key.
        kept = pool.lend(target);
    }
    if (!kept) return nullptr;
    return std::make_shared<LentConnection>(std::move(kept), target);
}

std::shared_ptr<platform::Database> lendNewConnection(std::shared_ptr<platform::Database> connection,
                                                      ConnectionTarget target) {
    ++madeConnections;
    return std::make_shared<LentConnection>(std::move(connection), std::move(target));
}

void giveBack(LentConnection& lent, const QString& settings) {
    // Must be worked out before takeBack: afterwards kept_ is null and failedWhileLent answers
    // false whatever happened.
    const bool fit =
        !lent.failedWhileLent() && lent.generation() == dropGeneration.load() && lent.target().settings == settings;
    std::shared_ptr<platform::Database> connection = lent.takeBack();
    if (!connection) return;
    if (fit && connection->endUse()) {
        // The target still carries the stamp from the time of lending, so if the file was replaced
        // meanwhile, the next lend sees a different stamp and closes this connection.
        pool.keep(lent.target(), std::move(connection));
    } else {
        closeQuietly(connection);
    }
}

void dropKeptConnections() {
    // Raised before closing, so that a connection lent earlier, in this thread or another, fails
    // the comparison in giveBack and is closed there.
    ++dropGeneration;
    pool.closeAll();
}

// Counts without catching up, so after a drop in another thread the old entries are still included
// until this thread's next lend or keep.
int keptConnectionCount() { return pool.count(); }

quint64 madeConnectionCount() { return madeConnections; }

void setIdleConnectionLifeForTests(std::chrono::milliseconds life) { idleLifeForTests = life; }

}  // namespace ambrel::databaseutils

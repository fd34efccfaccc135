#include "data/upgrade/SubstringIndexUpkeep.h"

#include "data/Connections.h"
#include "data/SqlDialect.h"
#include "data/schema/Schema.h"
#include "data/search/SubstringIndex.h"
#include "data/upgrade/DatabaseUpgrade.h"
#include "data/upgrade/Setup.h"
#include "platform/Application.h"
#include "platform/Dates.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace ambrel::databaseutils {

namespace {

using std::chrono::milliseconds;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

// What a step aims to take: short beside what an operator notices, long enough that the index's own
// work per transaction does not outweigh the rows.
constexpr milliseconds kStepTime = 40ms;
constexpr qint64 kFirstStepRows = 1000;
constexpr qint64 kFewestRows = 50;
constexpr qint64 kMostRows = 5000;
// Another connection held the file beyond a step's brief wait (another desk's commit, a second copy
// of the program, a backup, a shell): tried again after a pause that grows while it holds it, so that
// a file held for minutes costs the window next to nothing. A step that failed otherwise is tried
// again after the first pause, and given up after so many failures in a row (the next start or a
// search that meets many rows outside the index goes on).
constexpr milliseconds kBusyPause = 250ms;
constexpr milliseconds kLongestBusyPause = 4000ms;
constexpr int kTriesWhileFailing = 20;

struct Job {
    QString database;
    QString table;
    friend bool operator==(const Job&, const Job&) = default;
};

class Upkeep {
public:
    Upkeep() { stopWithConnections(&stopSubstringIndexUpkeep); }
    void keep(Job job) {
        if (!jobs_.contains(job)) jobs_.append(std::move(job));
        schedule(0ms);
    }
    void stop() {
        jobs_.clear();
        tries_ = 0;
        busyPause_ = kBusyPause;
        // The databases opened next are others: their steps start from the first step's size again.
        rows_ = kFirstStepRows;
        if (timer_) timer_->stop();
    }
    bool running() const { return !jobs_.isEmpty(); }

    SubstringIndexUpkeepFigures figures;

private:
    void schedule(milliseconds pause) {
        if (!timer_) {
            // The application owns it: it goes with the event loop that runs it.
            QCoreApplication* application = QCoreApplication::instance();
            if (application == nullptr) return;
            timer_ = new QTimer(application);
            timer_->setSingleShot(true);
            QObject::connect(timer_, &QTimer::timeout, [this] { step(); });
        }
        timer_->start(pause);
    }

    void finish() {
        if (!jobs_.isEmpty()) jobs_.removeFirst();
        tries_ = 0;
        busyPause_ = kBusyPause;
        if (!jobs_.isEmpty()) schedule(0ms);
    }

    void tryAgainWhenFree() {
        figures.busyPauses.append(busyPause_);
        schedule(busyPause_);
        busyPause_ = std::min(busyPause_ * 2, kLongestBusyPause);
    }

    void failedAgain(const Job& job) {
        if (++tries_ >= kTriesWhileFailing) {
            // Else an index that stays half filled (a server that refuses the steps' statements) is
            // never told: the searches stay right, only slower.
            platform::logFailure(u"Search index of "_s + job.table,
                                 u"its steps failed %1 times in a row and are left until the next start; the "
                                 "searches test the rows outside it meanwhile"_s.arg(kTriesWhileFailing));
            finish();
        } else {
            schedule(kBusyPause);
        }
    }

    void step() {
        if (jobs_.isEmpty()) return;
        const Job job = jobs_.first();
        const SchemaTable* table = schemaTable(job.table);
        const SqlDialect* dialect = SqlDialect::configured();
        // A database that is no longer there (other settings, a file taken away) is left alone.
        if (table == nullptr || dialect == nullptr || !dialect->substringIndexes || !dbdatabaseexists(job.database)) {
            finish();
            return;
        }
        // The window's thread waits for the file only briefly: the step gives way to whoever holds
        // it (an open that finds it held among them) and comes again.
        OpenDatabase db(job.database, Wait::Brief);
        if (!db) {
            tryAgainWhenFree();
            return;
        }
        // A database that a later version of the program made keeps its index its own way; one whose
        // version cannot be read now is tried again, as a step that found the file held or failed.
        const platform::Result<int> version = storedSchemaVersion(*db, schemaPartOf(job.table));
        if (version && *version > kSchemaVersion) {
            db.close();
            finish();
            return;
        }
        if (!version) {
            const bool held = db->errorIsBusy();
            db.close();
            if (held) {
                tryAgainWhenFree();
            } else {
                failedAgain(job);
            }
            return;
        }
        const qint64 rows = rows_;
        const qint64 started = platform::steadyMilliseconds();
        const SubstringIndexStep done = stepSubstringIndex(*db, *table, rows);
        const milliseconds took{std::max<qint64>(0, platform::steadyMilliseconds() - started)};
        db.close();
        if (done == SubstringIndexStep::Busy) {
            tryAgainWhenFree();
            return;
        }
        if (done == SubstringIndexStep::Failed) {
            failedAgain(job);
            return;
        }
        tries_ = 0;
        busyPause_ = kBusyPause;
        ++figures.steps;
        figures.rows += rows;
        figures.longestStep = std::max(figures.longestStep, took);
        // The next step as long as the aim, changing by half or double at most, as the machine's
        // load and the index's own merging make steps of the same rows take longer or shorter.
        const qint64 aimed = rows * kStepTime.count() / std::max<qint64>(took.count(), 1);
        rows_ = std::clamp(std::clamp(aimed, rows / 2, rows * 2), kFewestRows, kMostRows);
        if (done == SubstringIndexStep::Done) {
            finish();
            return;
        }
        // As long a pause as the step: another desk waiting for the file takes it meanwhile.
        schedule(std::max(took, 1ms));
    }

    QList<Job> jobs_;
    QPointer<QTimer> timer_;
    qint64 rows_ = kFirstStepRows;
    int tries_ = 0;
    milliseconds busyPause_ = kBusyPause;
};

Upkeep& upkeep() {
    static Upkeep kept;
    return kept;
}

}  // namespace

void keepSubstringIndexInStep(const QString& database, QStringView tableKey) {
    const SchemaTable* table = schemaTable(tableKey);
    const SqlDialect* dialect = SqlDialect::configured();
    if (table == nullptr || !table->substringIndex || dialect == nullptr || !dialect->substringIndexes) return;
    upkeep().keep({.database = database, .table = table->key});
}

bool substringIndexUpkeepRunning() { return upkeep().running(); }

void stopSubstringIndexUpkeep() { upkeep().stop(); }

SubstringIndexUpkeepFigures substringIndexUpkeepFigures() { return upkeep().figures; }

void resetSubstringIndexUpkeepFigures() { upkeep().figures = {}; }

}  // namespace ambrel::databaseutils

/*
 * Runs a command's step on each dump database, one command at a time. All the backups are made
 * before the first step, and the UpgradeRun object on the stack frees the way for the next command
 * on every return.
 */
#include "data/UpgradeRun.h"

#include "data/DatabaseBackup.h"

namespace ambrel::databaseutils {

namespace {

bool& upgradeRunning() {
    static bool running = false;
    return running;
}

}  // namespace

UpgradeRun::UpgradeRun() : started_(!upgradeRunning()) {
    if (started_) upgradeRunning() = true;
}

UpgradeRun::~UpgradeRun() {
    // A refused run must leave the flag alone, or its end would let a third command in beside the
    // first.
    if (started_) upgradeRunning() = false;
}

std::optional<QList<DatabaseTally>> runUpgradeCommand(const std::function<DatabaseTally(const DumpDatabase&)>& step) {
    const UpgradeRun run;
    if (!run.started()) return std::nullopt;
    const QList<DumpDatabase> databases = dumpDatabases();
    for (const DumpDatabase& database : databases) {
        // Without its copy a database is not touched: the command stops before its first step.
        if (const platform::Status copied = dbbackup(database.name); !copied) {
            DatabaseTally tally{.database = database.name};
            return QList<DatabaseTally>{
                tally.stopped(QStringLiteral("it could not be backed up first: ") + copied.reason())};
        }
    }
    if (!madeExportsFolder()) return std::nullopt;
    QList<DatabaseTally> tallies;
    // A step that stopped does not keep the later databases from their turn.
    for (const DumpDatabase& database : databases) tallies.append(step(database));
    return tallies;
}

}  // namespace ambrel::databaseutils

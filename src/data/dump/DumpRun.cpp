/*
 * Takes the databases through an upgrade command in a fixed order: claim the shared running flag,
 * back up every database, make the folder, then run the step on each and sum up the tallies.
 */
#include "data/dump/DumpRun.h"

#include "data/dump/DatabaseBackup.h"

namespace ambrel::databaseutils {

namespace {

bool& upgradeRunning() {
    static bool running = false;
    return running;
}

}  // namespace

// The flag is read before it is raised, so a second run started meanwhile gets false, and its
// destructor leaves the flag to the first.
DumpRun::DumpRun() : started_(!upgradeRunning()) {
    if (started_) upgradeRunning() = true;
}

DumpRun::~DumpRun() {
    if (started_) upgradeRunning() = false;
}

platform::Status runDumpCommand(const std::function<DatabaseTally(const DumpDatabase&)>& step,
                                QString (*summary)(const QList<DatabaseTally>&)) {
    const DumpRun run;
    if (!run.started()) return platform::Status::failure(platform::Code::Refused, QString());
    const QList<DumpDatabase> databases = dumpDatabases();
    for (const DumpDatabase& database : databases) {
        // Without its copy a database is not touched: the command stops before its first step.
        if (const platform::Status copied = dbbackup(database.name); !copied) {
            DatabaseTally tally{.database = database.name};
            tally.stopped(QStringLiteral("it could not be backed up first: ") + copied.reason());
            // The status is a success carrying messages; that the command stopped is told by the
            // summary.
            return platform::Status::success().note(copied).note(summary({tally}));
        }
    }
    if (const platform::Result<QString> folder = madeExportsFolder(); !folder) return folder.status();
    platform::Status outcome = platform::Status::success();
    QList<DatabaseTally> tallies;
    for (const DumpDatabase& database : databases) {
        // A stopped tally does not end the loop: the databases after it still get their step.
        tallies.append(step(database));
        outcome.note(tallies.last().messages);
    }
    return outcome.note(summary(tallies));
}

}  // namespace ambrel::databaseutils

#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <chrono>

// Brings substring indexes into step (data/search/SubstringIndex.h) between events: one short step at a time,
// each its own transaction on a connection that waits only briefly for the file (Wait::Brief), with
// a pause after each as long as the step took, so that the window stays live and another desk
// waiting for the file gets it within a step; a step that finds the file held by another program
// gives way and comes again later. Nothing waits for it: until an index holds every row, the
// searches test what it lacks. A database that a later version of the program made is left as it
// is (DatabaseUpgrade.h): its index is that version's to keep.
namespace ambrel::databaseutils {

// Goes on bringing the index of the table (its key, "items") in the named database into step,
// after the events waiting now; nothing where the back end keeps no such index or it is in step.
void keepSubstringIndexInStep(const QString& database, QStringView tableKey);
// Whether steps are still to come.
bool substringIndexUpkeepRunning();
// No further step: the databases are closed or given up.
void stopSubstringIndexUpkeep();

struct SubstringIndexUpkeepFigures {
    int steps = 0;
    qint64 rows = 0;  // the rows the steps were given (the last may have found fewer)
    std::chrono::milliseconds longestStep{0};
    // The pauses before trying again a step that found the file held by another, in turn.
    QList<std::chrono::milliseconds> busyPauses;
};
// The steps taken since the program started or the figures were reset. A step is timed by the
// platform's steady clock (platform::steadyMilliseconds), which sizes the next.
SubstringIndexUpkeepFigures substringIndexUpkeepFigures();
void resetSubstringIndexUpkeepFigures();

}  // namespace ambrel::databaseutils

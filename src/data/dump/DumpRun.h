#pragma once

#include "data/dump/DumpFiles.h"
#include "data/dump/DumpReport.h"

#include <QList>

#include <functional>

namespace ambrel::databaseutils {

// Keeps a second upgrade command from starting while one runs (the event loop runs meanwhile).
class DumpRun {
public:
    DumpRun();
    ~DumpRun();
    DumpRun(const DumpRun&) = delete;
    DumpRun& operator=(const DumpRun&) = delete;
    // False when another command was already running: this one must not go on.
    bool started() const { return started_; }

private:
    bool started_;
};

// The frame of both upgrade commands: unless another one runs, back every database of the set
// up, make the folder Exports and take each database in turn through the step; then the summary of
// the tallies. Nothing when another command runs; the folder's failure when it cannot be made. A
// backup that fails stops the command before any step: the tally of that database says why.
platform::Status runDumpCommand(const std::function<DatabaseTally(const DumpDatabase&)>& step,
                                QString (*summary)(const QList<DatabaseTally>&));

}  // namespace ambrel::databaseutils

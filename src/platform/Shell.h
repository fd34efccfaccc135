#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// Running the system's command-line tools (the print system's lpstat, lpoptions, lpr). Arguments
// go to the program one by one: no shell ever reads them, so no text that the operator, a file
// or a peer supplies can change what runs.
namespace ambrel::platform {

struct CommandOptions {
    QStringList environment;  // "NAME=value" entries added to the program's environment
    int timeoutMs = 60000;    // a tool that hangs longer is stopped and reported
};

struct CommandOutput {
    int exitCode = 0;
    QString output;  // what the tool wrote to its standard output (UTF-8, or Latin-1 when not)
    QString errors;  // its standard error
};

// The tool's exit code and output, or the reason it could not be run to its end (not installed,
// crashed, timed out).
Result<CommandOutput> runCommand(const QString& program, const QStringList& arguments,
                                 const CommandOptions& options = {});

// The exit code that stands for a tool that could not be run at all, as a shell reports it.
inline constexpr int kCommandNotRun = 127;

}  // namespace ambrel::platform

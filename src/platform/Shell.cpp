/*
 * Starts one process, blocks the calling thread until it ends or times out, then reads what it
 * wrote. A non-zero exit code is still a success here, so the caller must check it.
 */
#include "platform/Shell.h"

#include "platform/Text.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace ambrel::platform {

Result<CommandOutput> runCommand(const QString& program, const QStringList& arguments, const CommandOptions& options) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : options.environment) {
        const qsizetype equals = entry.indexOf(u'=');
        // Split at the first '=': "A=b=c" sets A to "b=c", replacing an inherited A; entries
        // without a name or '=' are skipped.
        if (equals > 0) environment.insert(entry.left(equals), entry.mid(equals + 1));
    }
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        return Result<CommandOutput>::failure(QStringLiteral("Cannot run ") + program + QStringLiteral(": ") +
                                              process.errorString());
    }
    // A tool that reads standard input gets its end at once rather than waiting for the time-out.
    process.closeWriteChannel();
    if (!process.waitForFinished(options.timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return Result<CommandOutput>::failure(program + QStringLiteral(" did not finish in time"));
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        return Result<CommandOutput>::failure(program + QStringLiteral(" stopped unexpectedly"));
    }
    return CommandOutput{.exitCode = process.exitCode(),
                         .output = textFromFileBytes(process.readAllStandardOutput()),
                         .errors = textFromFileBytes(process.readAllStandardError())};
}

}  // namespace ambrel::platform

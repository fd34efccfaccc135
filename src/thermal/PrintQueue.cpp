/*
 * Runs the CUPS tools as child processes: lpr to hand over a label file, lpstat to learn which
 * queues exist. Both runs share one set of options, and both tell a tool that never ran from one
 * that ended with an error code, with the cause added to a fixed sentence. The text of lpstat is
 * then taken apart by a function of its own, which starts no process.
 */
#include "thermal/PrintQueue.h"

#include "platform/Shell.h"

#include <QRegularExpression>

namespace ambrel::thermal {

namespace {

// The C locale keeps lpstat's words in English; the tests for "No destinations added" and "device
// for " fail on translated text.
const platform::CommandOptions kCupsTool{.environment = {QStringLiteral("LC_ALL=C")}};

QString exitCause(const platform::CommandOutput& run) {
    const QString errors = run.errors.trimmed();
    const QString code = QStringLiteral("Exit code %1").arg(run.exitCode);
    return errors.isEmpty() ? code : code + QStringLiteral(": ") + errors;
}

}  // namespace

platform::Status sendToQueue(const QString& file, const QString& queue) {
    if (queue.isEmpty()) return platform::Status::failure(QStringLiteral("No print queue is chosen for the labels."));
    const QString failed = QStringLiteral("The labels could not be sent to the print queue \"%1\".").arg(queue);
    const auto run = platform::runCommand(QStringLiteral("lpr"),
                                          {QStringLiteral("-l"), QStringLiteral("-P"), queue, file}, kCupsTool);
    if (!run) return platform::Status::failure(platform::withCause(failed, run.reason()));
    if (run->exitCode != 0) return platform::Status::failure(platform::withCause(failed, exitCause(*run)));
    return platform::Status::success();
}

platform::Result<QStringList> printQueues() {
    const QString failed = QStringLiteral("The list of print queues could not be read.");
    const auto run = platform::runCommand(QStringLiteral("lpstat"), {QStringLiteral("-v")}, kCupsTool);
    if (!run) return platform::Result<QStringList>::failure(platform::withCause(failed, run.reason()));
    // A print system without queues is no failure, though lpstat ends with an exit code then.
    if (run->exitCode != 0 && !run->errors.contains(QStringLiteral("No destinations added"))) {
        return platform::Result<QStringList>::failure(platform::withCause(failed, exitCause(*run)));
    }
    return queuesOfListing(run->output);
}

QStringList queuesOfListing(const QString& listing) {
    static const QString kLead = QStringLiteral("device for ");
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList queues;
    for (const QString& line : listing.split(kLineEnd)) {
        if (!line.startsWith(kLead)) continue;
        // The name ends where its device begins (": "), or at the first colon.
        qsizetype end = line.indexOf(QStringLiteral(": "), kLead.size());
        if (end < 0) end = line.indexOf(u':', kLead.size());
        const QString name = line.mid(kLead.size(), end < 0 ? -1 : end - kLead.size());
        if (!name.isEmpty()) queues << name;
    }
    return queues;
}

}  // namespace ambrel::thermal

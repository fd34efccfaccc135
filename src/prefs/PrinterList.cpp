#include "prefs/PrinterList.h"

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "platform/Text.h"

namespace ambrel::init {

namespace {

// The tools' own texts are parsed, so they must not be translated.
const platform::CommandOptions kCupsTool{.environment = {QStringLiteral("LC_ALL=C")}};

// Why a tool that ran did not succeed: what it wrote to its standard error, or its exit code.
QString toolFailure(const QString& tool, const platform::CommandOutput& run) {
    const QString errors = run.errors.trimmed();
    return errors.isEmpty() ? tool + QStringLiteral(" ended with exit code ") + QString::number(run.exitCode) : errors;
}

}  // namespace

QStringList printerqueues(const QString& listing) {
    QStringList lines = platform::splitLines(listing);
    // The text after the last line end is no whole line.
    lines.removeLast();
    QStringList queues;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        queues << (colon < 0 ? line : line.left(colon)).mid(11);
    }
    return queues;
}

platform::Status getprinterlist(PopupList& list) {
    const auto run = platform::runCommand(QStringLiteral("lpstat"), {QStringLiteral("-v")}, kCupsTool);
    if (run.ok()) {
        for (const QString& queue : printerqueues(run->output)) list.addRow(queue);
    }
    if (list.rowCount() > 0) list.setListIndex(0);
    // A print system without queues is no failure, though lpstat ends with an error code then.
    const bool noQueues = run.ok() && run->errors.contains(QStringLiteral("No destinations added"));
    if (run.ok() && (run->exitCode == 0 || noQueues)) return platform::Status::success();
    return platform::Status::failure(
        platform::Code::Unavailable,
        platform::withCause(QStringLiteral("The list of printers could not be read."),
                            run.ok() ? toolFailure(QStringLiteral("lpstat"), *run) : run.reason()));
}

platform::Status SetDefaultPrinter(const QString& name) {
    const auto run = platform::runCommand(QStringLiteral("lpoptions"), {QStringLiteral("-d"), name}, kCupsTool);
    platform::doEvents(10);
    if (!run.ok()) {
        return platform::Status::failure(platform::withCause(
            QStringLiteral("Error code: ") + QString::number(platform::kCommandNotRun), run.reason()));
    }
    if (run->exitCode != 0) {
        return platform::Status::failure(
            platform::withCause(QStringLiteral("Error code: ") + QString::number(run->exitCode), run->errors));
    }
    return platform::Status::success();
}

void SetMenuSelection(PopupList* list, const QString& text) {
    if (list == nullptr) return;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (platform::sameText(list->rowText(row), text)) {
            list->setListIndex(row);
            return;
        }
    }
    list->setListIndex(-1);
}

}  // namespace ambrel::init

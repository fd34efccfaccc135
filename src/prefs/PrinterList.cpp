#include "prefs/PrinterList.h"

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "platform/Shell.h"
#include "platform/Text.h"

namespace ambrel::init {

namespace {

// The tools' own texts are parsed, so they must not be translated.
const platform::CommandOptions kCupsTool{.environment = {QStringLiteral("LC_ALL=C")}};

}  // namespace

QStringList printerqueues(const QString& listing) {
    QStringList lines = platform::splitLines(listing);
    // The piece after the last line end is no whole line.
    lines.removeLast();
    QStringList queues;
    for (const QString& line : lines) {
        const qsizetype colon = line.indexOf(u':');
        queues << (colon < 0 ? line : line.left(colon)).mid(11);
    }
    return queues;
}

void getprinterlist(PopupList& list) {
    const auto run = platform::runCommand(QStringLiteral("lpstat"), {QStringLiteral("-v")}, kCupsTool);
    if (run.ok()) {
        for (const QString& queue : printerqueues(run->output)) list.addRow(queue);
    }
    if (list.rowCount() > 0) list.setListIndex(0);
}

void SetDefaultPrinter(const QString& name) {
    const auto run = platform::runCommand(QStringLiteral("lpoptions"), {QStringLiteral("-d"), name}, kCupsTool);
    const int code = run.ok() ? run->exitCode : platform::kCommandNotRun;
    if (code != 0) platform::responder().message(QStringLiteral("Error code: ") + QString::number(code));
    platform::doEvents(10);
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

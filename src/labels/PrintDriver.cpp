#include "labels/PrintDriver.h"

#include "data/BusyMessage.h"
#include "import/Importstuff.h"
#include "labels/ExportRows.h"
#include "labels/Layout.h"
#include "labels/Renderer.h"
#include "platform/Responder.h"

#include <QFileInfo>

#include <memory>

namespace ambrel::parselabels {

namespace {

// The file of a CSV or tab job, from the save dialog; nothing when the operator cancels or the
// file cannot be made, which is then said.
std::unique_ptr<ExportStream> openExport(OutputMode mode) {
    const bool csv = mode == OutputMode::CsvFile;
    const QString path = platform::responder().saveFile(
        {.suggestedName = csv ? QStringLiteral("Untitled.csv") : QStringLiteral("Untitled.tab"),
         .filter = csv ? QStringLiteral("CSV files (*.csv)") : QStringLiteral("Tab files (*.tab *.txt)")});
    if (path.isEmpty()) return nullptr;
    auto stream = std::make_unique<ExportStream>(path);
    if (const platform::Status opened = stream->open(); !opened) {
        platform::responder().message(QStringLiteral("Cannot write ") + QFileInfo(path).fileName() +
                                      QStringLiteral(": ") + opened.reason());
        return nullptr;
    }
    databaseutils::busyMessage().show(QStringLiteral("Exporting In Progress..."));
    return stream;
}

void closeExport(ExportStream& stream) {
    databaseutils::busyMessage().close();
    if (const platform::Status written = stream.close(); !written) {
        platform::responder().message(QStringLiteral("Cannot write ") + QFileInfo(stream.path()).fileName() +
                                      QStringLiteral(": ") + written.reason());
    }
}

// The chosen layout's file, read; the reason when there is none or it cannot be read.
platform::Result<Layout> readChosenLayout() {
    if (labellayoutname.isEmpty()) return platform::Status::failure(QStringLiteral("You have not chosen a layout"));
    platform::Result<Layout> read = Layout::load(labellayoutname);
    if (!read) {
        return platform::Status::failure(
            platform::withCause(QStringLiteral("The layout could not be read"), read.reason()));
    }
    return read;
}

}  // namespace

platform::Status outputLayoutReady() {
    if (editmode) return platform::Status::success();
    return readChosenLayout().status();
}

void printlabel(const DrawingTarget& target, QString& query, OutputMode mode, int offsetX, int offsetY,
                const QVariantList& values) {
    printlabel(target.painter, query,
               {.mode = mode,
                .offsetX = offsetX,
                .offsetY = offsetY,
                .firstPage = target.firstPage,
                .lastPage = target.lastPage,
                .newPage = target.newPage,
                .printHeight = target.printHeight,
                .onscreen = target.onscreen,
                .values = values});
}

void printlabel(QPainter* painter, QString& query, JobSettings settings) {
    if (indraw) return;
    // Every way out of a job, the program's quit from inside the database layer included, ends it.
    struct Running {
        Running() { indraw = true; }
        ~Running() { indraw = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running;

    settings.editMode = editmode;
    settings.list = templist;
    settings.firstRecord = importstuff::currentstartrecord;
    settings.recordLimit = importstuff::grecordlimit;
    settings.query = query;

    // The preview of no layout is an empty canvas; an output of none would be an empty page, list
    // or file that looked like a result.
    Layout loaded;
    if (!editmode) {
        platform::Result<Layout> read = readChosenLayout();
        if (!read && settings.mode != OutputMode::Screen) {
            platform::tell(read.status());
            return;
        }
        if (read) loaded = std::move(*read);
    }
    std::unique_ptr<ExportStream> stream;
    if (settings.mode == OutputMode::CsvFile || settings.mode == OutputMode::TabFile) {
        stream = openExport(settings.mode);
        if (!stream) return;
        settings.stream = stream.get();
    }
    const Layout& layout = editmode ? savetemplate : loaded;
    PrintJob job(std::move(settings));
    if (painter != nullptr) {
        render(layout, job, *painter);
    } else {
        render(layout, job);
    }
    query = job.settings.query;
    if (stream) closeExport(*stream);
}

}  // namespace ambrel::parselabels

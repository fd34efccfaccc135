#include "labels/PrintDriver.h"

#include "data/BusyMessage.h"
#include "import/Importstuff.h"
#include "labels/ExportRows.h"
#include "labels/Layout.h"
#include "labels/LayoutFiles.h"
#include "labels/Renderer.h"
#include "labels/ShippedLayouts.h"
#include "platform/Responder.h"

#include <QFileInfo>

#include <memory>

namespace ambrel::parselabels {

namespace {

// The file of a CSV or tab job, from the save dialog; nothing when the operator cancels (`failed`
// stays a success) or the file cannot be made (`failed` says why).
std::unique_ptr<ExportStream> openExport(OutputMode mode, platform::Status& failed) {
    const bool csv = mode == OutputMode::CsvFile;
    const QString path = platform::responder().saveFile(
        {.suggestedName = csv ? QStringLiteral("Untitled.csv") : QStringLiteral("Untitled.tab"),
         .filter = csv ? QStringLiteral("CSV files (*.csv)") : QStringLiteral("Tab files (*.tab *.txt)")});
    if (path.isEmpty()) return nullptr;
    auto stream = std::make_unique<ExportStream>(path);
    if (const platform::Status opened = stream->open(); !opened) {
        failed = platform::Status::failure(QStringLiteral("Cannot write ") + QFileInfo(path).fileName() +
                                           QStringLiteral(": ") + opened.reason());
        return nullptr;
    }
    databaseutils::busyMessage().show(QStringLiteral("Exporting In Progress..."));
    return stream;
}

platform::Status closeExport(ExportStream& stream) {
    databaseutils::busyMessage().close();
    if (const platform::Status written = stream.close(); !written) {
        return platform::Status::failure(QStringLiteral("Cannot write ") + QFileInfo(stream.path()).fileName() +
                                         QStringLiteral(": ") + written.reason());
    }
    return platform::Status::success();
}

// The chosen layout's file, read; the reason, naming it, when there is none, it cannot be read or
// it holds nothing that prints.
platform::Result<Layout> readChosenLayout() {
    if (labellayoutname.isEmpty()) return platform::Status::failure(QStringLiteral("You have not chosen a layout"));
    const QString name = QFileInfo(labellayoutname).fileName();
    platform::Result<Layout> read = Layout::load(labellayoutname);
    if (!read) {
        platform::Status failed = platform::Status::failure(
            read.code(),
            platform::withCause(QStringLiteral("The layout \"%1\" could not be read").arg(name), read.reason()));
        if (const std::optional<QString> advice =
                removedLayoutAdvice(layoutsFolder(), labellayoutname, layoutRecordFile()))
            return platform::Status::failure(read.code(), failed.reason() + u'\n' + *advice);
        return failed;
    }
    if (const platform::Status printable = printableLayout(*read, name); !printable) return printable;
    return read;
}

}  // namespace

platform::Status outputLayoutReady() {
    if (editmode) return platform::Status::success();
    return readChosenLayout().status();
}

platform::Status printedPageReady(int printHeight, int paperHeight) {
    if (editmode) return platform::Status::success();
    const platform::Result<Layout> read = readChosenLayout();
    if (!read) return read.status();
    return printedPageHolds(*read, {.mode = OutputMode::Print, .printHeight = printHeight, .paperHeight = paperHeight});
}

platform::Status printlabel(const DrawingTarget& target, QString& query, OutputMode mode, int offsetX, int offsetY,
                            const QVariantList& values) {
    return printlabel(target.painter, query,
                      {.mode = mode,
                       .offsetX = offsetX,
                       .offsetY = offsetY,
                       .firstPage = target.firstPage,
                       .lastPage = target.lastPage,
                       .newPage = target.newPage,
                       .printHeight = target.printHeight,
                       .paperHeight = target.paperHeight,
                       .onscreen = target.onscreen,
                       .values = values});
}

platform::Status printlabel(QPainter* painter, QString& query, JobSettings settings) {
    if (indraw) return platform::Status::success();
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

    // An output of no layout, or of one that holds nothing to print, would be an empty page, list
    // or file that looked like a result. The preview of none is an empty canvas; the preview of
    // one that cannot print draws nothing and says why.
    Layout loaded;
    if (!editmode) {
        platform::Result<Layout> read = readChosenLayout();
        if (!read) {
            if (settings.mode == OutputMode::Screen && labellayoutname.isEmpty()) return platform::Status::success();
            return read.status();
        }
        loaded = std::move(*read);
    }
    std::unique_ptr<ExportStream> stream;
    if (settings.mode == OutputMode::CsvFile || settings.mode == OutputMode::TabFile) {
        platform::Status failed = platform::Status::success();
        stream = openExport(settings.mode, failed);
        if (!stream) return failed;
        settings.stream = stream.get();
    }
    const Layout& layout = editmode ? savetemplate : loaded;
    PrintJob job(std::move(settings));
    platform::Status outcome = painter != nullptr ? render(layout, job, *painter) : render(layout, job);
    query = job.settings.query;
    if (stream) {
        if (const platform::Status closed = closeExport(*stream); !closed) return closed.after(outcome);
    }
    return outcome;
}

}  // namespace ambrel::parselabels

#include "batchprint/BatchPrint.h"

#include "data/Connections.h"
#include "labels/Layout.h"
#include "labels/PrintJob.h"
#include "labels/QueryPlaceholders.h"
#include "labels/Renderer.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "prefs/ConnectionFile.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SettingsFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ambrel::batchprint {

namespace {

using platform::Status;

constexpr int kResolution = 1200;  // dots per inch of the PDF's drawing
constexpr int kSourceField = 9;    // of the label definition line

QSizeF pageSize(const parselabels::LabelDefinition& definition) {
    if (definition.pageWidth > 0 && definition.pageHeight > 0)
        return QSizeF(definition.pageWidth, definition.pageHeight);
    return QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
}

// The layout's data source in place of its own, as the definition line writes it.
Status useSource(parselabels::Layout& layout, const Options& options) {
    QString source;
    if (!options.csv.isEmpty()) {
        const QFileInfo file(options.csv);
        if (!file.isFile() || !file.isReadable()) return Status::failure(QStringLiteral("Cannot read ") + options.csv);
        source = options.csv;
    } else if (!options.database.isEmpty()) {
        if (!parselabels::isConfiguredDatabase(parselabels::databaseForKey(options.database)))
            return Status::failure(options.database + QStringLiteral(" is not one of the program's databases"));
        source = options.database;
    } else {
        return Status::success();
    }
    // The line's fields are cut at "|": a source holding one could not stand in it.
    if (source.contains(u'|') || source.contains(u'\r') || source.contains(u'\n'))
        return Status::failure(source + QStringLiteral(" cannot be a layout's data source"));
    layout.replaceField(0, kSourceField, source);
    return Status::success();
}

// A database of the program must be there: opening a missing embedded file would make one.
Status sourceThere(const parselabels::Layout& layout) {
    const QString name = parselabels::databaseForKey(layout.definition().source);
    if (!parselabels::isConfiguredDatabase(name)) return Status::success();
    const databaseutils::Presence there = databaseutils::dbdatabaseexists(name);
    if (there) return Status::success();
    // A server that could not be reached says why first.
    return Status::failure(QStringLiteral("The database ") + name + QStringLiteral(" does not exist"))
        .after(there.notes);
}

}  // namespace

QString usage() { return QStringLiteral("Usage: ambrel-print LAYOUT [--csv FILE | --database NAME] --pdf OUT"); }

platform::Result<Options> readArguments(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString* value = nullptr;
        if (argument == u"--csv") {
            value = &options.csv;
        } else if (argument == u"--database") {
            value = &options.database;
        } else if (argument == u"--pdf") {
            value = &options.pdf;
        } else if (!argument.startsWith(u"--") && options.layout.isEmpty()) {
            options.layout = argument;
            continue;
        } else {
            return platform::Result<Options>::failure(usage());
        }
        if (i + 1 >= arguments.size() || !value->isEmpty()) return platform::Result<Options>::failure(usage());
        *value = arguments.at(++i);
    }
    const bool bothSources = !options.csv.isEmpty() && !options.database.isEmpty();
    if (options.layout.isEmpty() || options.pdf.isEmpty() || bothSources)
        return platform::Result<Options>::failure(usage());
    // Files named on a command line are where its working folder puts them; the program's own
    // files are found in its application folder.
    for (QString* file : {&options.layout, &options.csv, &options.pdf}) {
        if (!file->isEmpty()) *file = QFileInfo(*file).absoluteFilePath();
    }
    return options;
}

void startEngine() {
    // What the settings tell goes to the console, as the program shows it.
    platform::tell(init::loadprefs());
    init::preffolder();
    platform::tell(init::getdbaseprefs());
}

Status printToPdf(const Options& options) {
    auto loaded = parselabels::Layout::load(options.layout);
    if (!loaded)
        return Status::failure(platform::withCause(QStringLiteral("Cannot read ") + options.layout, loaded.reason()));
    parselabels::Layout layout = std::move(*loaded);
    if (Status printable = parselabels::printableLayout(layout, QFileInfo(options.layout).fileName()); !printable)
        return printable;
    if (Status used = useSource(layout, options); !used) return used;
    if (Status there = sourceThere(layout); !there) return there;

    const QSizeF page = pageSize(layout.definition());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    int labels = 0;
    Status drawn = Status::success();
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Ambrel"));
        writer.setPageSize(QPageSize(page, QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kResolution);
        QPainter painter;
        if (!painter.begin(&writer)) return Status::failure(QStringLiteral("Cannot make a PDF file"));
        // The engine works in points, as on the page printer road.
        painter.scale(kResolution / 72.0, kResolution / 72.0);
        parselabels::PrintJob job({.mode = parselabels::OutputMode::Print,
                                   .newPage = [&writer] { writer.newPage(); },
                                   .printHeight = platform::wholeNumber(page.height() / 25.4 * 72)});
        drawn = parselabels::render(layout, job, painter);
        painter.end();
        labels = job.labels;
    }
    // Why nothing was printed (the grid, the database's own words) rather than "no records".
    if (!drawn) return drawn;
    platform::tell(drawn);
    if (labels == 0) return Status::failure(QStringLiteral("No records to print from ") + options.layout);
    if (Status written = platform::writeBinaryFile(options.pdf, pdf.data()); !written)
        return Status::failure(platform::withCause(QStringLiteral("Cannot write ") + options.pdf, written.reason()));
    return Status::success();
}

}  // namespace ambrel::batchprint

#include "labels/PrintDriver.h"

#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Gateway.h"
#include "import/CSVRecordSet.h"
#include "import/Importstuff.h"
#include "labels/BandRenderer.h"
#include "labels/Calculations.h"
#include "labels/ExportRows.h"
#include "labels/LabelDefinition.h"
#include "labels/LabelList.h"
#include "labels/LabelServices.h"
#include "labels/LayoutBlocks.h"
#include "labels/QueryPlaceholders.h"
#include "labels/WindowLink.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "platform/Text.h"

#include <QFileInfo>
#include <QPainter>

#include <memory>

namespace ambrel::parselabels {

namespace {

constexpr int kAllPages = 65535;
constexpr int kFirst200 = 24;
constexpr int kPrevious200 = 25;
constexpr int kNext200 = 26;

int px(double mm) { return platform::wholeNumber(mm / 25.4 * 72 * scaler); }

int wholeOf(const QString& text) { return platform::wholeNumber(platform::leadingNumber(text)); }

class PrintJob {
public:
    PrintJob(const DrawingTarget& target, QString& query, OutputMode mode, int offsetX, int offsetY,
             const QVariantList& values)
        : target_(target), query_(query), mode_(mode), offsetX_(offsetX), offsetY_(offsetY), values_(values) {}

    void run();
    void finish();

private:
    bool openExport();
    bool readLayout();
    void readDirectives(const QStringList& lines);
    void drawPreviewBackground();
    bool openSource();
    void skipToListPage();
    bool hasRecords() const;
    int repeatFromLabel() const;
    void repeatFromField(int& count) const;
    void runPages();
    void drawPage(QPainter* g);
    void drawCell(QPainter* g, double x, double y);
    bool finishRecord();  // true when the data is used up
    void renderBand(QPainter* g, const QString& text, int x, int y, Band band, ExportStream* stream);
    void closeSource();

    const platform::RecordSet* record() const { return rows_.get(); }

    const DrawingTarget& target_;
    QString& query_;
    OutputMode mode_;
    int offsetX_;
    int offsetY_;
    QVariantList values_;

    int leftMargin_ = 0;
    int topMargin_ = 0;
    int scroll_ = 0;
    QString text_;
    LayoutBlocks blocks_;
    QString repeatField_;
    int repeatCount_ = 1;
    std::unique_ptr<ExportStream> stream_;
    std::unique_ptr<platform::RecordSet> rows_;
    std::unique_ptr<importstuff::CSVRecordSet> csv_;
    bool sourceWasEmpty_ = true;
    int consumed_ = 0;
    bool listFull_ = false;
    int cellsDrawn_ = 0;
    qint64 serial_ = 0;
    qint64 lastSerial_ = 0;
    int serialDigits_ = 0;
    ThermalSettings thermal_;
};

void PrintJob::run() {
    iscsv = false;
    globcount.clear();
    globtotal.fill({});
    linecalcs.clear();
    serialnumbermode = SerialMode::Records;
    globd.reset();
    // Relationship lines of an earlier layout must never answer for this one.
    relationships.fill({});

    if (mode_ == OutputMode::Print) {
        spage = target_.firstPage;
        epage = target_.lastPage < 1 ? kAllPages : target_.lastPage;
    } else if (mode_ == OutputMode::Screen) {
        spage = epage = 1;
    } else {
        // Lists and files take every record, page after page of the grid.
        spage = 1;
        epage = kAllPages;
    }
    if (scaler == 0) scaler = 1;
    if (thermalout == ThermalOutput::Commands) thermal_ = thermal().settings();

    WindowLink& link = window();
    leftMargin_ = wholeOf(link.margin(1));
    topMargin_ = wholeOf(link.margin(0));
    scroll_ = onscreen ? link.previewScroll() : 0;
    topMargin_ -= scroll_;
    if (mode_ == OutputMode::Print || mode_ == OutputMode::Screen) {
        nacross = std::max(0, wholeOf(link.labstart(0)) - 1);
        ndown = std::max(0, wholeOf(link.labstart(1)) - 1);
    } else {
        nacross = ndown = 0;
    }

    if ((mode_ == OutputMode::CsvFile || mode_ == OutputMode::TabFile) && !openExport()) return;
    if (!readLayout()) return;

    parselabellayout(text_.section(u'\r', 0, 0));
    iscsv = !isConfiguredDatabase(currentdbstr);
    if (serialnumbermode == SerialMode::Serials) {
        serialDigits_ = wholeOf(init::prefsdictionary.text(QStringLiteral("serialdigits")));
        serialstring = (QString(21, u'0') + link.labstart(2)).right(std::max(0, serialDigits_));
        serial_ = platform::leadingInteger(link.labstart(2));
        lastSerial_ = platform::leadingInteger(link.labstart(3));
    }
    if (!lsqlstr.isEmpty() && !lsqlstr.startsWith(u'*')) {
        query_ = lsqlstr;
        values_ = lsqlvalues;
    }

    const QStringList lines = text_.split(u'\r');
    readDirectives(lines);
    blocks_ = LayoutBlocks::cut(text_);
    if (mode_ == OutputMode::Screen) drawPreviewBackground();

    if (currentdbstr.isEmpty() && serialnumbermode == SerialMode::Records) return;
    if (!openSource()) return;
    if (mode_ == OutputMode::List) skipToListPage();
    if (hasRecords()) {
        if (collects(mode_) && !blocks_.header.isEmpty()) setheadings(blocks_.header, mode_, stream_.get());
        // The first record's count; every later record takes its own when it starts.
        repeatCount_ = repeatFromLabel();
        repeatFromField(repeatCount_);
        runPages();
    }
    closeSource();
}

bool PrintJob::openExport() {
    const bool csv = mode_ == OutputMode::CsvFile;
    const QString path = platform::responder().saveFile(
        {.suggestedName = csv ? QStringLiteral("Untitled.csv") : QStringLiteral("Untitled.tab"),
         .filter = csv ? QStringLiteral("CSV files (*.csv)") : QStringLiteral("Tab files (*.tab *.txt)")});
    if (path.isEmpty()) return false;
    auto stream = std::make_unique<ExportStream>(path);
    if (const platform::Status opened = stream->open(); !opened) {
        platform::responder().message(QStringLiteral("Cannot write ") + QFileInfo(path).fileName() +
                                      QStringLiteral(": ") + opened.reason());
        return false;
    }
    stream_ = std::move(stream);
    databaseutils::busyMessage().show(QStringLiteral("Exporting In Progress..."));
    return true;
}

bool PrintJob::readLayout() {
    if (editmode) {
        text_ = savetemplate;
    } else {
        if (QFileInfo(labellayoutname).isDir()) return false;
        const auto bytes = platform::readBinaryFile(labellayoutname);
        text_ = bytes ? platform::textFromFileBytes(*bytes) : QString();
    }
    // Layouts written elsewhere may end their lines with LF or CR LF; the format's line end is CR.
    text_.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text_.replace(u'\n', u'\r');
    // A missing or empty layout has nothing to print: no values of an earlier job are used.
    return !text_.trimmed().isEmpty();
}

void PrintJob::readDirectives(const QStringList& lines) {
    if (templist != nullptr) templist->setColumnWidths(QStringLiteral("10%,30%,30%,30%,100%"));
    gcalc = 0;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const int slot = int(i) - 2;  // line number - 3
        const bool inSlots = slot < kRelationshipSlots;
        if (platform::startsWithText(line, u"<Relationship")) {
            if (inSlots) relationships[std::size_t(slot)] = line;
        } else if (platform::startsWithText(line, u"<Colwidths")) {
            if (templist != nullptr) {
                QString widths = line.mid(11);
                widths.chop(2);
                templist->setColumnWidths(widths.replace(u'|', u','));
            }
        } else if (platform::startsWithText(line, u"<Repeat")) {
            repeatField_ = line.left(line.size() - 2).section(u'|', 1, 1);
        } else if (platform::startsWithText(line, u"<Calculations")) {
            linecalcs = line;
        } else if (platform::startsWithText(line, u"<Count")) {
            getglobcount(line);
        } else if (platform::startsWithText(line, u"<Total")) {
            getcalcs(line);
            ++gcalc;
        } else {
            if (inSlots) relationships[std::size_t(slot)].clear();
            break;
        }
    }
}

void PrintJob::drawPreviewBackground() {
    QPainter* g = target_.painter;
    if (g == nullptr) return;
    const QPen pen = g->pen();
    g->setPen(QPen(Qt::black, 1));
    if (blocks_.header.isEmpty()) {
        const QRect label(px(lleft), px(ltop), px(lwidth), px(lheight));
        g->fillRect(label, Qt::white);
        g->drawRect(label);
    } else {
        g->fillRect(0, 0, px(pagewidth), px(pageheight), Qt::white);
        g->drawRect(0, platform::wholeNumber(-(scroll_ / 25.4 * 72) * scaler), px(pagewidth), px(pageheight));
    }
    g->setPen(pen);
}

bool PrintJob::openSource() {
    if (serialnumbermode == SerialMode::Records && !iscsv) globd = databaseutils::dbopen(currentdbstr);
    ipage = 1;
    if (serialnumbermode != SerialMode::Records) return true;
    if (iscsv) {
        csv_ = std::make_unique<importstuff::CSVRecordSet>(currentdbstr);
        sourceWasEmpty_ = csv_->eof();
        return true;
    }
    if (!globd) {
        platform::tell(globd.status());
        return false;
    }
    rows_ = databaseutils::datasqlselect(*globd, query_, values_).take();
    sourceWasEmpty_ = !rows_ || rows_->eof();
    return true;
}

bool PrintJob::hasRecords() const {
    if (serialnumbermode == SerialMode::Serials) return true;
    if (csv_) return !csv_->eof() && csv_->fieldCount() >= 1;
    return rows_ && !rows_->eof() && rows_->fieldCount() >= 1;
}

void PrintJob::skipToListPage() {
    WindowLink& link = window();
    link.enablePaging(kFirst200, false);
    link.enablePaging(kPrevious200, false);
    if (importstuff::currentstartrecord > 0) {
        link.enablePaging(kFirst200, true);
        link.enablePaging(kPrevious200, true);
        while (consumed_ < importstuff::currentstartrecord) {
            if (csv_ && !csv_->eof()) {
                csv_->moveNext();
            } else if (rows_ && !rows_->eof()) {
                rows_->moveNext();
            } else {
                break;
            }
            ++consumed_;
        }
    }
    link.enablePaging(kNext200, true);
}

int PrintJob::repeatFromLabel() const { return std::max(1, wholeOf(window().repeatlabel())); }

void PrintJob::repeatFromField(int& count) const {
    if (repeatField_.isEmpty() || !rows_) return;
    if (const auto field = databaseutils::getfield(rows_.get(), repeatField_))
        count = std::max(1, platform::wholeNumber(field->doubleValue()));
}

void PrintJob::renderBand(QPainter* g, const QString& text, int x, int y, Band band, ExportStream* stream) {
    parselabel({.g = g,
                .record = record(),
                .bandX = x,
                .bandY = y,
                .text = text,
                .offsetX = offsetX_,
                .offsetY = offsetY_,
                .mode = mode_,
                .stream = stream,
                .band = band,
                .database = globd,
                .csv = csv_.get()});
}

bool PrintJob::finishRecord() {
    if (serialnumbermode == SerialMode::Serials) {
        // The counter runs on the whole number, so that a last number wider than the digits
        // setting still ends the run.
        if (serial_ >= lastSerial_) return true;
        ++serial_;
        serialstring = (QString(21, u'0') + platform::integerText(serial_)).right(std::max(0, serialDigits_));
        return false;
    }
    if (csv_) {
        csv_->moveNext();
        return csv_->eof();
    }
    if (rows_) {
        rows_->moveNext();
        return rows_->eof();
    }
    return true;
}

void PrintJob::drawCell(QPainter* g, double x, double y) {
    if (onscreen && lheight > 10 && g != nullptr) {
        const QPen pen = g->pen();
        g->setPen(QPen(QColor(192, 192, 192), 1));
        g->drawRect(px(x), px(y), px(lwidth), px(lheight));
        g->setPen(pen);
    }
    if (!linecalcs.isEmpty()) getlinecalcs(globd, linecalcs, record());
    renderBand(g, blocks_.body, platform::wholeNumber(x), platform::wholeNumber(y), Band::Body, stream_.get());
    ++cellsDrawn_;
}

void PrintJob::drawPage(QPainter* g) {
    double x = lleft + leftMargin_;
    double y = ltop + topMargin_;
    if (thermalout == ThermalOutput::Commands && pageInRange())
        thermal().dostart(thermal_.width1 + u'|' + thermal_.FeedLength + QStringLiteral("|0"));
    if (!blocks_.header.isEmpty() && !collects(mode_))
        renderBand(g, blocks_.header, leftMargin_, topMargin_, Band::Header, nullptr);
    x += lwidth * nacross;
    y += lheight * ndown;
    if (editmode) {
        lacross = ldown = 1;
        if (g != nullptr) {
            const QPen pen = g->pen();
            g->setPen(QPen(Qt::black, 1));
            g->drawRect(px(x), px(y), px(lwidth), px(lheight));
            g->setPen(pen);
        }
    }

    for (int column = nacross + 1; column <= lacross && serialnumbermode != SerialMode::UsedUp && !listFull_;
         ++column) {
        for (int row = ndown + 1; row <= ldown; ++row) {
            drawCell(g, x, y);
            if (--repeatCount_ == 0) {
                if (finishRecord()) {
                    serialnumbermode = SerialMode::UsedUp;
                    break;
                }
                ++consumed_;
                if (mode_ == OutputMode::List &&
                    consumed_ >= importstuff::currentstartrecord + importstuff::grecordlimit) {
                    listFull_ = true;
                    break;
                }
                repeatCount_ = repeatFromLabel();
                repeatFromField(repeatCount_);
            }
            y += lheight;
        }
        ndown = 0;
        x += lwidth;
        y = ltop + topMargin_;
    }
    nacross = ndown = 0;

    if (!blocks_.footer.isEmpty() && !collects(mode_)) {
        double height = pageheight;
        if (mode_ == OutputMode::Print) {
            // A thermal label's page is the label itself.
            height = thermalout == ThermalOutput::Commands ? platform::leadingNumber(thermal_.FeedLength)
                                                           : printheight * 25.4 / 72;
        }
        renderBand(g, blocks_.footer, leftMargin_, platform::wholeNumber(height - blocks_.footerHeight + topMargin_),
                   Band::Footer, nullptr);
    }
}

void PrintJob::runPages() {
    // A grid without cells would lay out page after page without ever reaching a record.
    if (!editmode && (lacross < 1 || ldown < 1)) return;
    while (serialnumbermode != SerialMode::UsedUp) {
        const bool outputPage = mode_ != OutputMode::Print || pageInRange();
        QPainter* g = outputPage ? target_.painter : nullptr;
        const bool firstCell = nacross == 0 && ndown == 0;
        const int cellsBefore = cellsDrawn_;
        drawPage(g);
        const bool usedUp = serialnumbermode == SerialMode::UsedUp;

        if (thermalout == ThermalOutput::Commands) {
            if (pageInRange()) thermal().doprin(thermal_.copies);
            ++ipage;
        } else if (mode_ != OutputMode::Screen && !usedUp) {
            if (mode_ == OutputMode::Print && spage <= ipage && ipage < epage && target_.newPage) target_.newPage();
            ++ipage;
        }
        if (mode_ == OutputMode::Screen || listFull_ || ipage > epage) break;
        if (firstCell && cellsDrawn_ == cellsBefore) break;
    }
}

void PrintJob::closeSource() {
    const bool atEnd = (csv_ && csv_->eof()) || (rows_ && rows_->eof());
    if (mode_ == OutputMode::List && atEnd) window().enablePaging(kNext200, false);
    if (csv_ && !sourceWasEmpty_) csv_->close();
    if (rows_ && !sourceWasEmpty_) rows_->close();
    rows_.reset();
    csv_.reset();
    if (globd) databaseutils::dbclose(globd);
    globd.reset();
}

void PrintJob::finish() {
    if (stream_) {
        databaseutils::busyMessage().close();
        if (const platform::Status written = stream_->close(); !written) {
            platform::responder().message(QStringLiteral("Cannot write ") + QFileInfo(stream_->path()).fileName() +
                                          QStringLiteral(": ") + written.reason());
        }
    }
}

}  // namespace

void printlabel(const DrawingTarget& target, QString& query, OutputMode mode, int offsetX, int offsetY,
                const QVariantList& values) {
    if (indraw) return;
    // Every way out of a job, the program's quit from inside the database layer included, ends it.
    struct Running {
        Running() { indraw = true; }
        ~Running() { indraw = false; }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
    } running;
    PrintJob job(target, query, mode, offsetX, offsetY, values);
    job.run();
    job.finish();
}

}  // namespace ambrel::parselabels

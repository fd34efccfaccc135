#include "labels/Renderer.h"

#include "core/Init.h"
#include "data/Gateway.h"
#include "import/CSVRecordSet.h"
#include "labels/BandRenderer.h"
#include "labels/Calculations.h"
#include "labels/Coordinates.h"
#include "labels/ExportRows.h"
#include "labels/LabelDefinition.h"
#include "labels/LabelList.h"
#include "labels/LabelServices.h"
#include "labels/Layout.h"
#include "labels/PrintJob.h"
#include "labels/QueryPlaceholders.h"
#include "labels/WindowLink.h"
#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QDir>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ambrel::parselabels {

namespace {

constexpr int kAllPages = 65535;
// The most copies of one record's label: a count field holding a stray large number would
// otherwise fill every page the job may print.
constexpr int kMostRepeats = 9999;
constexpr int kFirst200 = 24;
constexpr int kPrevious200 = 25;
constexpr int kNext200 = 26;

int wholeOf(const QString& text) { return platform::wholeNumber(platform::leadingNumber(text)); }

// Where the rows of a printed page start and how tall they are, in millimetres: the grid's top,
// its row height and the top margin field that moves it down.
struct RowPlace {
    double top = 0;
    double rowHeight = 0;
    double topMargin = 0;
};

// The rows of `height` from `top` down to `bottom` (millimetres), with a hair of slack: a row that
// ends exactly on the edge fits, whatever the decimal arithmetic.
int rowsThatFit(double top, double bottom, double height) {
    const double rows = std::floor((bottom - top) / height + 1e-9);
    // Held where a whole number can hold it (a page of huge numbers, or none at all).
    if (!(rows > -1)) return -1;
    return rows > 1e6 ? 1000000 : static_cast<int>(rows);
}

// A printed page whose margins leave no room for one row of the grid: the row would be printed into
// the bottom margin, page after page. A cell taller than the paper itself is no fault of the
// margins, and prints as before.
bool leavesNoRow(const RowPlace& rows, const JobSettings& settings) {
    if (settings.mode != OutputMode::Print || settings.thermal != ThermalOutput::Normal || settings.editMode)
        return false;
    if (settings.printHeight <= 0 || !(rows.rowHeight > 0)) return false;
    constexpr double kMmPerPoint = 25.4 / 72;
    if (rowsThatFit(rows.top + rows.topMargin, settings.printHeight * kMmPerPoint, rows.rowHeight) >= 1) return false;
    const double paper = (settings.paperHeight > 0 ? settings.paperHeight : settings.printHeight) * kMmPerPoint;
    return rowsThatFit(rows.top, paper, rows.rowHeight) >= 1;
}

// A grid without cells would lay out page after page without ever reaching a record; the
// designer's canvas draws its one cell whatever the grid says.
platform::Status cellsOf(int across, int down, bool editMode) {
    if (editMode) return platform::Status::success();
    const auto none = [](QChar field, int value, const char* what) {
        return platform::Status::failure(platform::Code::Invalid,
                                         QStringLiteral("The layout's grid has no cells: \"%1=%2\" gives no labels %3.")
                                             .arg(field)
                                             .arg(value)
                                             .arg(QLatin1String(what)));
    };
    if (across < 1) return none(u'A', across, "across");
    if (down < 1) return none(u'D', down, "down");
    return platform::Status::success();
}

platform::Status noRoomOnThePaper() {
    return platform::Status::failure(platform::Code::Refused,
                                     QStringLiteral("The page set-up's margins leave no room on the paper"));
}

// One run of a job over a layout.
class JobRun {
public:
    JobRun(const Layout& layout, PrintJob& job, QPainter* painter) : layout_(layout), job_(job), painter_(painter) {}

    void run();

private:
    // Millimetres of the layout to the painter's pixels, held to the farthest coordinate.
    int px(double mm) const { return heldCoordinate(platform::wholeNumber(mm / 25.4 * 72 * job_.scaler)); }
    void readDirectives();
    void drawPreviewBackground();
    bool openSource();
    void skipToListPage();
    bool hasRecords() const;
    platform::Status gridHasCells() const;
    bool marginsLeaveNoRow() const;
    int repeatFromLabel() const;
    void repeatFromField(int& count);
    void runPages();
    void endLabel();
    void drawPage(QPainter* g);
    double pageHeight() const;
    int rowsOnPage(double top) const;
    void drawCell(QPainter* g, double x, double y);
    bool finishRecord();  // true when the data is used up
    void renderBand(QPainter* g, const Block& block, int x, int y, Band band);
    void closeSource();

    const platform::RecordSet* record() const { return blankLabel_ ? nullptr : rows_.get(); }

    const Layout& layout_;
    PrintJob& job_;
    QPainter* painter_;

    int leftMargin_ = 0;
    int topMargin_ = 0;
    int scroll_ = 0;
    QString repeatField_;
    int repeatCount_ = 1;
    bool repeatHeld_ = false;
    std::unique_ptr<platform::RecordSet> rows_;
    std::unique_ptr<importstuff::CSVRecordSet> csv_;
    bool sourceWasEmpty_ = true;
    int consumed_ = 0;
    bool listFull_ = false;
    qint64 serial_ = 0;
    qint64 lastSerial_ = 0;
    int serialDigits_ = 0;
    bool blankLabel_ = false;  // the designer's one label, drawn without a record
};

void JobRun::run() {
    const OutputMode mode = job_.mode();
    if (mode == OutputMode::Print) {
        job_.spage = job_.settings.firstPage;
        job_.epage = job_.settings.lastPage < 1 ? kAllPages : job_.settings.lastPage;
    } else if (mode == OutputMode::Screen) {
        job_.spage = job_.epage = 1;
    } else {
        // Lists and files take every record, page after page of the grid.
        job_.spage = 1;
        job_.epage = kAllPages;
    }

    WindowLink& link = window();
    leftMargin_ = wholeOf(link.margin(1));
    topMargin_ = wholeOf(link.margin(0));
    scroll_ = job_.settings.onscreen ? link.previewScroll() : 0;
    topMargin_ -= scroll_;
    // The designer's canvas shows its one label in the first cell, whatever cell printing starts at.
    if ((mode == OutputMode::Print || mode == OutputMode::Screen) && !job_.settings.editMode) {
        job_.nacross = std::max(0, wholeOf(link.labstart(0)) - 1);
        job_.ndown = std::max(0, wholeOf(link.labstart(1)) - 1);
    }

    // A missing or empty layout has nothing to print: nothing of an earlier job is used.
    if (layout_.isBlank()) return;
    // Without its grid, query and source the job would print from whatever it was given.
    if (const platform::Status printable = printableLayout(layout_); !printable) return job_.note(printable);

    parselabellayout(job_, layout_.definition());
    if (const platform::Status cells = gridHasCells(); !cells) return job_.note(cells);
    job_.iscsv = !isConfiguredDatabase(job_.currentdbstr);
    if (job_.serialnumbermode == SerialMode::Serials) {
        serialDigits_ = wholeOf(init::prefsdictionary.text(QStringLiteral("serialdigits")));
        job_.serialstring = (QString(21, u'0') + link.labstart(2)).right(std::max(0, serialDigits_));
        serial_ = platform::leadingInteger(link.labstart(2));
        lastSerial_ = platform::leadingInteger(link.labstart(3));
    }
    if (!job_.lsqlstr.isEmpty() && !job_.lsqlstr.startsWith(u'*')) {
        job_.settings.query = job_.lsqlstr;
        job_.settings.values = job_.lsqlvalues;
    }

    readDirectives();
    if (mode == OutputMode::Screen) drawPreviewBackground();

    // The designer's canvas shows the layout's label also when there is no record to fill it (an
    // empty table, a data source that cannot be opened), so that its elements can be edited.
    const bool design = job_.settings.editMode && mode == OutputMode::Screen;
    const bool noSource = job_.currentdbstr.isEmpty() && job_.serialnumbermode == SerialMode::Records;
    if (noSource && !design) return;
    if ((noSource || !openSource()) && !design) return;
    if (mode == OutputMode::List) skipToListPage();
    blankLabel_ = design && !hasRecords();
    const bool headings = collects(mode) && !layout_.header().isEmpty();
    if (hasRecords() || blankLabel_) {
        if (headings) setheadings(job_, layout_.header().text());
        // The first record's count; every later record takes its own when it starts.
        repeatCount_ = repeatFromLabel();
        repeatFromField(repeatCount_);
        runPages();
    } else if (headings && mode == OutputMode::List) {
        // An empty list still names its page and columns: the earlier list's would read as this one's.
        setheadings(job_, layout_.header().text());
    }
    closeSource();
}

void JobRun::readDirectives() {
    LabelList* list = job_.settings.list;
    if (list != nullptr) list->setColumnWidths(QStringLiteral("10%,30%,30%,30%,100%"));
    job_.gcalc = 0;
    for (const Directive& directive : layout_.directives()) {
        const QString& line = directive.text;
        switch (directive.kind) {
            case DirectiveKind::Relationship:
                // Slot: the line number less 3.
                if (const int slot = directive.line - 2; slot < kRelationshipSlots)
                    job_.relationships[std::size_t(slot)] = line;
                break;
            case DirectiveKind::Colwidths:
                if (list != nullptr) {
                    QString widths = line.mid(11);
                    widths.chop(2);
                    list->setColumnWidths(widths.replace(u'|', u','));
                }
                break;
            case DirectiveKind::Repeat:
                repeatField_ = line.left(line.size() - 2).section(u'|', 1, 1);
                break;
            case DirectiveKind::Calculations:
                job_.linecalcs = line;
                break;
            case DirectiveKind::Count:
                getglobcount(job_, line);
                break;
            case DirectiveKind::Total:
                getcalcs(job_, line);
                ++job_.gcalc;
                break;
        }
    }
}

void JobRun::drawPreviewBackground() {
    QPainter* g = painter_;
    if (g == nullptr) return;
    const QPen pen = g->pen();
    g->setPen(QPen(Qt::black, 1));
    if (layout_.header().isEmpty()) {
        const QRect label = heldRect(px(job_.lleft), px(job_.ltop), px(job_.lwidth), px(job_.lheight));
        g->fillRect(label, Qt::white);
        g->drawRect(label);
    } else {
        g->fillRect(heldRect(0, 0, px(job_.pagewidth), px(job_.pageheight)), Qt::white);
        g->drawRect(heldRect(0, px(-scroll_), px(job_.pagewidth), px(job_.pageheight)));
    }
    g->setPen(pen);
}

bool JobRun::openSource() {
    const bool records = job_.serialnumbermode == SerialMode::Records;
    if (records && !job_.iscsv) job_.globd = databaseutils::OpenDatabase(job_.currentdbstr);
    job_.ipage = 1;
    if (!records) return true;
    if (job_.iscsv) {
        // A file named without a folder is one of the program's own, beside it.
        const QString path =
            QDir::isRelativePath(job_.currentdbstr) ? platform::appPath(job_.currentdbstr) : job_.currentdbstr;
        csv_ = std::make_unique<importstuff::CSVRecordSet>(path);
        sourceWasEmpty_ = csv_->eof();
        return true;
    }
    if (!job_.globd) {
        job_.note(job_.globd.status());
        return false;
    }
    // No query, from the layout or its caller, is no record rather than a statement refused.
    if (job_.settings.query.trimmed().isEmpty()) return true;
    databaseutils::Rows rows = databaseutils::datasqlselect(*job_.globd, job_.settings.query, job_.settings.values);
    // A query the database refuses (a table that is not there) is no empty result.
    if (!rows) {
        job_.note(platform::Status::failure(
            rows.code(),
            platform::withCause(QStringLiteral("The layout's records could not be read."), rows.reason())));
    }
    rows_ = rows.take();
    sourceWasEmpty_ = !rows_ || rows_->eof();
    return true;
}

bool JobRun::hasRecords() const {
    if (job_.serialnumbermode == SerialMode::Serials) return true;
    if (csv_) return !csv_->eof() && csv_->fieldCount() >= 1;
    return rows_ && !rows_->eof() && rows_->fieldCount() >= 1;
}

void JobRun::skipToListPage() {
    WindowLink& link = window();
    const int firstRecord = job_.settings.firstRecord;
    link.enablePaging(kFirst200, false);
    link.enablePaging(kPrevious200, false);
    if (firstRecord > 0) {
        link.enablePaging(kFirst200, true);
        link.enablePaging(kPrevious200, true);
        while (consumed_ < firstRecord) {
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

platform::Status JobRun::gridHasCells() const { return cellsOf(job_.lacross, job_.ldown, job_.settings.editMode); }

int JobRun::repeatFromLabel() const { return std::max(1, wholeOf(window().repeatlabel())); }

void JobRun::repeatFromField(int& count) {
    if (repeatField_.isEmpty() || !rows_ || blankLabel_) return;
    const auto field = databaseutils::getfield(rows_.get(), repeatField_);
    if (!field) return;
    const double wanted = field->doubleValue();
    count = std::max(1, platform::wholeNumber(std::min(wanted, double(kMostRepeats))));
    if (wanted > kMostRepeats && !repeatHeld_) {
        repeatHeld_ = true;
        job_.note(platform::Status::success().note(
            QStringLiteral("A record asks for %1 copies of its label in the field %2; it gets %3, the most one record "
                           "may have.")
                .arg(platform::integerText(qint64(std::min(wanted, 1e18))), repeatField_)
                .arg(kMostRepeats)));
    }
}

void JobRun::renderBand(QPainter* g, const Block& block, int x, int y, Band band) {
    parselabel(job_, block,
               {.g = g,
                .record = record(),
                .bandX = x,
                .bandY = y,
                .band = band,
                .database = job_.globd.get(),
                .csv = csv_.get()});
}

bool JobRun::finishRecord() {
    if (blankLabel_) return true;
    if (job_.serialnumbermode == SerialMode::Serials) {
        // The counter runs on the whole number, so that a last number wider than the digits
        // setting still ends the run.
        if (serial_ >= lastSerial_) return true;
        ++serial_;
        job_.serialstring = (QString(21, u'0') + platform::integerText(serial_)).right(std::max(0, serialDigits_));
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

void JobRun::drawCell(QPainter* g, double x, double y) {
    if (job_.settings.onscreen && job_.lheight > 10 && g != nullptr) {
        const QPen pen = g->pen();
        g->setPen(QPen(QColor(192, 192, 192), 1));
        g->drawRect(px(x), px(y), px(job_.lwidth), px(job_.lheight));
        g->setPen(pen);
    }
    if (!job_.linecalcs.isEmpty()) getlinecalcs(job_, job_.globd.get(), job_.linecalcs, record());
    renderBand(g, layout_.body(), platform::wholeNumber(x), platform::wholeNumber(y), Band::Body);
    ++job_.labels;
}

void JobRun::drawPage(QPainter* g) {
    const OutputMode mode = job_.mode();
    const ThermalSettings& thermal = job_.settings.thermalSettings;
    double x = job_.lleft + leftMargin_;
    double y = job_.ltop + topMargin_;
    if (job_.commands() && job_.pageInRange() && job_.settings.sink != nullptr)
        job_.settings.sink->labelStart(
            {.width = thermal.width1, .length = thermal.FeedLength, .graphicsMode = 0, .number = job_.ipage});
    if (!layout_.header().isEmpty() && !collects(mode))
        renderBand(g, layout_.header(), leftMargin_, topMargin_, Band::Header);
    x += job_.lwidth * job_.nacross;
    y += job_.lheight * job_.ndown;
    if (job_.settings.editMode) {
        job_.lacross = job_.ldown = 1;
        if (g != nullptr) {
            const QPen pen = g->pen();
            g->setPen(QPen(Qt::black, 1));
            g->drawRect(px(x), px(y), px(job_.lwidth), px(job_.lheight));
            g->setPen(pen);
        }
    }

    const int rows = rowsOnPage(job_.ltop + topMargin_);
    for (int column = job_.nacross + 1;
         column <= job_.lacross && job_.serialnumbermode != SerialMode::UsedUp && !listFull_; ++column) {
        for (int row = job_.ndown + 1; row <= rows; ++row) {
            drawCell(g, x, y);
            if (--repeatCount_ == 0) {
                if (finishRecord()) {
                    job_.serialnumbermode = SerialMode::UsedUp;
                    break;
                }
                ++consumed_;
                if (mode == OutputMode::List && consumed_ >= job_.settings.firstRecord + job_.settings.recordLimit) {
                    listFull_ = true;
                    break;
                }
                repeatCount_ = repeatFromLabel();
                repeatFromField(repeatCount_);
            }
            y += job_.lheight;
        }
        job_.ndown = 0;
        x += job_.lwidth;
        y = job_.ltop + topMargin_;
    }
    job_.nacross = job_.ndown = 0;

    if (!layout_.footer().isEmpty() && !collects(mode)) {
        renderBand(g, layout_.footer(), leftMargin_,
                   platform::wholeNumber(pageHeight() - layout_.footerHeight() + topMargin_), Band::Footer);
    }
}

// The page's height in millimetres: the printed paper's, the thermal label's, else the layout's.
double JobRun::pageHeight() const {
    if (job_.mode() != OutputMode::Print) return job_.pageheight;
    // A thermal label's page is the label itself.
    if (job_.thermalout != ThermalOutput::Normal)
        return platform::leadingNumber(job_.settings.thermalSettings.FeedLength);
    return job_.settings.printHeight * 25.4 / 72;
}

// The rows of the grid that the page holds from `top` (the first row's top, in millimetres): a
// row whose cell would reach past the paper's bottom goes to the next page, so that a print holds
// every record that the list and the file of the same layout hold. The first row always stays, so
// that a cell taller than the page is printed as before rather than never.
int JobRun::rowsOnPage(double top) const {
    const OutputMode mode = job_.mode();
    const bool paged = (mode == OutputMode::Print || mode == OutputMode::Screen) &&
                       job_.thermalout == ThermalOutput::Normal && !job_.settings.editMode;
    if (!paged || pageHeight() <= 0 || job_.lheight <= 0) return job_.ldown;
    // The preview's rows and page move up together with its scroll.
    return std::clamp(rowsThatFit(top, pageHeight() - scroll_, job_.lheight), 1, std::max(1, job_.ldown));
}

bool JobRun::marginsLeaveNoRow() const {
    return leavesNoRow({.top = job_.ltop, .rowHeight = job_.lheight, .topMargin = double(topMargin_)}, job_.settings);
}

// A thermal label goes to the printer after its last element: its end and copies, or the
// picture it was drawn into, which is then blank for the next one.
void JobRun::endLabel() {
    ThermalSink* sink = job_.settings.sink;
    if (sink != nullptr && job_.pageInRange()) {
        if (job_.commands()) {
            sink->labelEnd({.copies = job_.settings.thermalSettings.copies});
        } else if (QImage* label = job_.settings.labelPicture; label != nullptr && painter_ != nullptr) {
            sink->picture({.label = label->copy()});
            painter_->save();
            painter_->resetTransform();
            painter_->fillRect(label->rect(), Qt::white);
            painter_->restore();
        }
    }
    ++job_.ipage;
}

void JobRun::runPages() {
    const OutputMode mode = job_.mode();
    if (marginsLeaveNoRow()) return job_.note(noRoomOnThePaper());
    while (job_.serialnumbermode != SerialMode::UsedUp) {
        const bool outputPage = mode != OutputMode::Print || job_.pageInRange();
        QPainter* g = outputPage ? painter_ : nullptr;
        const bool firstCell = job_.nacross == 0 && job_.ndown == 0;
        const int cellsBefore = job_.labels;
        drawPage(g);
        const bool usedUp = job_.serialnumbermode == SerialMode::UsedUp;

        if (job_.thermalout != ThermalOutput::Normal) {
            endLabel();
        } else if (mode != OutputMode::Screen && !usedUp) {
            if (mode == OutputMode::Print && job_.spage <= job_.ipage && job_.ipage < job_.epage &&
                job_.settings.newPage)
                job_.settings.newPage();
            ++job_.ipage;
        }
        if (mode == OutputMode::Screen || listFull_ || job_.ipage > job_.epage) break;
        if (firstCell && job_.labels == cellsBefore) break;
    }
}

void JobRun::closeSource() {
    const bool atEnd = (csv_ && csv_->eof()) || (rows_ && rows_->eof());
    if (job_.mode() == OutputMode::List && atEnd) window().enablePaging(kNext200, false);
    if (csv_ && !sourceWasEmpty_) csv_->close();
    if (rows_ && !sourceWasEmpty_) rows_->close();
    rows_.reset();
    csv_.reset();
    job_.globd.close();
}

platform::Status start(const Layout& layout, PrintJob& job, QPainter* painter) {
    // Every job starts from a cleared state; only what its caller decided stays.
    job = PrintJob(job.settings);
    JobRun(layout, job, painter).run();
    return job.outcome;
}

}  // namespace

platform::Status printableLayout(const Layout& layout, const QString& name) {
    const QString which =
        name.isEmpty() ? QStringLiteral("This layout") : QStringLiteral("The layout \"%1\"").arg(name);
    if (layout.isBlank())
        return platform::Status::failure(platform::Code::Invalid,
                                         which + QStringLiteral(" is empty: it has nothing to print."));
    if (!platform::startsWithText(layout.line(0), u"<Label")) {
        return platform::Status::failure(
            platform::Code::Invalid,
            which +
                QStringLiteral(" cannot be printed: its first line is not a label definition line (\"<Label|...>\")."));
    }
    return platform::Status::success();
}

platform::Status printedPageHolds(const Layout& layout, const JobSettings& settings) {
    const LabelDefinition& definition = layout.definition();
    if (platform::Status cells = cellsOf(definition.across, definition.down, settings.editMode); !cells) return cells;
    const RowPlace rows{
        .top = definition.top, .rowHeight = definition.height, .topMargin = double(wholeOf(window().margin(0)))};
    return leavesNoRow(rows, settings) ? noRoomOnThePaper() : platform::Status::success();
}

platform::Status render(const Layout& layout, PrintJob& job, QPainter& painter) { return start(layout, job, &painter); }

platform::Status render(const Layout& layout, PrintJob& job) { return start(layout, job, nullptr); }

}  // namespace ambrel::parselabels

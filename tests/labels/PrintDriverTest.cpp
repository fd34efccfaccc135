// The print driver: the label grid filled column by column from the start cell, page ranges and
// page breaks, the preview, page headers and footers, edit mode and the record list's pages.

#include "import/Importstuff.h"
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "labels/PrintDriver.h"
#include "labels/Renderer.h"

#include <QPainter>

#include <optional>

namespace ambrel::testing {
namespace {

using parselabels::OutputMode;

// Where each text element is drawn: the page, its position and band.
class Outlines final : public parselabels::LayoutDesigner {
public:
    void hiliteselection(QPainter&, int x, int y, int, int, int, int band) override {
        cells << QList<int>{page, x, y, band};
    }
    QList<QList<int>> of(parselabels::Band band) const {
        QList<QList<int>> found;
        for (const QList<int>& cell : cells) {
            if (cell.at(3) == int(band)) found << cell;
        }
        return found;
    }
    int page = 1;
    QList<QList<int>> cells;
};

class PrintDriver : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        parselabels::LabelServices::current().designer = outlines_;
    }

    // A CSV file of records R1, R2 ... and a layout over it.
    void records(int count, const QString& labelLine, const QStringList& rest = {}) {
        QByteArray rows;
        for (int i = 1; i <= count; ++i) rows += "R" + QByteArray::number(i) + "\n";
        writeFile(QStringLiteral("records.csv"), rows);
        QString line = labelLine;
        line.replace(QStringLiteral("$CSV"), path(QStringLiteral("records.csv")));
        useLayout(
            QStringList{line, QStringLiteral("<Title=Records>"), QStringLiteral("</Header>"),
                        QStringLiteral("<Text|X=0|Y=0|W=20|H=5|Data=~0|Font=Arial|Size=10|Style=|Align=|Item=1>")} +
            rest);
    }

    // A preview job of the reports page on a picture of the background colour.
    QImage preview(const QColor& background) {
        QImage picture(400, 400, QImage::Format_RGB32);
        picture.fill(background);
        QPainter painter(&picture);
        QString query;
        platform::tell(parselabels::printlabel({.painter = &painter, .onscreen = true}, query, OutputMode::Screen));
        return picture;
    }

    // A job of the named layout, or of the one given, on a picture; each new page counted.
    parselabels::PrintJob print(OutputMode mode, parselabels::JobSettings settings = {},
                                const std::optional<parselabels::Layout>& layout = {}) {
        QImage picture(600, 900, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        settings.mode = mode;
        settings.newPage = [this] { ++outlines_->page; };
        parselabels::PrintJob job(settings);
        platform::tell(parselabels::render(layout ? *layout : namedLayout(), job, painter));
        return job;
    }

    std::shared_ptr<Outlines> outlines_ = std::make_shared<Outlines>();
};

TEST_F(PrintDriver, CellsFillColumnByColumnFromTheStartCell) {
    // 3 across and 7 down, 20 by 10 mm, start at column 2, row 3.
    records(30, u"<Label|T=0|L=0|A=3|D=7|W=20|H=10||$CSV|PW=210|PH=297||||>"_qs);
    window().fields[0] = QStringLiteral("2");
    window().fields[1] = QStringLiteral("3");
    const parselabels::PrintJob job = print(OutputMode::Print);
    QList<QList<int>> firstPage;
    for (int row = 3; row <= 7; ++row) firstPage << QList<int>{1, mmPixels(20), mmPixels(10 * (row - 1)), 0};
    for (int row = 1; row <= 7; ++row) firstPage << QList<int>{1, mmPixels(40), mmPixels(10 * (row - 1)), 0};
    const auto cells = outlines_->of(parselabels::Band::Body);
    ASSERT_EQ(cells.size(), 30);
    EXPECT_EQ(cells.mid(0, 12), firstPage);
    EXPECT_EQ(cells.at(12), (QList<int>{2, 0, 0, 0}));  // page 2 starts at the first cell
    EXPECT_EQ(outlines_->page, 2);                      // no page after the last record
    EXPECT_EQ(job.nacross, 0);
    EXPECT_EQ(job.ndown, 0);

    // The start cell does not apply to lists and files.
    EXPECT_EQ(listRows().size(), 30);
}

TEST_F(PrintDriver, PageRangeOfThePrintDialog) {
    records(5, u"<Label|T=0|L=0|A=1|D=1|W=50|H=20||$CSV|PW=50|PH=20||||>"_qs);
    const QString pdf = path(QStringLiteral("range.pdf"));
    const parselabels::PrintJob job = renderPdf(pdf, 50, 20, OutputMode::Print, 2, 3);
    // Record 1 is laid out without output; records 2 and 3 print on two pages; 4 and 5 never.
    EXPECT_EQ(pdfText(pdf, 1).trimmed(), QStringLiteral("R2"));
    EXPECT_EQ(pdfText(pdf, 2).trimmed(), QStringLiteral("R3"));
    EXPECT_EQ(job.ipage, 4);
}

TEST_F(PrintDriver, PreviewShowsOnePage) {
    // A report: a white page with a black frame that moves up with the scroll; cells taller than
    // 10 mm get a grey outline.
    records(30, u"<Label|T=20|L=10|A=1|D=3|W=50|H=12||$CSV|PW=100|PH=100||||>"_qs);
    window().scroll = 10;
    print(OutputMode::Screen, {.onscreen = true});
    const auto cells = outlines_->of(parselabels::Band::Body);
    EXPECT_EQ(cells.size(), 3);
    EXPECT_EQ(cells.first(), (QList<int>{1, mmPixels(10), mmPixels(10), 0}));  // 20 mm less 10 scrolled

    QImage picture = preview(Qt::blue);
    savePicture(picture, QStringLiteral("driver-preview.png"));
    EXPECT_EQ(QColor(picture.pixel(mmPixels(90), mmPixels(50))), QColor(Qt::white));
    EXPECT_EQ(QColor(picture.pixel(mmPixels(101), mmPixels(50))), QColor(Qt::blue));
    EXPECT_EQ(QColor(picture.pixel(mmPixels(50), mmPixels(100) - mmPixels(10))), QColor(Qt::black));
    EXPECT_EQ(QColor(picture.pixel(mmPixels(30), mmPixels(10))), QColor(192, 192, 192));

    // A cell exactly 10 mm tall has no outline.
    records(30, u"<Label|T=20|L=10|A=1|D=3|W=50|H=10||$CSV|PW=100|PH=100||||>"_qs);
    picture = preview(Qt::white);
    EXPECT_EQ(QColor(picture.pixel(mmPixels(30), mmPixels(10))), QColor(Qt::white));
}

TEST_F(PrintDriver, LabelLayoutPreviewShowsItsFirstLabel) {
    // No header block: the first label's white rectangle with a black frame, at the layout's offsets.
    writeFile(QStringLiteral("records.csv"), "R1\n");
    useLayout({QStringLiteral("<Label|T=20|L=10|A=1|D=1|W=30|H=15||") + path(u"records.csv"_qs) +
                   QStringLiteral("|PW=100|PH=100||||>"),
               QStringLiteral("<Text|X=0|Y=0|W=20|H=5|Data=~0|Font=Arial|Size=10|Style=|Align=|Item=1>")});
    window().scroll = 5;
    const QImage picture = preview(Qt::blue);
    savePicture(picture, QStringLiteral("driver-label-preview.png"));
    EXPECT_EQ(QColor(picture.pixel(mmPixels(10), mmPixels(30))), QColor(Qt::black));
    EXPECT_EQ(QColor(picture.pixel(mmPixels(15), mmPixels(33))), QColor(Qt::white));
    EXPECT_EQ(QColor(picture.pixel(mmPixels(5), mmPixels(30))), QColor(Qt::blue));
    // The definition line is no element of the label: nothing is drawn where it would have drawn
    // its black block.
    EXPECT_EQ(QColor(picture.pixel(mmPixels(35), mmPixels(30))), QColor(Qt::white));
}

TEST_F(PrintDriver, HeaderAndFooterAtTheMargins) {
    const QString labelLine = u"<Label|T=30|L=0|A=1|D=2|W=50|H=10||$CSV|PW=210|PH=297||||>"_qs;
    const QStringList footer{
        u"<Footer=25=>"_qs, u"<Text|X=0|Y=0|W=20|H=5|Data=\"f\"|Font=|Size=|Style=|Align=|Item=1>"_qs, u"</Footer>"_qs};
    QByteArray rows = "R1\nR2\nR3\n";
    writeFile(QStringLiteral("records.csv"), rows);
    QString line = labelLine;
    line.replace(QStringLiteral("$CSV"), path(QStringLiteral("records.csv")));
    useLayout(QStringList{line, u"<Title=T>"_qs, u"<Header>"_qs,
                          u"<Text|X=1|Y=2|W=20|H=5|Data=\"h\"|Font=|Size=|Style=|Align=|Item=1>"_qs, u"</Header>"_qs,
                          u"<Text|X=0|Y=0|W=20|H=5|Data=~0|Font=|Size=|Style=|Align=|Item=1>"_qs} +
              footer);
    window().topMargin = QStringLiteral("10");
    window().leftMargin = QStringLiteral("5");
    print(OutputMode::Screen);
    // Header at the margins (the title line is one of its texts), cells below the grid's top,
    // footer at 297 - 25 + 10 mm.
    EXPECT_EQ(outlines_->of(parselabels::Band::Header),
              (QList<QList<int>>{{1, mmPixels(5), mmPixels(10), 1}, {1, mmPixels(6), mmPixels(12), 1}}));
    EXPECT_EQ(outlines_->of(parselabels::Band::Body),
              (QList<QList<int>>{{1, mmPixels(5), mmPixels(40), 0}, {1, mmPixels(5), mmPixels(50), 0}}));
    EXPECT_EQ(outlines_->of(parselabels::Band::Footer), (QList<QList<int>>{{1, mmPixels(5), mmPixels(282), 2}}));

    // On a page printer the footer stands by the printable height of the page set-up, on every page.
    outlines_->cells.clear();
    print(OutputMode::Print, {.printHeight = 720});  // points: 254 mm
    EXPECT_EQ(outlines_->of(parselabels::Band::Footer),
              (QList<QList<int>>{{1, mmPixels(5), mmPixels(239), 2}, {2, mmPixels(5), mmPixels(239), 2}}));
}

TEST_F(PrintDriver, EditModeDrawsTheTemplateInOneFramedCell) {
    const QString edited = QStringLiteral(
        "<Label|T=0|L=0|A=4|D=8|W=30|H=10|select * from items|ambrelitems|PW=210|PH=297||||>\r<Title=T>\r</Header>\r"
        "<Text|X=0|Y=0|W=20|H=5|Data=\"x\"|Font=|Size=|Style=|Align=|Item=1>");
    makeDatabases();
    addItem({u"A1"_qs});
    addItem({u"A2"_qs});
    const parselabels::PrintJob job =
        print(OutputMode::Screen, {.editMode = true}, parselabels::Layout::fromText(edited));
    EXPECT_EQ(outlines_->of(parselabels::Band::Body).size(), 1);
    EXPECT_EQ(job.lacross, 1);
    EXPECT_EQ(job.ldown, 1);

    // The module's edit mode draws the text being edited instead of the layout's file.
    parselabels::editmode = true;
    parselabels::savetemplate = parselabels::Layout::fromText(edited);
    outlines_->cells.clear();
    QImage picture(600, 900, QImage::Format_RGB32);
    QPainter painter(&picture);
    QString query;
    platform::tell(parselabels::printlabel({.painter = &painter}, query, OutputMode::Screen));
    parselabels::editmode = false;
    EXPECT_EQ(outlines_->of(parselabels::Band::Body).size(), 1);
}

TEST_F(PrintDriver, RecordListPages) {
    records(450, u"<Label|T=0|L=0|A=1|D=10|W=50|H=10||$CSV|PW=210|PH=297||||>"_qs);
    importstuff::currentstartrecord = 200;
    QList<QStringList> rows = listRows();
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows.first().first(), QStringLiteral("R201"));
    EXPECT_EQ(rows.last().first(), QStringLiteral("R400"));
    EXPECT_EQ(window().paging, (QMap<int, bool>{{24, true}, {25, true}, {26, true}}));

    importstuff::currentstartrecord = 400;
    rows = listRows();
    ASSERT_EQ(rows.size(), 50);
    EXPECT_EQ(rows.last().first(), QStringLiteral("R450"));
    EXPECT_EQ(window().paging, (QMap<int, bool>{{24, true}, {25, true}, {26, false}}));

    importstuff::currentstartrecord = 0;
    EXPECT_EQ(listRows().size(), 200);
    EXPECT_EQ(window().paging, (QMap<int, bool>{{24, false}, {25, false}, {26, true}}));
}

TEST_F(PrintDriver, QueryOfTheLayoutOrOfTheCaller) {
    makeDatabases();
    addItem({u"A1"_qs});
    addItem({u"A2"_qs});
    const QString body = u"<Text|X=0|Y=0|W=20|H=5|Data=itemfield0|Font=|Size=|Style=|Align=|Item=1>"_qs;
    useLayout({u"<Label|T=0|L=0|A=1|D=9|W=50|H=10||ambrelitems|PW=210|PH=297||||>"_qs, u"<Title=T>"_qs, u"</Header>"_qs,
               body});
    // Without a query of its own the layout runs the caller's, with its values bound.
    QString query = QStringLiteral("select * from items where itemfield0 = ?");
    list_.clear();
    platform::tell(parselabels::printlabel({}, query, OutputMode::List, 0, 0, {u"A2"_qs}));
    EXPECT_EQ(list_.rows(), (QList<QStringList>{{u"A2"_qs}}));

    useLayout(
        {u"<Label|T=0|L=0|A=1|D=9|W=50|H=10|select * from items where itemfield0 = 'A1'|ambrelitems|PW=210|"
         u"PH=297||||>"_qs,
         u"<Title=T>"_qs, u"</Header>"_qs, body});
    query = QStringLiteral("caller's");
    list_.clear();
    platform::tell(parselabels::printlabel({}, query, OutputMode::List));
    EXPECT_EQ(list_.rows(), (QList<QStringList>{{u"A1"_qs}}));
    EXPECT_EQ(query, QStringLiteral("select * from items where itemfield0 = 'A1'"));

    // A job never starts while another runs.
    parselabels::indraw = true;
    list_.clear();
    platform::tell(parselabels::printlabel({}, query, OutputMode::List));
    EXPECT_TRUE(list_.rows().isEmpty());
    parselabels::indraw = false;
}

}  // namespace
}  // namespace ambrel::testing

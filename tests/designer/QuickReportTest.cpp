// The quick report builder: the layout that the wizard's form makes, line for line, the texts it
// refuses, and its layouts printed through the label engine.

#include "core/Init.h"
#include "designer/QuickReport.h"
#include "labels/LabelTest.h"
#include "labels/PrintDriver.h"
#include "platform/Numbers.h"

#include <QPainter>

namespace ambrel::designer::test {
namespace {

using namespace Qt::StringLiterals;

// The wizard's first settings, on the items table.
QuickReportForm form(const QString& title, std::vector<ReportField> fields, bool across) {
    // One column of 20 rows, each 10 mm high and as wide as the A4 page. The selection fields are
    // left unset, so a plain form asks for every record; tests change single members from here.
    return {.title = title,
            .table = u"items"_s,
            .database = u"ambrelitems"_s,
            .fields = std::move(fields),
            .pageWidth = u"210"_s,
            .pageHeight = u"297"_s,
            .leftMargin = u"10"_s,
            .topMargin = u"10"_s,
            .rows = u"20"_s,
            .rowHeight = u"10"_s,
            .columns = u"1"_s,
            .columnWidth = u"210"_s,
            .across = across,
            .barcodeHeight = u"10"_s,
            .comparison = u"="_s};
}

// A field's number picks its column in the table: 1 is itemfield1, 2 is itemfield2 and 7 is
// itemfield7. The names go into the headings and are what a barcode or selection field is matched
// by.
const ReportField kDescription{u"1"_s, u"Description"_s};
const ReportField kMake{u"2"_s, u"Make"_s};
const ReportField kStatus{u"7"_s, u"Status"_s};

QStringList linesOf(const QuickReportForm& f) {
    const platform::Result<QuickReport> report = buildQuickReport(f);
    // EXPECT and an early return, because ASSERT can only be used in functions that return void.
    // Callers get an empty list on failure and have to check it before indexing.
    EXPECT_TRUE(report.ok()) << report.reason().toStdString();
    if (!report) return {};
    EXPECT_TRUE(report->text.endsWith(u'\r'));
    // The last CR is cut off first; otherwise split() would add an empty line at the end.
    return report->text.chopped(1).split(u'\r');
}

// Arranged down, the fields share one cell: two texts of 4 mm stacked from 2 mm end at 10 mm, the
// row's height. The header block holds headings only, so the typed top margin of 10 mm stands.
TEST(QuickReport, TheStockReportArrangedDown) {
    EXPECT_EQ(linesOf(form(u"Stock"_s, {kDescription, kMake}, false)),
              (QStringList{
                  u"<Label|T=10|L=10|A=1|D=20|W=210|H=10|select * from items|ambrelitems|PW=210|PL=297||||>"_s,
                  u"<Title=Stock>"_s,
                  u"<Colwidths|50%|50%|100%|>"_s,
                  u"<Header>"_s,
                  u"<Headings=Stock|Description|Make|>"_s,
                  u"</Header>"_s,
                  u"<Text|X=0|Y=2|W=210|H=4|Data=itemfield1|Font=Helvetica|Size=10|Style=|Align=Centre|Item=0>"_s,
                  u"<Text|X=0|Y=6|W=210|H=4|Data=itemfield2|Font=Helvetica|Size=10|Style=|Align=Centre|Item=1>"_s,
              }));
}

// Arranged across, the fields stand side by side, 95 mm each. From the left margin of 10 mm they
// end at 200 mm, leaving 10 mm free on the right. The header texts end at about 17.03 mm, above
// the first rule at 17.5611, and the label line's T grows from 10 to 20 to clear the header.
TEST(QuickReport, AcrossCarriesTheHeaderAndFooterBlocks) {
    EXPECT_EQ(
        linesOf(form(u"Stock"_s, {kDescription, kMake}, true)),
        (QStringList{
            u"<Label|T=20|L=10|A=1|D=20|W=210|H=10|select * from items|ambrelitems|PW=210|PL=297||||>"_s,
            u"<Title=Stock>"_s,
            u"<Colwidths|50%|50%|100%|>"_s,
            u"<Header>"_s,
            u"<Headings=Stock|Description|Make|>"_s,
            u"<Text|X=10|Y=8.5611|W=50.05|H=8.46667|Data=%CompanyInfo0|Font=Helvetica|Size=14|Style=Bold|Align=>"_s,
            u"<Text|X=60|Y=8.5611|W=140.05|H=8.46667|Data=\"Stock at //\"|Font=Helvetica|Size=14|Style=Bold|Align=Right>"_s,
            u"<Line|X=0|Y=18.5611|W=210|H=0|WW=2||||>"_s,
            u"<Line|X=0|Y=17.5611|W=210|H=0|WW=1||||>"_s,
            u"</Header>"_s,
            u"<Text|X=0|Y=0|W=95|H=10|Data=itemfield1|Font=Helvetica|Size=10|Style=|Align=Left|Item=0>"_s,
            u"<Text|X=95|Y=0|W=95|H=10|Data=itemfield2|Font=Helvetica|Size=10|Style=|Align=Left|Item=1>"_s,
            u"<Footer=25=>"_s,
            u"<Line|X=0|Y=1.5611|W=210|H=0|WW=1||||>"_s,
            u"<Text|X=10|Y=2.5611|W=49.05|H=10.46667|Data=\"Page ##\"|Font=Helvetica|Size=14|Style=Bold|Align=>"_s,
            u"</Footer>"_s,
        }));
}

// The header is drawn from the page's corner and the rows from the label line's top margin: the
// rows begin where the header ends (its double rule, 2 points wide, at 18.5611 mm), or lower when
// the margin typed is larger.
TEST(QuickReport, TheBodyStartsBelowTheHeader) {
    // Finds the lower edge of an element in millimetres. Field 2 is Y and field 4 the height; a
    // rule has no height, so its thickness in field 5 counts instead, in points. For the double
    // rule that is 18.5611 + 2 * 25.4 / 72, about 19.27 mm.
    const auto bottomOf = [](const QString& line) {
        const QStringList fields = line.split(u'|');
        auto value = [&](int field) { return platform::leadingNumber(fields.value(field).section(u'=', 1)); };
        if (line.startsWith(u"<Line")) return value(2) + value(5) * 25.4 / 72;
        return value(2) + value(4);
    };
    // Margins of 0 and 10 mm would put rows inside the header and are raised to 20; 25 is already
    // clear of it and stays as typed.
    for (const auto& [typed, top] : {std::pair{u"10"_s, u"20"_s}, {u"0"_s, u"20"_s}, {u"25"_s, u"25"_s}}) {
        SCOPED_TRACE(typed.toStdString());
        QuickReportForm across = form(u"Stock"_s, {kDescription, kMake}, true);
        across.topMargin = typed;
        const QStringList lines = linesOf(across);
        ASSERT_GE(lines.size(), 10);
        EXPECT_EQ(lines[0].section(u'|', 1, 1), u"T="_s + top);
        double header = 0;
        // Six lines from "<Header>" on cover the headings, two texts and two rules, and stop
        // before the body.
        for (const QString& line : lines.mid(lines.indexOf(u"<Header>"_s), 6)) {
            if (line.startsWith(u"<Text") || line.startsWith(u"<Line")) header = std::max(header, bottomOf(line));
        }
        // Shows that the rule was really found; with header still 0 the comparison after it would
        // pass for nothing.
        EXPECT_GT(header, 18.5611);
        EXPECT_GE(platform::leadingNumber(top), header);
    }
}

TEST(QuickReport, BarcodeFieldsTakeTheirOwnHeight) {
    // Make comes first here, and the barcode is chosen by the field's name, not by its place in
    // the list.
    QuickReportForm down = form(u"Tags"_s, {kMake, kDescription}, false);
    down.rowHeight = u"12"_s;
    down.barcodeField = u"Make"_s;
    // The first six lines are the label, title, column widths, header, headings and header end.
    // The barcode runs from 2 mm for its own 10 mm, so the text after it starts at 12.
    const QStringList lines = linesOf(down);
    EXPECT_EQ(lines.mid(6),
              (QStringList{
                  u"<Barcode|X=0|Y=2|W=80|H=10|Data=itemfield2|Type=Code 128|Width=210|Align=Centre|Item=0>"_s,
                  u"<Text|X=0|Y=12|W=210|H=2.5|Data=itemfield1|Font=Helvetica|Size=10|Style=|Align=Centre|Item=1>"_s,
              }));
    QuickReportForm across = form(u"Tags"_s, {kMake, kDescription}, true);
    across.barcodeField = u"Make"_s;
    // The header texts and rules push the first body line to index 10. The barcode's box now has
    // the width of its column, 95 mm, while its scale stays 80.
    EXPECT_EQ(linesOf(across)[10],
              u"<Barcode|X=0|Y=0|W=80|H=10|Data=itemfield2|Type=Code 128|Width=95|Align=Centre|Item=0>"_s);
    // Seven fields share the width in whole per cents.
    const QStringList seven = linesOf(form(u"Seven"_s, std::vector<ReportField>(7, kMake), false));
    // 100 / 7 is cut to 14, so the seven shares add up to 98; the closing 100% is there whatever
    // the number of fields.
    EXPECT_EQ(seven[2], u"<Colwidths|14%|14%|14%|14%|14%|14%|14%|100%|>"_s);
    EXPECT_EQ(seven.size(), 6 + 7);
}

TEST(QuickReport, TheSelection) {
    struct Case {
        const char* name;
        QString table;
        QString field;
        QString number;
        QString comparison;
        SelectionValue value;
        QString typed;
        QString query;    // field 8 of the label line
        QString prompts;  // fields 12 to 14
    };
    // A selection needs a field name: the first case has a number and a comparison but no name,
    // and gets no "where". A typed quote is doubled to stay inside the SQL string. The second
    // prompt is "%<f3>" in the query and the third "%<f4>", one more than the prompt's own number.
    // For prompts the typed text is the caption, with "Custom Field 2" standing in when it is
    // empty.
    const Case cases[] = {
        {"none", u"items"_s, {}, u"7"_s, u"="_s, SelectionValue::Out, {}, u"select * from items"_s, u"||"_s},
        {"status out",
         u"items"_s,
         u"Status"_s,
         u"7"_s,
         u"="_s,
         SelectionValue::Out,
         {},
         u"select * from items where itemfield7 = 'OUT'"_s,
         u"||"_s},
        {"typed with a quote", u"users"_s, u"Surname"_s, u"3"_s, u"like"_s, SelectionValue::Typed, u"O'Hara%"_s,
         u"select * from users where userfield3 like 'O''Hara%'"_s, u"||"_s},
        {"typed nothing",
         u"items"_s,
         u"Make"_s,
         u"2"_s,
         u"="_s,
         SelectionValue::Typed,
         {},
         u"select * from items where itemfield2 = ''"_s,
         u"||"_s},
        {"second prompt, no caption",
         u"items"_s,
         u"Make"_s,
         u"2"_s,
         u">"_s,
         SelectionValue::Prompt2,
         {},
         u"select * from items where itemfield2 > '%<f3>'"_s,
         u"|Custom Field 2|"_s},
        {"third prompt, captioned", u"items"_s, u"Make"_s, u"2"_s, u"<"_s, SelectionValue::Prompt3, u"Make from"_s,
         u"select * from items where itemfield2 < '%<f4>'"_s, u"||Make from"_s},
        {"a location field",
         u"locations"_s,
         u"Room"_s,
         u"77"_s,
         u"="_s,
         SelectionValue::Empty,
         {},
         u"select * from locations where locfield2 = ''"_s,
         u"||"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickReportForm f = form(u"R"_s, {{u"77"_s, u"Room"_s}}, false);
        f.table = c.table;
        f.selectionField = c.field;
        f.selectionNumber = c.number;
        f.comparison = c.comparison;
        f.value = c.value;
        f.typedValue = c.typed;
        // value(0) gives an empty string if no layout was made, which splits into one field and is
        // stopped by the size check below.
        const QStringList label = linesOf(f).value(0).split(u'|');
        ASSERT_EQ(label.size(), 15);
        EXPECT_EQ(label[7], c.query);
        // Split counts from 0, so the three prompts, fields 12 to 14 of the line, begin at index
        // 11.
        EXPECT_EQ(label.mid(11, 3).join(u'|'), c.prompts);
    }
    // A field number names its column the same way in the body.
    QuickReportForm rooms = form(u"Rooms"_s, {{u"77"_s, u"Room"_s}}, false);
    rooms.table = u"locations"_s;
    // Number 77 is locfield2 in the body as in the query above, so both name the same column.
    EXPECT_TRUE(linesOf(rooms)[6].contains(u"|Data=locfield2|"_s));
}

TEST(QuickReport, FormsThatCannotMakeALayout) {
    struct Case {
        const char* name;
        QString title;
        std::vector<ReportField> fields;
        QString typed;
        QString reason;
    };
    const QString name =
        u"A layout's name cannot hold a folder separator, \"..\", \"|\", \"=\" or a line break, nor "
        u"begin with \".\""_s;
    const QString value = u"The selection value cannot hold \"|\", \"\\\", \"%<\" or a line break"_s;
    // The first case lacks both title and fields and expects the title's message, which fixes the
    // order of the checks. A quote is not among the refused characters, since it can be doubled.
    const Case cases[] = {
        {"no title, no fields", {}, {}, {}, u"You have not entered a title for the report"_s},
        {"no fields", u"T"_s, {}, {}, u"You have not set any fields for the report"_s},
        {"a folder", u"../Stock"_s, {kMake}, {}, name},
        {"a separator", u"A/B"_s, {kMake}, {}, name},
        {"a backslash", u"A\\B"_s, {kMake}, {}, name},
        {"hidden", u".Stock"_s, {kMake}, {}, name},
        {"a bar", u"A|B"_s, {kMake}, {}, name},
        {"an equals sign", u"A=B"_s, {kMake}, {}, name},
        {"a line break", u"A\rB"_s, {kMake}, {}, name},
        {"a bar in the value", u"T"_s, {kMake}, u"a|b"_s, value},
        {"a backslash in the value", u"T"_s, {kMake}, u"a\\"_s, value},
        {"a placeholder in the value", u"T"_s, {kMake}, u"%<f2>"_s, value},
        {"a line end in the value", u"T"_s, {kMake}, u"a\nb"_s, value},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickReportForm f = form(c.title, c.fields, true);
        // A selection is set for every case, so the typed value is one that would go into the
        // query.
        f.selectionField = u"Make"_s;
        f.selectionNumber = u"2"_s;
        f.typedValue = c.typed;
        const platform::Result<QuickReport> report = buildQuickReport(f);
        EXPECT_FALSE(report.ok());
        EXPECT_EQ(report.reason(), c.reason);
    }
}

// A fixture of its own name on the plain label engine; the reports are printed here, not edited,
// so the designer's hook is not installed.
class QuickReportPrint : public testing::LabelTest {};

// The layouts print as their lines say: each record a row (down) or a line of columns (across),
// the header's rule across the page and the footer's page number at the page's foot.
TEST_F(QuickReportPrint, TheLayoutsPrintThroughTheLabelEngine) {
    makeDatabases();
    // The values fill itemfield0 onwards: the second is the description, the third the make and
    // the eighth, itemfield7, the status that the first report selects by.
    addItem({u"A1"_s, u"Drill"_s, u"Ace"_s, u""_s, u""_s, u""_s, u""_s, u"OUT"_s});
    addItem({u"A2"_s, u"Saw"_s, u"Bolt"_s, u""_s, u""_s, u""_s, u""_s, u"IN"_s});

    QuickReportForm down = form(u"Out"_s, {kDescription, kMake}, false);
    down.selectionField = u"Status"_s;
    down.selectionNumber = u"7"_s;
    down.value = SelectionValue::Out;
    useLayout(buildQuickReport(down)->text.chopped(1).split(u'\r'), u"Out"_s);
    EXPECT_EQ(listRows(), (QList<QStringList>{{u"Drill"_s, u"Ace"_s}}));
    // A4 at 72 pixels an inch: 210 by 297 mm is 595 by 842 pixels.
    const QImage rows = render(parselabels::OutputMode::Print, 595, 842);
    savePicture(rows, u"quick-report-down.png"_s);
    // One record: its cell 10 mm down, its texts at 2 and 6 mm, centred in the 210 mm box.
    auto inked = [&](const QImage& page, double left, double top, double right, double bottom) {
        for (int x = testing::mmPixels(left); x < testing::mmPixels(right); ++x)
            for (int y = testing::mmPixels(top); y < testing::mmPixels(bottom); ++y)
                if (testing::dark(page, x, y)) return true;
        return false;
    };
    // The cell starts 10 mm in, so the middle of the 210 mm box is at 115 mm, the centre of the
    // strip from 100 to 130.
    EXPECT_TRUE(inked(rows, 100, 12, 130, 16));
    EXPECT_TRUE(inked(rows, 100, 16, 130, 20));
    // A second record would fill the next row, from 20 to 30 mm down.
    EXPECT_FALSE(inked(rows, 0, 21, 210, 40));  // the second record is not OUT
    EXPECT_FALSE(inked(rows, 0, 0, 210, 11));

    const QuickReportForm across = form(u"All"_s, {kDescription, kMake}, true);
    useLayout(buildQuickReport(across)->text.chopped(1).split(u'\r'), u"All"_s);
    EXPECT_EQ(listRows(), (QList<QStringList>{{u"Drill"_s, u"Ace"_s}, {u"Saw"_s, u"Bolt"_s}}));
    // On A4, whose height places the footer.
    QImage page(595, 842, QImage::Format_RGB32);
    // A new QImage of this format holds uninitialised pixels, so without the fill the checks for
    // blank areas would read chance values.
    page.fill(Qt::white);
    QPainter painter(&page);
    QString query;
    platform::tell(
        parselabels::printlabel({.painter = &painter, .printHeight = 842}, query, parselabels::OutputMode::Print));
    // Painting has to end before the picture is saved and its pixels are read.
    painter.end();
    savePicture(page, u"quick-report-across.png"_s);
    // One pixel below the rule's upper edge, to fall within its thickness of 2 points, which is 2
    // pixels at this scale.
    EXPECT_TRUE(testing::dark(page, testing::mmPixels(100), testing::mmPixels(18.5611) + 1));  // the rule
    EXPECT_TRUE(inked(page, 60, 8.5, 200, 17));                                                // the title
    // The rule ends at about 19.27 mm and the rows begin at 20, so this narrow strip has to stay
    // white.
    EXPECT_FALSE(inked(page, 60, 19.5, 200, 20));  // nothing between the rule and the first row
    EXPECT_TRUE(inked(page, 10, 20, 60, 30));      // first record, first column, in the cell at 20 mm
    EXPECT_TRUE(inked(page, 105, 20, 150, 30));    // its second column 95 mm on
    EXPECT_TRUE(inked(page, 10, 30, 60, 40));      // the second record a row of 10 mm below
    // The footer is 25 mm high, so it starts at 272 mm on the page, and its text stands about 2.5
    // mm below that.
    EXPECT_TRUE(inked(page, 10, 297 - 25 + 2.5, 60, 297 - 25 + 10));  // "Page 1" at the foot
    // Two records of 10 mm end at 40 mm and the footer starts at 272, so the space between them
    // stays empty.
    EXPECT_FALSE(inked(page, 10, 50, 200, 260));
}

}  // namespace
}  // namespace ambrel::designer::test

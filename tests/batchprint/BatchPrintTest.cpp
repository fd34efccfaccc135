// The batch printer: every layout the program ships and the test layouts printed to PDF without
// a window, the same pages each time whatever was printed before, and the program's command line.

#include "batchprint/BatchPrint.h"
#include "core/Init.h"
#include "labels/LabelTest.h"
#include "labels/Renderer.h"
#include "platform/Dates.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>

namespace ambrel::testing {
namespace {

// Prints layouts through batchprint::printToPdf inside the test process, and through the
// ambrel-print program as a child process, then compares the pages, exit codes and messages. SetUp
// fills the databases, a CSV file and the window's prompt fields once for each test, so both ways
// of printing draw on the same few records. The first test turns each PDF into pictures and
// compares those, beside a screen preview of the same layout. The second writes small layouts into
// the test's own folder and points the child at that folder through its environment.
class BatchPrint : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        makeDatabases();
        // The empty strings only pad the list, so that OUT, U1 and the number land at positions 7,
        // 12 and 17. The log row below repeats all three values, which keeps the item and its
        // transaction in agreement.
        addItem(QStringList{u"A1"_qs, u"Drill"_qs} + QStringList(5) + QStringList{u"OUT"_qs} + QStringList(4) +
                QStringList{u"U1"_qs} + QStringList(4) + QStringList{u"3786825600"_qs});
        addItem({u"A2"_qs, u"Saw"_qs});
        // The item label's prompt reads the field that the despatch documents read as the
        // transaction; the location register lists the locations.
        addItem({u"T9"_qs, u"Tape measure"_qs});
        execute(init::locbase, u"insert into locations (locfield0, locfield1) values ('L1', 'Store room')"_qs);
        addUser({u"U1"_qs, u"Mr"_qs, u"Ann"_qs, u"Lee"_qs, QString(), u"1 High St"_qs});
        // The row ties the other records together: item A1, user U1 and dispatch number T9. The
        // prompts set at the end of this method ask for that same T9 and U1.
        execute(init::logbase,
                u"insert into log (date, seconds, itemid, userid, status, dispnum, units, price, discount, tax) "
                u"values ('01/12/2026', '3786825600', 'A1', 'U1', 'OUT', 'T9', 2, '5.00', '0', '20')"_qs);
        // Layouts reach these columns by position from 0, so in the first row ~0 is Saw, ~1 is
        // S-77 and ~2 is OUT. The rows hold no item code, which lets the command line test tell a
        // CSV page from a database page.
        writeFile(QStringLiteral("stock.csv"), "Saw,S-77,OUT\nDrill,D-12,IN\n");
        // What the component checks and the reorder list show.
        writeFile(QStringLiteral("importcomponents.txt"), "K1,P1,1,\"Saw, big\",Missing\rK2,,0,Complete\r");
        // An update that matches no row succeeds silently, so A2 has to be added before this runs.
        execute(init::itemsbase, u"update items set itemfield15 = '5' where itemfield0 = 'A2'"_qs);
        // The prompts of the despatch documents: the transaction and the user.
        window().fields[2] = QStringLiteral("T9");
        window().fields[3] = QStringLiteral("U1");
    }

    // The layouts the program ships, and labels of every element kind, one with a text too large
    // for the glyph cache.
    QStringList layouts() {
        QStringList files;
        const QDir shipped(QStringLiteral(AMBREL_LAYOUTS_FOLDER));
        // Sorting by name fixes which layout follows which, and so which one is printed in between
        // in the test below.
        for (const QString& name : shipped.entryList(QDir::Files, QDir::Name)) files << shipped.filePath(name);
        const QString labelLine =
            QStringLiteral("<Label|T=5|L=5|A=2|D=2|W=90|H=40||") + path(u"stock.csv"_qs) + u"|PW=200|PH=100||||>"_qs;
        // The grid is two across and two down, with two CSV rows to fill it. For the Drill row the
        // text shows Drill, the barcode holds D-12 and the indicator picks the IN colour, 0,255,0.
        files << useLayout({labelLine, u"<Title=Shelf>"_qs, u"</Header>"_qs,
                            u"<Text|X=5|Y=5|W=30|H=6|Data=~0|Font=Arial|Size=12|Style=Bold|Align=|Item=1>"_qs,
                            u"<Barcode|X=5|Y=14|W=100|H=15|Data=~1|Type=Code 128|Width=50|Align=|Item=2|Humans=1|"_qs,
                            u"<Line|X=5|Y=35|W=50|H=0|WW=2||||>"_qs, u"<Rect|X=60|Y=3|W=15|H=8|WW=1>"_qs,
                            u"<Indicator|X=80|Y=20|W=8|H=8|Data=~2|Colours=IN-0,255,0~OUT-255,0,0~|>"_qs},
                           u"Shelf"_qs);
        // The caret joins values, so the 70 point text of the first row reads Saw/rof. The 9 point
        // text after it names no font.
        files << useLayout({labelLine, u"<Title=Large>"_qs, u"</Header>"_qs,
                            u"<Text|X=0|Y=0|W=90|H=40|Data=~0^\"/rof\"|Font=Sans|Size=70|Style=|Align=|Item=1>"_qs,
                            u"<Text|X=0|Y=30|W=90|H=5|Data=~1|Font=|Size=9|Style=|Align=|Item=1>"_qs},
                           u"Large"_qs);
        return files;
    }

    // Returns the path even when printing failed, after recording the failure. EXPECT is needed
    // here because a gtest ASSERT cannot be used in a function that returns a value. A second call
    // with the same name writes to the same path, so the pages must be read before that.
    QString print(const QString& layout, const QString& name) {
        const QString pdf = path(name + u".pdf"_qs);
        const platform::Status printed = batchprint::printToPdf({.layout = layout, .pdf = pdf});
        EXPECT_TRUE(printed.ok()) << printed.reason().toStdString();
        return pdf;
    }

    // The pages of a PDF file as pictures.
    static QList<QImage> pages(const QString& pdf) {
        QList<QImage> pictures;
        // Pages count from 1. A file without pages gives an empty list, which would equal another
        // empty list, so a caller must check for that first.
        for (int page = 1; page <= pdfPageCount(pdf); ++page) pictures << pdfPage(pdf, page, 50);
        return pictures;
    }

    // The layout's preview, as the reports page draws it.
    static QImage preview(const QString& layout) {
        QImage picture(600, 600, QImage::Format_RGB32);
        // A new QImage holds undefined pixels. Without this fill, two previews of one layout could
        // differ wherever nothing is drawn.
        picture.fill(Qt::white);
        QPainter painter(&picture);
        parselabels::PrintJob job({.mode = parselabels::OutputMode::Screen});
        // A layout that does not load is drawn as a default Layout instead of ending the test
        // here.
        platform::tell(
            parselabels::render(parselabels::Layout::load(layout).valueOr(parselabels::Layout()), job, painter));
        return picture;
    }
};

TEST_F(BatchPrint, TheSamePagesEveryTime) {
    const QStringList files = layouts();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& layout = files.at(i);
        // The last layout wraps round to the first. The two layouts added by layouts() mean the
        // list has at least two entries, so the other one is a different entry.
        const QString& other = files.at((i + 1) % files.size());
        SCOPED_TRACE(layout.toStdString());
        const QList<QImage> first = pages(print(layout, u"first"_qs));
        const QImage firstPreview = preview(layout);
        // Stops before the comparisons, which would pass without proving anything if each print
        // gave no pages.
        ASSERT_FALSE(first.isEmpty());
        savePicture(first.first(), QStringLiteral("batch-") + QFileInfo(layout).fileName() + u".png"_qs);
        // Again, after another layout and right after itself.
        print(other, u"other"_qs);
        preview(other);
        // The print and preview of the other layout have just run, so a font, colour or position
        // left over from them would show here. The third print follows the same layout instead,
        // which catches state that a layout leaves for itself.
        EXPECT_EQ(pages(print(layout, u"second"_qs)), first);
        EXPECT_EQ(preview(layout), firstPreview);
        EXPECT_EQ(pages(print(layout, u"third"_qs)), first);
        EXPECT_EQ(preview(layout), firstPreview);
    }
}

TEST_F(BatchPrint, CommandLine) {
    // The text joins a database field and a CSV column, and the expected pages show just one of
    // them for each source: A1 from the items table, S-77 from the CSV file. The query's order by
    // keeps A1, A2, T9 in a fixed order.
    useLayout({u"<Label|T=0|L=0|A=1|D=5|W=100|H=10|select * from items order by itemfield0|ambrelitems|PW=100|PH=60||"
               u"||>"_qs,
               u"<Title=Items>"_qs, u"</Header>"_qs,
               u"<Text|X=0|Y=0|W=50|H=5|Data=itemfield0^\" \"^~1|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs},
              u"Items"_qs);
    useLayout({u"<Label|T=0|L=0|A=1|D=5|W=100|H=10||ambrelitems|PW=100|PH=60||||>"_qs, u"</Header>"_qs,
               u"<Text|X=0|Y=0|W=50|H=5|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs},
              u"No query"_qs);
    // What makes a layout print nothing is said, rather than "no records".
    for (const auto& [grid, name] : {std::pair{u"A=0|D=5"_qs, u"No columns"_qs}, {u"A=1|D=-5"_qs, u"No rows"_qs}}) {
        useLayout(
            {u"<Label|T=0|L=0|"_qs + grid + u"|W=100|H=10|select * from items|ambrelitems|PW=100|PH=60||||>"_qs,
             u"</Header>"_qs, u"<Text|X=0|Y=0|W=50|H=5|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs},
            name);
    }
    useLayout({u"<Label|T=0|L=0|A=1|D=5|W=100|H=10|select * from lenders|ambrelitems|PW=100|PH=60||||>"_qs,
               u"</Header>"_qs, u"<Text|X=0|Y=0|W=50|H=5|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"_qs},
              u"No table"_qs);
    // The file exists and can be read but holds only blanks and line ends, so it has to fail
    // differently from a layout that is not there.
    writeFile(u"LabelTemplates/Empty"_qs, "\n  \n");
    const QString layouts = path(u"LabelTemplates"_qs);
    struct Case {
        const char* name;
        QStringList arguments;
        // 0 when the PDF was written, 1 when a well-formed request could not be carried out, 2
        // when the arguments themselves are wrong and the usage text is shown.
        int code;
        QString error;  // what the program says
        QString text;   // of the PDF's first page
    } cases[] = {
        {"the layout's own records", {u"Items"_qs, u"--pdf"_qs, u"out.pdf"_qs}, 0, QString(), u"A1\nA2\nT9"_qs},
        {"a CSV file instead",
         {u"Items"_qs, u"--csv"_qs, path(u"stock.csv"_qs), u"--pdf"_qs, u"out.pdf"_qs},
         0,
         QString(),
         u"S-77\nD-12"_qs},
        {"a database by its key",
         {u"Items"_qs, u"--database"_qs, u"ambrelitems"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         0,
         QString(),
         u"A1\nA2\nT9"_qs},
        {"a database the program does not have",
         {u"Items"_qs, u"--database"_qs, u"nosuch"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         1,
         u"nosuch is not one of the program's databases"_qs,
         QString()},
        {"a layout that is not there",
         {u"None"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         1,
         u"Cannot read "_qs + path(u"LabelTemplates/None"_qs),
         QString()},
        {"a CSV file that is not there",
         {u"Items"_qs, u"--csv"_qs, u"none.csv"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         1,
         u"Cannot read "_qs + path(u"LabelTemplates/none.csv"_qs),
         QString()},
        {"no records", {u"No query"_qs, u"--pdf"_qs, u"out.pdf"_qs}, 1, u"No records to print from"_qs, QString()},
        // As the program says it.
        {"an empty layout",
         {u"Empty"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         1,
         u"The layout \"Empty\" is empty: it has nothing to print."_qs,
         QString()},
        {"a grid of no columns",
         {u"No columns"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         1,
         u"The layout's grid has no cells: \"A=0\" gives no labels across."_qs,
         QString()},
        {"a grid of no rows",
         {u"No rows"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         1,
         u"The layout's grid has no cells: \"D=-5\" gives no labels down."_qs,
         QString()},
        // The database's own words follow.
        {"a query on a table that is not there",
         {u"No table"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         1,
         u"The layout's records could not be read.\nno such table: lenders"_qs,
         QString()},
        {"a file that cannot be written",
         {u"Items"_qs, u"--pdf"_qs, path(u"none/out.pdf"_qs)},
         1,
         u"Cannot write "_qs + path(u"none/out.pdf"_qs),
         QString()},
        {"no output", {u"Items"_qs}, 2, batchprint::usage(), QString()},
        {"two sources",
         {u"Items"_qs, u"--csv"_qs, u"a"_qs, u"--database"_qs, u"b"_qs, u"--pdf"_qs, u"out.pdf"_qs},
         2,
         batchprint::usage(),
         QString()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Rows share one output name. A PDF left by the row before would make a failed run look as
        // if it had written one.
        QFile::remove(path(u"LabelTemplates/out.pdf"_qs));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child is a separate process and sees nothing of this fixture's objects, so it is led
        // to the test's databases by this variable. The rest of the environment is kept.
        environment.insert(u"AMBREL_HOME"_qs, folder_.path());
        program.setProcessEnvironment(environment);
        // Relative names such as out.pdf are resolved against this folder, where the checks below
        // look for them.
        program.setWorkingDirectory(layouts);
        program.start(QCoreApplication::applicationDirPath() + u"/ambrel-print"_qs, row.arguments);
        // False when the program did not start or ran for more than a minute. The exit code would
        // then mean nothing, so the remaining rows are not run either.
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString said = QString::fromUtf8(program.readAllStandardError());
        EXPECT_EQ(program.exitCode(), row.code) << said.toStdString();
        if (!row.error.isEmpty()) {
            EXPECT_TRUE(said.contains(row.error)) << said.toStdString();
        }
        const QString pdf = QDir(layouts).filePath(u"out.pdf"_qs);
        // Checks both ways: a successful run leaves the PDF, and a failed one must not leave any
        // file under that name.
        EXPECT_EQ(QFile::exists(pdf), row.code == 0);
        if (row.code == 0) {
            // Both sides have runs of blanks and line ends reduced to single blanks, so A1, A2 and
            // T9 must come in that order but their line breaks do not count.
            EXPECT_EQ(pdfText(pdf, 1).simplified(), row.text.simplified());
        }
    }
}

}  // namespace
}  // namespace ambrel::testing

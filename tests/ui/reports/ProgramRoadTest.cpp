// The reports as the operator reaches them in the assembled program, each output read back: a
// layout printed to a PDF file, viewed as a list, exported as a CSV file; a popular report; the
// item on screen printed with the item label and with a layout of "CurrentItem". Layouts are
// chosen by the titles the menus show, which are not their files' names.

#include "app/ShellDatabase.h"
#include "app/ShippedFiles.h"
#include "core/Init.h"
#include "desk/RecordDesk.h"
#include "import/RecordImport.h"
#include "labels/Parselabels.h"
#include "platform/Dates.h"
#include "platform/ScriptedResponder.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/main/MainHandlers.h"
#include "ui/reports/ReportsFixture.h"
#include "ui/reports/labelsetup.h"
#include "ui/thermal/ThermalWin.h"

#include <QDirIterator>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

namespace ambrel::ui::test {
namespace {

using namespace Qt::StringLiterals;

// One text a record, in a layout of one column: a list, a CSV file and a PDF show its records.
QStringList listLayout(const QString& title, const QString& where, const QString& prompts = u"||"_s) {
    return {
        u"<Label|T=10|L=10|A=1|D=20|W=150|H=8|select * from items "_s + where +
            u" order by itemfield0|ambrelitems|PW=210|PH=297|"_s + prompts + u"|>"_s,
        u"<Title="_s + title + u'>',
        u"</Header>"_s,
        u"<Text|X=0|Y=0|W=40|H=6|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"_s,
        u"<Text|X=45|Y=0|W=100|H=6|Data=itemfield1|Font=Arial|Size=10|Style=|Align=|Item=2>"_s,
    };
}

class ProgramRoadTest : public ReportsFixture {
protected:
    // The next print dialog prints to the PDF file.
    QString printTo(const QString& name) {
        const QString file = path(name);
        responder_.onPrinterDialog([file](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        });
        return file;
    }
    static QString pdfText(const QString& file) {
        QProcess tool;
        tool.start(u"pdftotext"_s, {file, u"-"_s});
        EXPECT_TRUE(tool.waitForFinished(30000));
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    // The text of the shipped "Item Record Card" printed from the item page showing `id`.
    QString recordCardOf(const QString& id) {
        window().TabPanel1().setValue(MainWindow::ItemPage);
        window().Itemfield(0)->setText(id);
        const QString card = printTo(u"card.pdf"_s);
        fromMenu(30, u"Item Record Card"_s);
        return pdfText(card);
    }
    QList<QStringList> listed() {
        QList<QStringList> rows;
        const platform::ListBox& list = window().ListBox1();
        for (int row = 0; row < list.rowCount(); ++row) rows << QStringList{list.cell(row, 0), list.cell(row, 1)};
        return rows;
    }
};

TEST_F(ProgramRoadTest, ALayoutPrintsListsAndExports) {
    writeLayout(u"stock.lay"_s, listLayout(u"Stock In Hand"_s, u"where itemfield7 = 'IN'"_s));
    chooseLayout(u"Reports"_s, u"Stock In Hand"_s);

    const QString pdf = printTo(u"stock.pdf"_s);
    fromMenu(2, u"Print"_s);
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"Cordless drill"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"B300"_s));
    EXPECT_FALSE(printed.contains(u"Hand saw"_s));

    fromMenu(1, u"View As List"_s);
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
    EXPECT_EQ(listed(), (QList<QStringList>{{u"A100"_s, u"Cordless drill"_s}, {u"B300"_s, u"Spirit level"_s}}));

    window().dobuttons(8);
    chooseLayout(u"Reports"_s, u"Stock In Hand"_s);
    const QString csv = path(u"stock.csv"_s);
    responder_.choosePath(csv);
    fromMenu(1, u"Export As CSV File"_s);
    // A layout with a header has a headings line first, empty without "<Headings=".
    EXPECT_EQ(QString::fromUtf8(readFile(u"stock.csv"_s)),
              u"\r\n\"A100\",\"Cordless drill\"\r\n\"B300\",\"Spirit level\"\r\n"_s);
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::ReportsPage);
}

// The shipped item list, its top margin moved down so far that the last row of the grid no longer
// fits on the paper: that row goes to the next page, and the print of many pages holds every
// record, each once, as the CSV export of the same layout does, which shows each item's category.
TEST_F(ProgramRoadTest, AMultiPagePrintWithAMovedMarginHoldsEveryRecordOfItsExport) {
    ASSERT_TRUE(app::installShippedFiles(QStringLiteral(AMBREL_SOURCE_FOLDER "/data"), path(QString())).ok());
    for (int n = 1; n <= 100; ++n) {
        app::test::execute(init::itemsbase,
                           u"insert into items (itemfield0, itemfield1, itemfield7) values (?, ?, ?)"_s,
                           {u"P%1"_s.arg(n, 4, 10, QChar(u'0')), u"Part"_s, u"IN"_s});
    }
    app::test::execute(init::itemsbase,
                       u"update items set itemfield2 = 'Acme', itemfield16 = 'Tools' where itemfield0 = 'A100'"_s);
    chooseLayout(u"Reports"_s, u"Item List"_s);
    fromMenu(0, u"Edit Size"_s);
    labelsetup* size = labelsetup::existingInstance();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->control(u"topm")->text(), u"25"_s);
    size->control(u"topm")->setText(u"30"_s);
    size->control<platform::Button>(u"PushButton1")->push();
    ASSERT_TRUE(layout(u"Item List"_s).startsWith("<Label|T=30|"));

    const QRegularExpression id(u"\\b(?:P\\d{4}|A100|A200|B300)\\b"_s);
    const auto ids = [&id](const QString& text) {
        QStringList found;
        for (auto match = id.globalMatch(text); match.hasNext();) found << match.next().captured();
        found.sort();
        return found;
    };
    // On the layout's A4 paper, 297 mm: rows of 6 mm from 30 mm down, 44 a page.
    const QString pdf = path(u"items.pdf"_s);
    responder_.onPrinterDialog([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    fromMenu(2, u"Print"_s);
    const QString printed = pdfText(pdf);
    responder_.choosePath(path(u"items.csv"_s));
    fromMenu(1, u"Export As CSV File"_s);
    const QString file = QString::fromUtf8(readFile(u"items.csv"_s));
    // The category under "Category", not the make.
    EXPECT_TRUE(
        file.startsWith(u"\"ID\",\"Description\",\"Category\",\"Status\",\"Held By\",\r\n"
                        u"\"A100\",\"Cordless drill\",\"Tools\",\"IN\",\"\"\r\n"_s))
        << file.toStdString();
    const QStringList exported = ids(file);
    ASSERT_EQ(exported.size(), 103);
    EXPECT_EQ(ids(printed).size(), exported.size());
    EXPECT_EQ(ids(printed), exported);
    EXPECT_EQ(printed.count(u'\f'), 3) << printed.toStdString();
}

TEST_F(ProgramRoadTest, APopularReportListsTheLayoutOfItsTitle) {
    writeLayout(u"Popular Reports/out.lay"_s, listLayout(u"Items Lent Out"_s, u"where itemfield7 = 'OUT'"_s));
    writeLayout(u"Popular Reports/all.lay"_s, listLayout(u"Every Item"_s, QString()));
    window().dobuttons(0);
    menus_.choose(u"Items Lent Out"_s);
    press(u"Box3", 22);
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
    EXPECT_EQ(listed(), (QList<QStringList>{{u"A200"_s, u"Hand saw"_s}}));
}

TEST_F(ProgramRoadTest, TheItemOnScreenPrintsWithItsLayouts) {
    writeLayout(u"ItemLabel"_s, listLayout(u"Item Label"_s, u"where itemfield0 = '%<f2>'"_s));
    QStringList card = listLayout(u"Item Card"_s, u"where itemfield0 = '%<f2>'"_s);
    card << u"<Text|X=0|Y=7|W=40|H=6|Data=\"CARD\"|Font=Arial|Size=10|Style=|Align=|Item=3>"_s;
    writeLayout(u"CurrentItem/card.lay"_s, card);
    window().TabPanel1().setValue(MainWindow::ItemPage);
    window().Itemfield(0)->setText(u" A200 "_s);

    const QString label = printTo(u"label.pdf"_s);
    fromMenu(30, u"Print A Label For This Item"_s);
    EXPECT_EQ(window().control(u"labstart", 2)->text(), u"A200"_s);
    QString printed = pdfText(label);
    EXPECT_TRUE(printed.contains(u"Hand saw"_s)) << printed.toStdString();
    EXPECT_FALSE(printed.contains(u"Cordless drill"_s));

    const QString cardFile = printTo(u"card.pdf"_s);
    fromMenu(30, u"Item Card"_s);
    printed = pdfText(cardFile);
    EXPECT_TRUE(printed.contains(u"Hand saw"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"CARD"_s));
}

// Notes that come in by import are on the shipped record card as the item page shows them, though
// the item was never opened and saved.
TEST_F(ProgramRoadTest, ImportedNotesAreOnTheRecordCardAsOnThePage) {
    ASSERT_TRUE(app::installShippedFiles(QStringLiteral(AMBREL_SOURCE_FOLDER "/data"), path(QString())).ok());
    writeFile(u"notes.csv"_s, "C400,Ladder,\"Keep the feet clean\r\nSecond step loose\"\r\n");
    const importstuff::ImportReport imported = importstuff::dbimport2(
        {.table = u"items"_s, .path = path(u"notes.csv"_s)}, {.columnMap = [] {
            // The ID, the description and, in row 8, the notes.
            return importstuff::ColumnMap{.sources = {u"1"_s, u"2"_s, {}, {}, {}, {}, {}, {}, u"3"_s}};
        }});
    ASSERT_EQ(imported.inserted, 1);

    const QString printed = recordCardOf(u"C400"_s);
    EXPECT_TRUE(printed.contains(u"Ladder"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"Keep the feet clean\nSecond step loose"_s)) << printed.toStdString();

    desk::dbitemgoto(u"C400"_s, u"items", 0);
    EXPECT_EQ(window().Itemfield(36)->text(), u"Keep the feet clean\rSecond step loose");
    EXPECT_EQ(window().Itemfield(8)->text(), u"");
}

// The layout chosen stays chosen when the operator leaves the page and comes back: the page shows
// it, and its list, file and print hold its records.
TEST_F(ProgramRoadTest, TheChosenLayoutStaysAcrossPageChanges) {
    writeLayout(u"stock.lay"_s, listLayout(u"Stock In Hand"_s, u"where itemfield7 = 'IN'"_s));
    chooseLayout(u"Reports"_s, u"Stock In Hand"_s);
    const QString chosen = parselabels::labellayoutname;
    window().dobuttons(0);
    window().dobuttons(8);
    responder_.clear();  // the booking page's word on its first user
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::ReportsPage);
    EXPECT_EQ(parselabels::labellayoutname, chosen);
    EXPECT_EQ(window().control(u"StaticText22")->text(), u"Reports>Stock In Hand"_s);

    const QString csv = path(u"again.csv"_s);
    responder_.choosePath(csv);
    fromMenu(1, u"Export As CSV File"_s);
    EXPECT_EQ(QString::fromUtf8(readFile(u"again.csv"_s)),
              u"\r\n\"A100\",\"Cordless drill\"\r\n\"B300\",\"Spirit level\"\r\n"_s);
    const QString pdf = printTo(u"again.pdf"_s);
    fromMenu(2, u"Print"_s);
    EXPECT_TRUE(pdfText(pdf).contains(u"Spirit level"_s));
    fromMenu(1, u"View As List"_s);
    EXPECT_EQ(listed(), (QList<QStringList>{{u"A100"_s, u"Cordless drill"_s}, {u"B300"_s, u"Spirit level"_s}}));
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
}

// With no layout chosen, no command makes an empty file, list or page as if it had worked.
TEST_F(ProgramRoadTest, WithNoLayoutChosenEveryOutputSaysSo) {
    window().dobuttons(8);
    ASSERT_TRUE(parselabels::labellayoutname.isEmpty());
    const std::pair<int, QString> commands[] = {
        {1, u"View As List"_s}, {1, u"Export As CSV File"_s}, {2, u"Print"_s}, {2, u"Print To Thermal Printer"_s}};
    for (const auto& [box, command] : commands) {
        SCOPED_TRACE(command.toStdString());
        responder_.clear();
        fromMenu(box, command);
        EXPECT_EQ(responder_.messages(), QStringList{u"You have not chosen a layout"_s});
        for (const platform::ScriptedResponder::Prompt& prompt : responder_.prompts()) {
            EXPECT_NE(prompt.kind, platform::ScriptedResponder::Prompt::Kind::SaveFile);
            EXPECT_NE(prompt.kind, platform::ScriptedResponder::Prompt::Kind::PrintDialog);
        }
        EXPECT_EQ(window().TabPanel1().value(), MainWindow::ReportsPage);
        EXPECT_EQ(platform::existingInstance<ThermalWin>(), nullptr);
    }
}

// The layouts that come with the program: styles in the words the engine reads, and the popular
// reports and the item-on-screen layouts reached from their buttons.
TEST_F(ProgramRoadTest, TheShippedLayoutsServeTheirButtons) {
    ASSERT_TRUE(app::installShippedFiles(QStringLiteral(AMBREL_SOURCE_FOLDER "/data"), path(QString())).ok());
    QDirIterator files(path(u"LabelTemplates"_s), QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        SCOPED_TRACE(file.toStdString());
        ++count;
        const QString text = QString::fromUtf8(readFile(QDir(path(QString())).relativeFilePath(file)));
        for (const QString& line : text.split(u'\r')) {
            if (!line.startsWith(u"<Text")) continue;
            const QString style = line.section(u'|', 8, 8);
            EXPECT_TRUE(style == u"Style=" || style == u"Style=Bold") << line.toStdString();
        }
    }
    EXPECT_GE(count, 20);

    // An overdue loan: the popular menu offers the registers, and the overdue one lists it.
    app::test::execute(init::itemsbase,
                       u"update items set itemfield12 = 'U1', itemfield9 = '02/01/1999', itemfield17 = ? "
                       "where itemfield0 = 'A200'"_s,
                       {platform::secondsText(platform::secondsSince1904(QDate(1999, 1, 2)))});
    responder_.clear();
    menus_.choose(u"Show Overdue Items"_s);
    press(u"Box3", 22);
    QStringList offered;
    for (const platform::ScriptedResponder::Prompt& prompt : responder_.prompts()) {
        if (prompt.kind == platform::ScriptedResponder::Prompt::Kind::PopupMenu) offered = prompt.text.split(u'\n');
    }
    for (const QString& report : {u"Show Overdue Items"_s, u"Items Out"_s, u"Current Loans"_s, u"Reorder Levels"_s,
                                  u"Item List"_s, u"User List"_s})
        EXPECT_TRUE(offered.contains(report)) << report.toStdString();
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
    EXPECT_EQ(listed(), (QList<QStringList>{{u"A200"_s, u"Hand saw"_s}}));

    // The item on screen on its record card.
    const QString printed = recordCardOf(u"B300"_s);
    EXPECT_TRUE(printed.contains(u"Spirit level"_s)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"Item Record Card"_s));
    EXPECT_FALSE(printed.contains(u"Hand saw"_s));
}

// Every list that comes with the program opens, on a double click, the record of the row: a list
// of loans whose first column is the holder opens the item lent.
TEST_F(ProgramRoadTest, EveryShippedListOpensTheRecordOfTheRow) {
    ASSERT_TRUE(app::installShippedFiles(QStringLiteral(AMBREL_SOURCE_FOLDER "/data"), path(QString())).ok());
    app::test::execute(init::userbase, u"insert into users (userfield0, userfield2, userfield3) values (?, ?, ?)"_s,
                       {u"U1"_s, u"Bob"_s, u"Khan"_s});
    app::test::execute(init::locbase, u"insert into locations (locfield0, locfield1) values (?, ?)"_s,
                       {u"L1"_s, u"Store"_s});
    // A200 lent to U1 and overdue; A100 below its reorder level.
    app::test::execute(init::itemsbase,
                       u"update items set itemfield12 = 'U1', itemfield9 = '02/01/1999', itemfield17 = ? "
                       "where itemfield0 = 'A200'"_s,
                       {platform::secondsText(platform::secondsSince1904(QDate(1999, 1, 2)))});
    app::test::execute(init::itemsbase, u"update items set itemfield15 = '5' where itemfield0 = 'A100'"_s);
    app::test::execute(init::logbase, u"insert into curlist (userid, itemid, username) values (?, ?, ?)"_s,
                       {u"U1"_s, u"A200"_s, u"Bob Khan"_s});

    // The counts that the start-up took before the records above were written.
    init::numitems = 3;
    init::numusers = 1;
    init::numlocations = 1;
    const auto popular = [this](const QString& title) {
        return [this, title] {
            window().TabPanel1().setValue(MainWindow::HomePage);
            menus_.choose(title);
            press(u"Box3", 22);
        };
    };
    const auto command = [this](int number) { return [this, number] { window().dobuttons(number); }; };
    struct Case {
        const char* name;
        std::function<void()> show;
        QString row;  // a cell of the row double-clicked
        MainWindow::Page page;
        QString id;
    };
    const Case cases[] = {
        {"popular current loans", popular(u"Current Loans"_s), u"U1"_s, MainWindow::ItemPage, u"A200"_s},
        {"popular items out", popular(u"Items Out"_s), u"U1"_s, MainWindow::ItemPage, u"A200"_s},
        {"popular item list", popular(u"Item List"_s), u"B300"_s, MainWindow::ItemPage, u"B300"_s},
        {"popular reorder levels", popular(u"Reorder Levels"_s), u"A100"_s, MainWindow::ItemPage, u"A100"_s},
        {"popular overdue items", popular(u"Show Overdue Items"_s), u"A200"_s, MainWindow::ItemPage, u"A200"_s},
        {"popular user list", popular(u"User List"_s), u"U1"_s, MainWindow::UserPage, u"U1"_s},
        {"overdue register", command(1), u"A200"_s, MainWindow::ItemPage, u"A200"_s},
        {"item register", command(3), u"B300"_s, MainWindow::ItemPage, u"B300"_s},
        {"user register", command(5), u"U1"_s, MainWindow::UserPage, u"U1"_s},
        {"location register", command(12), u"L1"_s, MainWindow::LocationPage, u"L1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ASSERT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
        platform::ListBox& list = window().ListBox1();
        int row = -1;
        for (int r = 0; r < list.rowCount() && row < 0; ++r) {
            for (int column = 0; column < list.columnCount(); ++column) {
                if (list.cell(r, column) == c.row) row = r;
            }
        }
        ASSERT_GE(row, 0) << list.rowCount();
        list.setListIndex(row);
        platform::EventArgs click;
        MainHandlers::call("ListBox1_DoubleClick", window(), click);
        EXPECT_EQ(window().TabPanel1().value(), c.page);
        const platform::Control* id = c.page == MainWindow::ItemPage   ? window().Itemfield(0)
                                      : c.page == MainWindow::UserPage ? window().Userfield(0)
                                                                       : window().Userfield(75);
        EXPECT_EQ(id->text(), c.id);
        EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
        responder_.clear();
    }
}

TEST_F(ProgramRoadTest, ThePrintMenuOpensTheThermalPrinterWindow) {
    writeLayout(u"stock.lay"_s, listLayout(u"Stock In Hand"_s, u"where itemfield7 = 'IN'"_s));
    chooseLayout(u"Reports"_s, u"Stock In Hand"_s);
    fromMenu(2, u"Print To Thermal Printer"_s);
    const ThermalWin* thermal = platform::existingInstance<ThermalWin>();
    ASSERT_NE(thermal, nullptr);
    EXPECT_TRUE(thermal->isVisible());
    delete thermal;
}

}  // namespace
}  // namespace ambrel::ui::test

// The reports page's commands and fields: layout groups and layouts chosen by title, the prompts a
// layout declares, the default layout, the page set-up dialog, the margins and scroll bar that move
// the preview, and the prompts' look-ups.

#include "labels/Parselabels.h"
#include "navigation/CommandCodes.h"
#include "platform/AtomicWriter.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/ScrollBar.h"
#include "ui/common/CalBlock.h"
#include "ui/common/ListWindow.h"
#include "ui/common/findbox.h"
#include "ui/reports/ReportsFixture.h"
#include "ui/reports/labelsetup.h"

#include "support/NeededControls.h"
#include "ui/main/BookingPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ambrel::ui::test {
namespace {

using namespace Qt::StringLiterals;

class ReportsPageTest : public ReportsFixture {
protected:
    platform::Control& control(QStringView name, int index = platform::kNoIndex) {
        platform::Control* found = index == platform::kNoIndex ? window().control(name) : window().control(name, index);
        EXPECT_NE(found, nullptr) << name.toString().toStdString();
        return *found;
    }
    QString text(QStringView name, int index = platform::kNoIndex) { return control(name, index).text(); }
    bool shown(QStringView name, int index = platform::kNoIndex) { return control(name, index).visible(); }
    // The first row of the canvas's picture with ink between the columns, below the page's frame.
    int firstInkedRow(int left, int right) {
        const QImage picture = canvas().grab().toImage();
        for (int y = 2; y < picture.height(); ++y)
            for (int x = left; x < right; ++x)
                if (qGray(picture.pixel(x, y)) < 128) return y;
        return -1;
    }
};

TEST_F(ReportsPageTest, ALayoutIsChosenByTitleAndOpensItsOwnFile) {
    QStringList prompts = shelfLayout();
    prompts[0] =
        u"<Label|T=5|L=5|A=1|D=1|W=100|H=40|select * from items where itemfield0 = '%<f2>'|ambrelitems|"
        u"PW=210|PH=297|Item ID^ambrelitem|From^calender|Note|>"_s;
    prompts[1] = u"<Title=Item Card>"_s;
    writeLayout(u"card.lay"_s, prompts);
    writeLayout(u"Labels/Shelf"_s, shelfLayout());

    window().dobuttons(8);
    fromMenu(3, u"Reports"_s);
    EXPECT_EQ(text(u"StaticText22"), u"Reports>"_s);
    EXPECT_EQ(QDir(parselabels::lpath2), QDir(path(u"LabelTemplates"_s)));
    fromMenu(4, u"Item Card"_s);
    EXPECT_EQ(parselabels::labellayoutname, QDir(path(u"LabelTemplates"_s)).filePath(u"card.lay"_s));
    EXPECT_EQ(text(u"StaticText22"), u"Reports>Item Card"_s);
    // Its three prompts, each with its caption and an empty field, and the look-ups it names.
    for (const int prompt : {2, 3, 4}) {
        EXPECT_TRUE(shown(u"startlabel", prompt));
        EXPECT_TRUE(shown(u"labstart", prompt));
    }
    EXPECT_EQ(text(u"startlabel", 2), u"Item ID"_s);
    EXPECT_TRUE(shown(u"reportfind", 0));
    EXPECT_TRUE(shown(u"reportfind", 1));
    EXPECT_FALSE(shown(u"reportfind", 2));

    // A layout with fewer prompts leaves the others hidden.
    fromMenu(3, u"Labels"_s);
    fromMenu(4, u"Shelf Labels"_s);
    EXPECT_EQ(parselabels::labellayoutname, QDir(path(u"LabelTemplates/Labels"_s)).filePath(u"Shelf"_s));
    for (const int prompt : {2, 3, 4}) EXPECT_FALSE(shown(u"labstart", prompt));
    EXPECT_FALSE(shown(u"reportfind", 0));
}

// A layout that cannot print is told once, from the event loop after the canvas's paint (never
// from inside it), and chosen again it is told again; the next layout is drawn as before.
TEST_F(ReportsPageTest, ALayoutThatCannotPrintIsToldOnceAfterThePaint) {
    const QString damaged =
        u"The layout \"Notes\" cannot be printed: its first line is not a label definition line (\"<Label|...>\")."_s;
    const QString empty = u"The layout \"Empty\" is empty: it has nothing to print."_s;
    writeFile(u"LabelTemplates/Notes"_s, "Shopping list\rmilk\r");
    writeFile(u"LabelTemplates/Empty"_s, QByteArray());
    writeLayout(u"Shelf"_s, shelfLayout());
    // Each paint, and what the event loop runs after it.
    const auto paintTwice = [this] {
        for (int paint = 0; paint < 2; ++paint) {
            std::ignore = canvas().grab();
            QCoreApplication::processEvents();
        }
    };
    const struct {
        const char* title;
        QStringList told;
    } choices[] = {
        {"Notes", {damaged}},
        {"Empty", {empty}},
        {"Shelf Labels", {}},
        {"Notes", {damaged}},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.title);
        responder_.clear();
        chooseLayout(u"Reports"_s, QString::fromLatin1(choice.title));
        paintTwice();
        EXPECT_EQ(responder_.messages(), choice.told);
        EXPECT_TRUE(responder_.unexpected().isEmpty()) << responder_.unexpected().join(u"; ").toStdString();
    }
    chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
    paintTwice();
    EXPECT_GT(firstInkedRow(20, 200), 0);

    // Printing one of them is refused with the same words, before the print dialog.
    chooseLayout(u"Reports"_s, u"Empty"_s);
    paintTwice();
    responder_.clear();
    fromMenu(2, u"Print"_s);
    EXPECT_EQ(responder_.messages(), QStringList{empty});
}

// A damaged default layout, chosen at start without a word, is told when it is first used: once,
// when the reports page first draws it.
TEST_F(ReportsPageTest, ADamagedDefaultLayoutIsToldWhenItIsFirstUsed) {
    writeFile(u"LabelTemplates/Default Layout"_s, QByteArray("\x00\x13\xff\xfe random bytes\r", 20));
    // The program started again, as the operator starts it.
    delete ui::MainWindow::existingInstance();
    start();
    EXPECT_EQ(parselabels::labellayoutname, QFileInfo(path(u"LabelTemplates/Default Layout"_s)).absoluteFilePath());
    EXPECT_TRUE(responder_.messages().isEmpty());
    window().dobuttons(8);
    for (int paint = 0; paint < 3; ++paint) {
        std::ignore = canvas().grab();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(responder_.messages(),
              QStringList{u"The layout \"Default Layout\" cannot be printed: its first line is not a label definition "
                          u"line (\"<Label|...>\")."_s});
}

TEST_F(ReportsPageTest, SetAsDefaultLayoutCopiesTheChosenLayout) {
    window().dobuttons(8);
    fromMenu(0, u"Set As Default Layout"_s);
    EXPECT_EQ(responder_.messages(), QStringList{u"You have not chosen a layout"_s});
    writeLayout(u"Shelf"_s, shelfLayout());
    chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
    fromMenu(0, u"Set As Default Layout"_s);
    EXPECT_EQ(readFile(u"LabelTemplates/Default Layout"_s), layout(u"Shelf"_s));
    // The default layout chosen and made the default again stays as it is.
    parselabels::labellayoutname = path(u"LabelTemplates/Default Layout"_s);
    fromMenu(0, u"Set As Default Layout"_s);
    EXPECT_EQ(readFile(u"LabelTemplates/Default Layout"_s), layout(u"Shelf"_s));
    EXPECT_EQ(responder_.messages().size(), 1);
}

// The copy that "Set As Default Layout" makes is no layout of its own: the menu lists the layout once.
TEST_F(ReportsPageTest, TheDefaultLayoutIsListedOnce) {
    writeLayout(u"Shelf"_s, shelfLayout());
    chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
    fromMenu(0, u"Set As Default Layout"_s);
    menus_.choose(QString());
    press(u"Box4", 4);
    ASSERT_FALSE(responder_.prompts().empty());
    const QStringList rows = responder_.prompts().back().text.split(u'\n');
    EXPECT_EQ(rows.count(u"Shelf Labels"_s), 1) << rows.join(u'|').toStdString();
}

// The popular lists and the registers run layouts of their own; the reports page keeps the one
// chosen there and shows it again.
TEST_F(ReportsPageTest, ListsOfOtherPagesLeaveTheReportsPagesLayout) {
    writeLayout(u"Shelf"_s, shelfLayout());
    QStringList loans = shelfLayout();
    loans[1] = u"<Title=Current Loans>"_s;
    writeLayout(u"Popular Reports/Loans"_s, loans);
    chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
    const QString chosen = parselabels::labellayoutname;

    window().TabPanel1().setValue(MainWindow::HomePage);
    menus_.choose(u"Current Loans"_s);
    press(u"Box3", 22);  // Popular
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
    EXPECT_EQ(window().ListBox1().rowCount(), 3);
    window().dobuttons(commands::ReportsPage);
    EXPECT_EQ(text(u"StaticText22"), u"Reports>Shelf Labels"_s);
    EXPECT_EQ(parselabels::labellayoutname, chosen);

    window().dobuttons(commands::OverdueList);
    window().dobuttons(commands::ReportsPage);
    EXPECT_EQ(text(u"StaticText22"), u"Reports>Shelf Labels"_s);
    EXPECT_EQ(parselabels::labellayoutname, chosen);
}

TEST_F(ReportsPageTest, ThePageSetUpWritesTheLabelLine) {
    QStringList headed = shelfLayout();
    headed[2] = u"<Headings=Shelf|Name|ID|>"_s;
    writeLayout(u"Shelf"_s, headed);
    chooseLayout(u"Reports"_s, u"Shelf Labels"_s);

    labelsetup::setAltHeldForTests(true);
    fromMenu(0, u"Edit Size"_s);
    labelsetup* dialog = labelsetup::existingInstance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->control(u"Canvas1")->visible());
    EXPECT_EQ(dialog->control(u"EditField1")->text(), u"Shelf"_s);
    EXPECT_EQ(dialog->control(u"topm")->text(), u"5"_s);
    EXPECT_EQ(dialog->control(u"numacross")->text(), u"2"_s);
    EXPECT_EQ(dialog->control(u"sqlstrin")->text(), u"select * from items order by itemfield0"_s);
    EXPECT_EQ(dialog->control(u"titl")->text(), u"<Headings=Shelf|Name|ID|>"_s);
    savePicture(*dialog, u"page-setup.png"_s);
    // Chosen again while it is open: the same dialog, with what was typed.
    dialog->control(u"topm")->setText(u"12.5"_s);
    fromMenu(0, u"Edit Size"_s);
    EXPECT_EQ(labelsetup::existingInstance(), dialog);
    EXPECT_EQ(dialog->control(u"topm")->text(), u"12.5"_s);
    // A "|" would break the line: refused, and the dialog stays.
    dialog->control(u"fld1lab")->setText(u"a|b"_s);
    dialog->control<platform::Button>(u"PushButton1")->push();
    EXPECT_EQ(responder_.messages(), QStringList{u"A label line cannot hold \"|\" or a line break"_s});
    EXPECT_EQ(labelsetup::existingInstance(), dialog);
    dialog->control(u"fld1lab")->setText(u"Name"_s);
    dialog->control(u"titl")->setText(u"<Headings=Shelf|Name|Code|>"_s);
    dialog->control<platform::Button>(u"PushButton1")->push();
    EXPECT_EQ(labelsetup::existingInstance(), nullptr);
    QStringList written = headed;
    written[0] =
        u"<Label|T=12.5|L=5|A=2|D=4|W=100|H=40|select * from items order by itemfield0|ambrelitems|PW=210|"
        u"PH=297|Name|||>"_s;
    // The title stays where a header line would have gone.
    written[2] = u"<Headings=Shelf|Name|Code|>"_s;
    EXPECT_EQ(layout(u"Shelf"_s), (written.join(u'\r') + u'\r').toUtf8());

    // Under a new name: a new layout beside the old one, which is then the one chosen.
    labelsetup::setAltHeldForTests(false);
    fromMenu(0, u"Edit Size"_s);
    dialog = labelsetup::existingInstance();
    EXPECT_FALSE(dialog->control(u"Canvas1")->visible());
    dialog->control(u"EditField1")->setText(u"../Elsewhere"_s);
    dialog->control<platform::Button>(u"PushButton1")->push();
    EXPECT_EQ(responder_.messages().size(), 2);
    dialog->control(u"EditField1")->setText(u"Shelf Copy"_s);
    dialog->control(u"lwidth")->setText(u"99"_s);
    parselabels::lpath2 = path(u"LabelTemplates/Labels"_s);
    dialog->control<platform::Button>(u"PushButton1")->push();
    // The layout lists start again from the layouts folder.
    EXPECT_EQ(QDir(parselabels::lpath2), QDir(path(u"LabelTemplates"_s)));
    EXPECT_EQ(layout(u"Shelf"_s), (written.join(u'\r') + u'\r').toUtf8());
    EXPECT_TRUE(layout(u"Shelf Copy"_s).startsWith("<Label|T=12.5|L=5|A=2|D=4|W=99|H=40|"));
    EXPECT_EQ(parselabels::labellayoutname, QDir(path(u"LabelTemplates"_s)).filePath(u"Shelf Copy"_s));

    // Cancel writes nothing; a write that fails leaves the file whole and says why.
    const QByteArray before = layout(u"Shelf Copy"_s);
    fromMenu(0, u"Edit Size"_s);
    labelsetup::existingInstance()->control(u"topm")->setText(u"1"_s);
    labelsetup::existingInstance()->control<platform::Button>(u"PushButton2")->push();
    fromMenu(0, u"Edit Size"_s);
    labelsetup::existingInstance()->control(u"topm")->setText(u"1"_s);
    platform::AtomicWriter::setFailAfterBytesForTests(10);
    labelsetup::existingInstance()->control<platform::Button>(u"PushButton1")->push();
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    EXPECT_EQ(layout(u"Shelf Copy"_s), before);
    EXPECT_TRUE(responder_.messages().last().startsWith(u"The layout could not be saved\n"_s));
    labelsetup::setAltHeldForTests(std::nullopt);
}

TEST_F(ReportsPageTest, MarginsAndTheScrollBarMoveThePreview) {
    writeLayout(u"Shelf"_s, shelfLayout());
    chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
    // The name's first line of ink, 9 mm down the page at first.
    const int top = firstInkedRow(60, 120);
    ASSERT_GT(top, 20);
    window().control(u"Margins", 0)->setText(u"5"_s);
    EXPECT_EQ(firstInkedRow(60, 120), top + 14);
    window().control<platform::ScrollBar>(u"ScrollBar2")->setValue(5);
    EXPECT_EQ(firstInkedRow(60, 120), top);
    window().control(u"Margins", 0)->setText(u"0"_s);
}

TEST_F(ReportsPageTest, ALookUpOpensOnlyWhatThePromptNames) {
    QStringList prompts = shelfLayout();
    prompts[0] =
        u"<Label|T=5|L=5|A=1|D=1|W=100|H=40|select * from items where itemfield0 = '%<f2>'|ambrelitems|"
        u"PW=210|PH=297|Item^ambrelitem|Day^calender|Odd^nothing|>"_s;
    writeLayout(u"Shelf"_s, prompts);
    chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
    for (const int box : {0, 1, 2}) ASSERT_TRUE(shown(u"reportfind", box));

    // The item picker: its pick goes into the first prompt, and the target is let go afterwards.
    responder_.onModal([](QObject* picker) {
        auto* list = dynamic_cast<ListWindow*>(picker);
        ASSERT_NE(list, nullptr);
        list->ListBox1().setListIndex(1);
        list->returnit();
    });
    press(u"reportfind", 0);
    EXPECT_EQ(text(u"labstart", 2), u"A200"_s);
    EXPECT_EQ(bookingpage::pickTarget(window()).imposcre, 0);

    // A look-up of no kind opens nothing and takes no target.
    press(u"reportfind", 2);
    EXPECT_EQ(bookingpage::pickTarget(window()).imposcre, 0);

    // The calendar stays up with the target set until a day is picked or the page changes.
    press(u"reportfind", 1);
    EXPECT_TRUE(window().CalBlock1(1)->visible());
    EXPECT_EQ(bookingpage::pickTarget(window()).imposcre, 2);
    window().dobuttons(0);
    EXPECT_EQ(bookingpage::pickTarget(window()).imposcre, 0);
    EXPECT_FALSE(window().CalBlock1(1)->visible());
}

TEST_F(ReportsPageTest, EveryControlThePageSetUpsHandlersNeedIsInItsRows) {
    writeLayout(u"Shelf"_s, shelfLayout());
    chooseLayout(u"Reports"_s, u"Shelf Labels"_s);
    fromMenu(0, u"Edit Size"_s);
    labelsetup* dialog = labelsetup::existingInstance();
    ASSERT_NE(dialog, nullptr);
    ambrel::testing::expectNeededControlsExist(
        *dialog, {{"src/ui/reports/labelsetup.cpp", ""}, {"src/ui/reports/Reports.cpp", "dialog."}});
}

}  // namespace
}  // namespace ambrel::ui::test

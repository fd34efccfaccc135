/*
 * Switches TabPanel1 from page to page and checks what the switch itself sets off: window size,
 * title, page history, the starting state of the page entered, and the end of a rename or of
 * layout editing. The effects are complete when setValue returns, so a test prepares state,
 * switches and looks. Many controls are first given values that differ from the expected ones, so
 * that a passing check shows the switch at work. History and rename state are read through
 * pageState.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Init.h"
#include "labels/Parselabels.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/PageChange.h"

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

using PageChangeTest = NavigationFixture;

TEST_F(PageChangeTest, EveryPageHasItsWindowSizeAndTheHomePagesTheirTitle) {
    MainWindow& w = window();
    struct Case {
        int page;
        QSize size;
        QString title;  // after the switch; the one written before it for the others
    };
    // Page 1 comes up twice, with a 600-high page after it both times, so the window is seen to
    // shrink to 334 and to grow back. Its two titles show that the switch keeps what was written
    // before it.
    const std::vector<Case> cases = {
        {1, {950, 334}, u"Book In/Out"_s},  {2, {950, 600}, u"Reports"_s},   {1, {950, 334}, u"Book In"_s},
        {0, {950, 600}, u"Main Menu"_s},    {3, {950, 600}, u"Lists"_s},     {4, {950, 600}, u"Item Details"_s},
        {5, {950, 600}, u"User Details"_s}, {8, {950, 600}, u"Main Menu"_s}, {6, {950, 600}, u"Import"_s},
        {7, {950, 600}, u"Places"_s},       {9, {950, 600}, u"Nine"_s},      {12, {950, 600}, u"Wizard"_s},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.page);
        // Whatever the switching code wrote, the home and money-box pages read "Main Menu".
        w.Toplabel().setText(row.page == 0 || row.page == 8 ? u"Something"_s : row.title);
        w.TabPanel1().setValue(row.page);
        EXPECT_EQ(w.contentSize(), row.size);
        EXPECT_EQ(title(), row.title);
    }
}

TEST_F(PageChangeTest, TheHistoryKeepsThePageAndTitleBeforeTheLast) {
    MainWindow& w = window();
    w.Toplabel().setText(u"Reports"_s);
    w.TabPanel1().setValue(2);
    w.Toplabel().setText(u"Item Register"_s);
    // The first switch stored page 2 with "Reports". This one moves that pair to previouslayer and
    // previouslabel and stores page 3 with "Item Register".
    w.TabPanel1().setValue(3);
    EXPECT_EQ(pagechange::pageState(w).previouslayer, 2);
    EXPECT_EQ(pagechange::pageState(w).thislayer, 3);
    // The title showing when a page is entered, so a title written after the switch is not its own.
    EXPECT_EQ(pagechange::pageState(w).thislabel, u"Item Register"_s);
    EXPECT_EQ(pagechange::pageState(w).previouslabel, u"Reports"_s);
    w.TabPanel1().setValue(8);
    EXPECT_EQ(pagechange::pageState(w).previouslayer, 3);
    // Entering page 8 makes the previous title "Main Menu", not the "Item Register" that page 3
    // was entered under, while previouslayer moves on to 3 as usual.
    EXPECT_EQ(pagechange::pageState(w).previouslabel, u"Main Menu"_s);
}

TEST_F(PageChangeTest, TheBookingPageStartsWithAFreshTransactionLine) {
    MainWindow& w = window();
    init::gprice = u"9.99"_s;
    init::gtax = u"1.00"_s;
    control("bookquancan").setVisible(true);
    for (const char* name : {"StaticText18", "comment", "comment1", "itemid", "dueback", "userid", "ItemStatus"}) {
        control(name).setText(u"old"_s);
    }
    for (const int member : {0, 1, 2, 3, 4}) w.copycat(member)->setText(u"old"_s);

    w.TabPanel1().setValue(MainWindow::BookingPage);
    // The settings' defaults: no prefix and the number 1.
    EXPECT_EQ(control("transactionid").text(), u"Transaction ID: 1"_s);
    EXPECT_TRUE(init::gprice.isEmpty());
    EXPECT_TRUE(init::gtax.isEmpty());
    EXPECT_FALSE(control("bookquancan").visible());
    for (const char* name : {"StaticText18", "comment", "comment1", "itemid", "dueback", "userid", "ItemStatus"}) {
        EXPECT_EQ(control(name).text(), QString()) << name;
    }
    // Member 1 is left out because the switch doesn't clear it; the next check expects its old
    // text.
    for (const int member : {0, 2, 3, 4}) EXPECT_EQ(w.copycat(member)->text(), QString()) << member;
    EXPECT_EQ(w.copycat(1)->text(), u"old"_s);

    // The transaction line is written on entering the page, so the page is left and entered again
    // for the new settings to show.
    w.TabPanel1().setValue(MainWindow::HomePage);
    init::prefsdictionary.setValue(u"dispnumpre"_s, u"TX-"_s);
    init::prefsdictionary.setValue(u"dispnumbody"_s, u"0042"_s);
    w.TabPanel1().setValue(MainWindow::BookingPage);
    // Prefix and number are joined as text, which keeps the leading zeros of "0042".
    EXPECT_EQ(control("transactionid").text(), u"Transaction ID: TX-0042"_s);
}

TEST_F(PageChangeTest, EachPageEntersInItsStartingState) {
    MainWindow& w = window();
    // Reports and labels: start position and repeat, every filter prompt hidden.
    for (const int member : {0, 1}) control("labstart", member).setText(u"7"_s);
    // These values differ from the starting ones on purpose; otherwise the checks after the switch
    // would pass without a reset.
    control("repeatlabel").setText(u"3"_s);
    w.control<platform::ScrollBar>(u"ScrollBar2")->setValue(5);
    for (const int member : {2, 3, 4}) control("labstart", member).setVisible(true);
    control("reportfind", 1).setVisible(true);
    w.TabPanel1().setValue(MainWindow::ReportsPage);
    EXPECT_EQ(control("repeatlabel").text(), u"1"_s);
    EXPECT_EQ(control("labstart", 0).text(), u"1"_s);
    EXPECT_EQ(control("labstart", 1).text(), u"1"_s);
    EXPECT_EQ(w.control<platform::ScrollBar>(u"ScrollBar2")->value(), 0);
    for (const int member : {2, 3, 4}) {
        EXPECT_FALSE(control("labstart", member).visible());
        EXPECT_FALSE(control("startlabel", member).visible());
    }
    EXPECT_FALSE(control("reportfind", 1).visible());
    EXPECT_EQ(w.control<platform::PagePanel>(u"marginc")->value(), 1);

    // The record list: the prompts hidden and the list moved up, keeping the height it had.
    w.ListBox1().setBounds({30, 158, 880, 366});
    control("labstart", 6).setVisible(true);
    w.TabPanel1().setValue(MainWindow::RecordListPage);
    // The top goes from 158 to 135 with the height still 366, so the list's lower edge moves up by
    // the same 23, from 524 to 501.
    EXPECT_EQ(w.ListBox1().top(), 135);
    EXPECT_EQ(w.ListBox1().height(), 366);
    EXPECT_FALSE(control("labstart", 6).visible());

    // The wizards start at their first step.
    for (const auto& [page, panel] : {std::pair{6, u"PagePanel2"}, std::pair{12, u"PagePanel1"}}) {
        // Step 2 is set while another page shows, so the 0 found after the switch comes from
        // entering the wizard.
        w.control<platform::PagePanel>(QStringView(panel))->setValue(2);
        w.TabPanel1().setValue(page);
        EXPECT_EQ(w.control<platform::PagePanel>(QStringView(panel))->value(), 0) << page;
    }

    // The record pages show their "Photograph" button, which stays shown.
    calls();
    for (const auto& [page, member] : {std::pair{4, 12}, std::pair{5, 9}, std::pair{7, 15}}) {
        EXPECT_FALSE(control("Box2", member).visible());
        w.TabPanel1().setValue(page);
        EXPECT_TRUE(control("Box2", member).visible());
    }
    w.TabPanel1().setValue(MainWindow::HomePage);
    EXPECT_TRUE(control("Box2", 12).visible());
    // Read with calls() and not filtered, since the enable calls are the point here. The recorder
    // was emptied before the loop, so the list covers the three record pages and the return home:
    // enableparts once, then enablefields three times.
    EXPECT_EQ(calls(), (QStringList{u"enableparts"_s, u"enablefields"_s, u"enablefields"_s, u"enablefields"_s}));
}

TEST_F(PageChangeTest, ASwitchDropsAnUnfinishedRenameAndEndsLayoutEditingFirst) {
    MainWindow& w = window();
    platform::StaticText& caption = *w.Fieldlabel(3);
    caption.setText(u"Serial"_s);
    caption.setVisible(false);
    // Together with the hidden caption and the half-typed text, this builds a rename in progress
    // by hand, without mouse events.
    pagechange::pageState(w).editfiid = 3;
    control("hoverfield").setVisible(true);
    control("hoverfield").setText(u"half typ"_s);
    control("hover").setVisible(true);

    // This flag belongs to no window and would outlast the test, so it is set back to false at the
    // end.
    parselabels::editmode = true;
    QString recorded;
    recorder_->onEditLayouts = [&] { recorded = pagechange::pageState(w).thislabel; };
    w.Toplabel().setText(u"Reports"_s);
    w.TabPanel1().setValue(MainWindow::ItemPage);

    EXPECT_EQ(pagechange::pageState(w).editfiid, -1);
    EXPECT_TRUE(caption.visible());
    // The half-typed text must not reach the caption, which keeps the name it had before the
    // rename.
    EXPECT_EQ(caption.text(), u"Serial"_s);
    EXPECT_FALSE(control("hoverfield").visible());
    EXPECT_FALSE(control("hover").visible());
    // Asked once, before the history recorded the page being entered.
    EXPECT_EQ(calls().filter(u"leaveLayoutEditing"_s), QStringList{u"leaveLayoutEditing"_s});
    // The hook copied thislabel while layout editing was being left. Had the history moved on
    // first, it would already hold "Reports", the title showing at the switch. The call count
    // above makes sure that the hook did run.
    EXPECT_NE(recorded, u"Reports"_s);
    parselabels::editmode = false;
}

}  // namespace
}  // namespace ambrel::ui

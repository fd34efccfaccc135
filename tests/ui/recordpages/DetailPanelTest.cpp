// The item page's detail panel: its views, tab buttons and History menu, the first heading, the
// date range and the double-click on a row.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "platform/Dates.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavMenuAction.h"

#include <QApplication>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

// Checks the item page's detail panel against two items, three users and two log entries for item
// I2. Set-up enters the December booking before the November one, so a list reading U2 then U3 was
// not left in insertion order. It then opens the item page and goes to I2, where the tests start.
// They act through view numbers, mouse and key events or raised control events, then read back the
// page number, the caption and ListBox2's cells.
class DetailPanel : public RecordPagesTest {
protected:
    void SetUp() override {
        RecordPagesTest::SetUp();
        // A fatal failure inside the base set-up only returns from that function, so this check
        // stops the inserts from running on a half-built fixture.
        if (HasFatalFailure()) return;
        for (const QString& id : {u"I1"_s, u"I2"_s}) insert(u"items"_s, id, {{1, u"Item "_s + id}});
        for (const QString& id : {u"U1"_s, u"U2"_s, u"U3"_s}) insert(u"users"_s, id, {{2, u"User "_s + id}});
        recount();
        booking(u"U3"_s, QDate(2026, 12, 1));
        booking(u"U2"_s, QDate(2026, 11, 1));
        showPage(ui::MainWindow::ItemPage);
        desk::dbitemgoto(u"I2"_s, u"items", 1);
    }
    void booking(const QString& userId, const QDate& day) {
        // The day goes in twice, as short date text and as seconds since 1904, both from one QDate
        // so they agree.
        execute(init::logbase, u"insert into log (itemid, userid, date, seconds) values (?, ?, ?, ?)"_s,
                {u"I2"_s, userId, platform::shortDate(day), platform::secondsText(platform::secondsSince1904(day))});
    }
    int panelPage() { return static_cast<platform::PagePanel&>(control("DetailPanel")).value(); }
    QStringList column(int column) {
        QStringList cells;
        for (int row = 0; row < window().ListBox2().rowCount(); ++row) cells << window().ListBox2().cell(row, column);
        return cells;
    }
    void mouseUp(const char* name, int index) {
        QWidget* widget = control(name, index).widget();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        // The left button is no longer held at release, hence NoButton; sendEvent returns after
        // delivery, so callers can check results at once.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
};

TEST_P(DetailPanel, ViewsSetTheCaptionPageAndList) {
    init::data3title = u"shelf"_s;
    struct Case {
        int view;
        int page;
        QString caption;
    };
    // Order matters: views 0, 2 and 7 keep the caption that view 14 set, and the unknown view 7
    // keeps page 2 from view 2.
    const Case cases[] = {
        {11, 0, u"Booking History"_s},  {12, 0, u"Shelf History"_s},   {13, 0, u"Component List"_s},
        {14, 0, u"Reservation List"_s}, {0, 1, u"Reservation List"_s}, {2, 2, u"Reservation List"_s},
        {7, 2, u"Reservation List"_s},  // no such view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        window().doitemslayer(c.view);
        EXPECT_EQ(panelPage(), c.page);
        EXPECT_EQ(text("historytag"), c.caption);
    }
    window().doitemslayer(11);
    EXPECT_EQ(column(2), (QStringList{u"U2"_s, u"U3"_s}));  // in booking order
}

TEST_P(DetailPanel, TabButtonsAndTheHistoryMenu) {
    mouseUp("Box5", 3);
    EXPECT_EQ(text("historytag"), u"Booking History"_s);
    mouseUp("Box5", 2);
    EXPECT_EQ(panelPage(), 2);
    mouseUp("Box5", 4);
    EXPECT_EQ(panelPage(), 1);
    control("itemlabels").setVisible(true);
    mouseUp("Box5", 3);
    EXPECT_EQ(panelPage(), 1);  // label editing: the tabs do nothing

    init::data1title = u"tool"_s;
    // The answer is set before the click that opens the menu; -1 picks no entry, and the recorded
    // prompt holds the entries joined by line breaks.
    responder_.chooseMenuItem(-1);
    mouseUp("Box5", 1);
    EXPECT_EQ(ui::navmenuaction::navMenuState(window()).navlistchoice, 41);
    EXPECT_EQ(responder_.prompts().back().text.split(u'\n'),
              (QStringList{u"Tool Booking History"_s, u"Tool Location History"_s, u"Tool Component List"_s,
                           u"Tool Reservation List"_s}));
}

TEST_P(DetailPanel, TheDateRangeAndTheFirstHeadingRunTheListAgain) {
    window().doitemslayer(11);
    auto& start = static_cast<platform::EditField&>(control("datesearchstart"));
    auto& end = static_cast<platform::EditField&>(control("datesearchend"));
    // Dates are day first: 15 November falls between the two bookings, so the range up to 31
    // December keeps U3 and drops U2.
    start.setText(u"15/11/2026"_s);
    pressKey(start, Qt::Key_Return, u"\r"_s);  // no end yet: nothing runs
    EXPECT_EQ(column(2), (QStringList{u"U2"_s, u"U3"_s}));
    end.setText(u"31/12/2026"_s);
    pressKey(start, Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(column(2), QStringList{u"U3"_s});
    start.setText(QString());
    pressKey(end, Qt::Key_Return, u"\r"_s);
    EXPECT_EQ(column(2), (QStringList{u"U2"_s, u"U3"_s}));

    // With the list emptied first, the two rows counted below can only come from running it again.
    window().ListBox2().deleteAllRows();
    platform::EventArgs first{.column = 0};
    EXPECT_TRUE(control("ListBox2").raise(platform::Event::HeaderPressed, first));
    EXPECT_EQ(window().ListBox2().rowCount(), 2);
}

TEST_P(DetailPanel, ADoubleClickOpensTheRecordTheRowNames) {
    window().doitemslayer(11);
    // This edit is left unsaved, so finding Acme in the store afterwards shows that the
    // double-click saved the item on its way to the user page.
    typeKeys(item(2), u"Acme"_s);
    window().ListBox2().setListIndex(1);
    control("ListBox2").raise(platform::Event::DoubleClick);
    EXPECT_EQ(stored(u"items"_s, u"I2"_s, 2), u"Acme"_s);
    EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::UserPage);
    EXPECT_EQ(window().Toplabel().text(), u"User Details"_s);
    EXPECT_EQ(user(0).text(), u"U3"_s);
    EXPECT_EQ(ui::recordPageState(window()).currentperson, 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailPanel, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing

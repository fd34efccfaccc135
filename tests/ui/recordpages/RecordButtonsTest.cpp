// The record pages' buttons and the Search menu's previous and next, on a real item and user table.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

// Three items and two users sit in the tables before a test starts. Positions count from 0, so
// position 1 is I2 on the item page and U2 on the user page, and the tests below rely on these IDs
// and on their order.
class RecordButtons : public RecordPagesTest {
protected:
    void SetUp() override {
        RecordPagesTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // checked here before the tables are used.
        if (HasFatalFailure()) return;
        for (const QString& id : {u"I1"_s, u"I2"_s, u"I3"_s}) insert(u"items"_s, id, {{1, u"Item "_s + id}});
        for (const QString& id : {u"U1"_s, u"U2"_s}) insert(u"users"_s, id, {{2, u"User "_s + id}});
        // The record counts are globals in init, read from the tables by recount(), so this runs
        // after the last insert.
        recount();
    }
};

// Command 0 steps back and command 1 steps forward, through buttonitems for items and buttonlayers
// for users. From position 0 a next shows I2 at position 1. From position 2, the last item, a next
// stays on I3 at position 2, so a step neither wraps round nor runs off the end.
TEST_P(RecordButtons, PreviousAndNextStepThroughTheWholeTable) {
    struct Case {
        const char* name;
        int page;
        int from;
        int command;
        QString shown;  // the ID on the page afterwards
        int position;
    };
    const Case cases[] = {
        {"next item", ui::MainWindow::ItemPage, 0, 1, u"I2"_s, 1},
        {"previous item", ui::MainWindow::ItemPage, 2, 0, u"I2"_s, 1},
        {"previous on the first item", ui::MainWindow::ItemPage, 0, 0, u"I1"_s, 0},
        {"next on the last item", ui::MainWindow::ItemPage, 2, 1, u"I3"_s, 2},
        {"next user", ui::MainWindow::UserPage, 0, 1, u"U2"_s, 1},
        {"next on the last user", ui::MainWindow::UserPage, 1, 1, u"U2"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showPage(c.page);
        const bool items = c.page == ui::MainWindow::ItemPage;
        // Placing the record anew for every case keeps the cases independent of where the previous
        // step ended.
        desk::dbgoto(c.from, items ? u"items" : u"users", 0);
        if (items) {
            window().buttonitems(c.command);
        } else {
            window().buttonlayers(c.command);
        }
        EXPECT_EQ((items ? item(0) : user(0)).text(), c.shown);
        // Items and users keep separate positions, so the one belonging to the page under test has
        // to be read.
        EXPECT_EQ(items ? ui::recordPageState(window()).currentitem : ui::recordPageState(window()).currentperson,
                  c.position);
    }
}

// The page stands on I3, the last of three, when a fourth row arrives. After the recount raises
// the count to 4, next moves from position 2 to position 3 and shows I4.
TEST_P(RecordButtons, NextReachesARecordAddedElsewhere) {
    showPage(ui::MainWindow::ItemPage);
    desk::dbgoto(2, u"items", 0);
    insert(u"items"_s, u"I4"_s);
    recount();
    window().buttonitems(1);
    EXPECT_EQ(item(0).text(), u"I4"_s);
}

TEST_P(RecordButtons, AnEditThatCannotBeSavedKeepsTheRecordOnScreen) {
    showPage(ui::MainWindow::ItemPage);
    desk::dbgoto(0, u"items", 0);
    // The ID emptied: adding the record under it is refused, and next does not replace it.
    item(0).setText(QString());
    typeKeys(item(1), u"!"_s);
    // The question comes up while buttonitems runs, so the answer must be queued before the press.
    responder_.answerYes();
    window().buttonitems(1);
    EXPECT_EQ(item(1).text(), u"Item I1!"_s);
    EXPECT_EQ(ui::recordPageState(window()).currentitem, 0);
    // The edit is still marked as pending and the position is still 0, so the operator loses
    // neither the typed text nor the place. The stored row keeps its old text.
    EXPECT_EQ(ui::recordPageState(window()).update, 1);
    EXPECT_EQ(stored(u"items"_s, u"I1"_s, 1), u"Item I1"_s);
    EXPECT_EQ(responder_.questions(), QStringList{u"Are you sure you wish to add a new record"_s});
}

// Command 4 fills field 0 with a generated ID and only marks the record as new. The row is written
// when the next press finds that mark still set, and then a second ID is proposed.
TEST_P(RecordButtons, NewStartsAGeneratedRecordAndAddsTheUnsavedOneFirst) {
    showPage(ui::MainWindow::ItemPage);
    window().Search().setText(u"left over"_s);
    window().buttonitems(4);
    const QString first = item(0).text();
    EXPECT_EQ(ui::recordPageState(window()).newrec, 1);
    EXPECT_EQ(item(7).text(), u"NEW"_s);
    EXPECT_TRUE(window().Search().text().isEmpty());

    window().buttonitems(4);
    // A stored value at field 0 proves that the row exists under the first ID.
    EXPECT_TRUE(stored(u"items"_s, first, 0));
    EXPECT_NE(item(0).text(), first);
    EXPECT_EQ(ui::recordPageState(window()).newrec, 1);
}

// With a location ID in gloc, a new item skips the unsaved stage: it is added at once, its field
// 35 receives L1, and the userid and itemid fields show the pair that was moved.
TEST_P(RecordButtons, NewItemInMultiItemEntryIsMovedToTheRunsLocation) {
    insert(u"locations"_s, u"L1"_s);
    showPage(ui::MainWindow::ItemPage);
    ui::recordPageState(window()).gloc = u"L1"_s;
    window().buttonitems(4);
    const QString id = item(0).text();
    EXPECT_EQ(ui::recordPageState(window()).newrec, 0);  // added at once
    EXPECT_EQ(stored(u"items"_s, id, 35), u"L1"_s);
    EXPECT_EQ(window().userid().text(), u"L1"_s);
    EXPECT_EQ(window().itemid().text(), id);

    // While the location is still to be chosen the item is added, not moved.
    ui::recordPageState(window()).gloc = u"mode"_s;
    window().buttonitems(4);
    const QString second = item(0).text();
    EXPECT_EQ(stored(u"items"_s, second, 35), QString());
    // The itemid field still shows the first item, which tells that no move ran for the second.
    EXPECT_EQ(window().itemid().text(), id);
}

// Command 5 asks first about the record and then about its linked rows. The first press gets a No
// and ends after one question; the second gets Yes and No, so I2 goes but its log row stays. That
// makes three questions over the two presses.
TEST_P(RecordButtons, DeleteAsksTwiceAndKeepsLinkedRowsOnNo) {
    execute(init::logbase, u"insert into log (itemid, userid) values (?, ?)"_s, {u"I2"_s, u"U1"_s});
    showPage(ui::MainWindow::ItemPage);
    desk::dbgoto(1, u"items", 0);
    responder_.answerNo();
    window().buttonitems(5);
    EXPECT_EQ(ids(u"items"_s), (QStringList{u"I1"_s, u"I2"_s, u"I3"_s}));

    responder_.answerYes().answerNo();
    window().buttonitems(5);
    EXPECT_EQ(ids(u"items"_s), (QStringList{u"I1"_s, u"I3"_s}));
    EXPECT_EQ(columnValues(init::logbase, u"log"_s, u"itemid"_s), QStringList{u"I2"_s});
    EXPECT_EQ(responder_.questions(),
              (QStringList{u"Are you sure you wish to delete?\rYou cannot undo a deleted item"_s,
                           u"Are you sure you wish to delete?\rYou cannot undo a deleted item"_s,
                           u"Delete Linked Items List and Log List As Well?"_s}));
}

// Command 25 of buttonlayers deletes the location on the page. Both questions are answered with
// Yes, and since L1 was the only location there is no neighbour to show, so the main screen comes
// up.
TEST_P(RecordButtons, DeletingTheLastLocationShowsTheOpeningScreen) {
    insert(u"locations"_s, u"L1"_s);
    recount();
    showPage(ui::MainWindow::LocationPage);
    desk::dbitemgoto(u"L1"_s, u"locations", 0);
    responder_.answerYes().answerYes();
    window().buttonlayers(25);
    EXPECT_TRUE(ids(u"locations"_s).isEmpty());
    EXPECT_EQ(responder_.questions().first(),
              u"Are you sure you wish to delete?\rYou cannot undo a deleted location"_s);
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
}

TEST_P(RecordButtons, CommandsOutsideTheTablesDoNothing) {
    showPage(ui::MainWindow::LocationPage);
    // Tracing starts after the page is shown, so statements run by showing it do not count. An
    // empty trace then means that none of the commands reached a database.
    traceStatements();
    for (const int command : {2, 3, 7, 99}) window().buttonlayers(command);
    for (const int command : {2, 3, 7, 99}) window().buttonitems(command);
    EXPECT_TRUE(traced_.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordButtons, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing

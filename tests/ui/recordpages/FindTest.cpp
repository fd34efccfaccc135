// The find strip: the find menu's targets, the search box's keys and the checks before a search.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "import/Importstuff.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

// Drives the main window's search strip through its own controls and checks which target a menu
// choice sets, which keys start a search and what stops one. Each test begins with two items, one
// user, no location and findctrl at 12. The tens digit of findctrl picks the kind of record, and
// the units digit the match: 0 containing, 1 equal to, 2 starting. Messages and menus are read
// back from responder_, searches from log_.
class FindStrip : public RecordPagesTest {
protected:
    void SetUp() override {
        RecordPagesTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that call, so without this check
        // the rows would go into a fixture that is not ready.
        if (HasFatalFailure()) return;
        insert(u"items"_s, u"A1"_s, {{1, u"Hammer"_s}});
        insert(u"items"_s, u"A2"_s, {{1, u"Hammock"_s}});
        insert(u"users"_s, u"U1"_s, {{2, u"Ann"_s}});
        recount();
        ui::recordPageState(window()).findctrl = 12;
    }
    void search(const QString& text) {
        window().Search().setText(text);
        pressKey(window().Search(), Qt::Key_Return, u"\r"_s);
    }
};

TEST_P(FindStrip, TheMenuSetsTheTargetFromTheTitlesInForce) {
    init::data3title = u"shelf"_s;
    // Queued before the click, because sendEvent() returns only after the press has been handled,
    // menu included. Rows count from 0, so 7 is the eighth.
    responder_.chooseMenuItem(7);
    window().Search().setText(u"old"_s);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control("Canvas2").widget(), &press);

    ASSERT_EQ(responder_.prompts().size(), 1u);
    EXPECT_EQ(responder_.prompts().front().text.split(u'\n'),
              (QStringList{u"Find Item's Containing"_s, u"Find Item's Equal To"_s, u"Find Item's Starting"_s,
                           u"Find User's Containing"_s, u"Find User's Equal To"_s, u"Find User's Starting"_s,
                           u"Find Shelf's Containing"_s, u"Find Shelf's Equal To"_s, u"Find Shelf's Starting"_s}));
    // Row 7 gives 7 / 3 = 2, the third kind, and 7 % 3 = 1, the second match: 31.
    EXPECT_EQ(ui::recordPageState(window()).findctrl, 31);
    EXPECT_EQ(window().findtext().text(), u"Find Shelf's Equal To"_s);
    EXPECT_TRUE(window().Search().text().isEmpty());
    EXPECT_EQ(focused(), &window().Search());
}

TEST_P(FindStrip, ReturnSavesTheRecordOnScreenAndChecksBeforeSearching) {
    desk::dbitemgoto(u"A1"_s, u"items", 0);
    showPage(ui::MainWindow::ItemPage);
    typeKeys(item(2), u"Acme"_s);
    // Both positions start away from 0 so that the reset can be seen. The empty search is refused,
    // yet the typed Acme is stored and both positions are back at 0.
    ui::recordPageState(window()).currentitem = 1;
    importstuff::currentstartrecord = 200;
    search(QString());
    EXPECT_EQ(stored(u"items"_s, u"A1"_s, 2), u"Acme"_s);
    EXPECT_EQ(ui::recordPageState(window()).currentitem, 0);
    EXPECT_EQ(importstuff::currentstartrecord, 0);
    EXPECT_EQ(responder_.messages(), QStringList{u"Please enter something to search for"_s});
}

TEST_P(FindStrip, OnlyReturnLineFeedAndEnterSearch) {
    window().Search().setText(u"Ham"_s);
    for (const auto& [key, text] : {std::pair{int(Qt::Key_Tab), u"\t"_s}, std::pair{int(Qt::Key_A), u"a"_s}}) {
        pressKey(window().Search(), key, text);
    }
    EXPECT_TRUE(log_.calls.isEmpty());
    EXPECT_TRUE(responder_.prompts().empty());

    for (const auto& [key, text] : {std::pair{int(Qt::Key_Return), u"\n"_s}, std::pair{int(Qt::Key_Enter), u"\r"_s}}) {
        log_.calls.clear();
        window().Search().setText(u"Ham"_s);
        pressKey(window().Search(), key, text);
        EXPECT_EQ(log_.hits, (QStringList{u"A1"_s, u"A2"_s}));  // a starting search of items
    }
}

TEST_P(FindStrip, KindsWithoutRecordsAreNotSearched) {
    // With Ann gone, users are as empty as locations; recount() follows the delete as it follows
    // the inserts in SetUp.
    execute(init::userbase, u"delete from users"_s);
    recount();
    struct Case {
        int findctrl;
        QString userTitle;
        QStringList messages;
    };
    // Only the tens digit matters here: 20 and 22 both stop at users. The message takes the title
    // in force, capitalised and in the plural, so pupil becomes Pupils. 45 has tens digit 4, which
    // gives neither a message nor a search.
    const Case cases[] = {
        {30, u"user"_s, {u"Cannot search: No Locations on record"_s}},
        {20, u"user"_s, {u"Cannot search: No Users on record"_s}},
        {22, u"pupil"_s, {u"Cannot search: No Pupils on record"_s}},
        {45, u"user"_s, {}},  // no kind of record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.findctrl);
        responder_.clear();
        init::data2title = c.userTitle;
        ui::recordPageState(window()).findctrl = c.findctrl;
        // Some text must be there, or the request to enter something could come in place of the
        // message under test.
        window().Search().setText(u"Zed"_s);
        window().dofind();
        EXPECT_EQ(responder_.messages(), c.messages);
        EXPECT_TRUE(log_.calls.isEmpty());
    }
}

TEST_P(FindStrip, FocusSelectsTheWholeSearchText) {
    window().Search().setText(u"Hammer"_s);
    window().Search().setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window().Search().selectedText(), u"Hammer"_s);
}

INSTANTIATE_TEST_SUITE_P(Backends, FindStrip, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing

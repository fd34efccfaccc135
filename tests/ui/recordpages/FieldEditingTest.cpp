// Typing into the record fields: the changed flag, the Return walk, capitals on leaving, read-only
// operators, the status lines, the balance, the lookup field and the ID field's context menu.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "details/LookupClient.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/ChoiceWindow.h"
#include "ui/main/ItemLookupScreen.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QContextMenuEvent>

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

// Drives the edit fields of the item, user and location pages and reads back focus, text, stored
// values and the update flag. Set-up stores one item and one user with lower-case names. The item
// page's fields come from item(), while those of the user and location pages both come from
// user(). Typing sets the update flag, so tests that change pages or look for edits put it back to
// 0 first. Preferences and titles are set before the key, focus change or menu that depends on
// them.
class FieldEditing : public RecordPagesTest {
protected:
    void SetUp() override {
        RecordPagesTest::SetUp();
        if (HasFatalFailure()) return;
        insert(u"items"_s, u"I1"_s, {{1, u"drill"_s}});
        insert(u"users"_s, u"U1"_s, {{2, u"ann"_s}});
        recount();
    }
    // Return in one field, and where the focus went.
    int returnFrom(bool items, int index, int qtKey = Qt::Key_Return) {
        platform::EditField& from = items ? item(index) : user(index);
        from.setFocus();
        // Return and Enter are different Qt keys but both carry a carriage return as text; Tab
        // carries its own character.
        pressKey(from, qtKey, qtKey == Qt::Key_Tab ? u"\t"_s : u"\r"_s);
        const platform::Control* now = focused();
        return now != nullptr ? now->index() : -1;
    }
};

TEST_P(FieldEditing, ReturnWalksTheFieldsInTheirOrder) {
    showPage(ui::MainWindow::ItemPage);
    // Each pair is a start and where Return should lead, tried on its own, so the pairs need not
    // join up. Both 16 and 29 lead to 36, and 25 goes back to 1.
    const std::pair<int, int> itemWalk[] = {{0, 1}, {5, 6}, {6, 16}, {16, 36}, {36, 19}, {24, 25}, {25, 1}, {29, 36}};
    for (const auto& [from, to] : itemWalk) {
        SCOPED_TRACE(from);
        EXPECT_EQ(returnFrom(true, from), to);
        EXPECT_EQ(returnFrom(true, from, Qt::Key_Enter), to);
    }
    // The keys marked the empty page changed: leaving it would save it.
    ui::recordPageState(window()).update = 0;
    showPage(ui::MainWindow::UserPage);
    const std::pair<int, int> userWalk[] = {{0, 1}, {5, 8}, {9, 11}, {19, 20}};
    for (const auto& [from, to] : userWalk) {
        SCOPED_TRACE(from);
        EXPECT_EQ(returnFrom(false, from), to);
        EXPECT_EQ(returnFrom(false, from, Qt::Key_Tab), to);
    }
    // Tab in the user's notes goes back to the title; Enter moves nothing on the user page.
    EXPECT_EQ(returnFrom(false, 20, Qt::Key_Tab), 1);
    EXPECT_EQ(returnFrom(false, 3, Qt::Key_Enter), 3);
    ui::recordPageState(window()).update = 0;
    showPage(ui::MainWindow::LocationPage);
    EXPECT_EQ(returnFrom(false, 75), 76);
    EXPECT_EQ(returnFrom(false, 92), 92);
}

TEST_P(FieldEditing, EveryKeyMarksTheRecordChangedButTheBalanceTakesNone) {
    showPage(ui::MainWindow::UserPage);
    desk::dbitemgoto(u"U1"_s, u"users", 0);
    // Cleared after the record is loaded, so that nothing done while loading it can affect the
    // checks.
    ui::recordPageState(window()).update = 0;
    user(24).setText(u"5.00"_s);
    EXPECT_EQ(ui::recordPageState(window()).update, 0);  // text the program writes is no edit
    typeKeys(user(24), u"9"_s);
    EXPECT_EQ(user(24).text(), u"5.00"_s);
    // The flag goes up even though the balance refused the key and still reads 5.00.
    EXPECT_EQ(ui::recordPageState(window()).update, 1);
}

TEST_P(FieldEditing, LeavingAFieldCapitalisesWhenAsked) {
    struct Case {
        bool autocap;
        QString typed;
        QString left;
    };
    // With autocap on, each word gets a capital and the rest goes to lower case, so mIxed becomes
    // Mixed; text already all in capitals, like ABC DEF, is left alone, and empty text stays
    // empty.
    const Case cases[] = {
        {true, u"cordless drill"_s, u"Cordless Drill"_s},
        {true, u"mIxed"_s, u"Mixed"_s},
        {true, u"ABC DEF"_s, u"ABC DEF"_s},
        {true, QString(), QString()},
        {false, u"cordless drill"_s, u"cordless drill"_s},
    };
    showPage(ui::MainWindow::LocationPage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        init::prefsdictionary.setValue(u"autocap"_s, c.autocap);
        user(77).setText(c.typed);
        user(77).setFocus();
        // Moving to field 78 makes 77 lose the focus, and that is when the capitals are applied.
        user(78).setFocus();
        EXPECT_EQ(user(77).text(), c.left);
    }
}

TEST_P(FieldEditing, OperatorsWithoutTheRightToChangeRecordsGetNoField) {
    struct Case {
        init::UserLevel level;
        bool readonly;
        bool focus;
    };
    // The readonly preference outranks the level: in the last case even FullAccess gets no focus.
    const Case cases[] = {
        {init::UserLevel::FullAccess, false, true}, {init::UserLevel::Editing, false, true},
        {init::UserLevel::Reports, false, false},   {init::UserLevel::ReadOnly, false, false},
        {init::UserLevel::FullAccess, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        init::userlevel = c.level;
        init::prefsdictionary.setValue(u"readonly"_s, c.readonly);
        for (const auto& [page, field] :
             {std::pair{int(ui::MainWindow::ItemPage), &item(1)}, std::pair{int(ui::MainWindow::UserPage), &user(2)},
              std::pair{int(ui::MainWindow::LocationPage), &user(76)}}) {
            showPage(page);
            // The focus is parked on the window first, so a field that still had it from an
            // earlier case cannot pass as one that accepted it.
            window().setFocus();
            field->setFocus();
            EXPECT_EQ(field->hasFocus(), c.focus) << page;
        }
    }
}

TEST_P(FieldEditing, StatusLinesFollowTheHiddenFields) {
    init::data1title = u"tool"_s;
    init::data2title = u"member"_s;
    struct Case {
        int field;
        QString text;
        int label;
        QString line;
    };
    // The cases share the fields and run in order. Label 1 shows this: the booking date alone
    // gives a line ending in @, and the time in the next case completes it to 16/12/2026@10:00.
    // The due date likewise appears while the status is OUT, but a new one entered after IN gives
    // an empty line.
    const Case cases[] = {
        {7, u"OUT"_s, 9, u"Status - This tool is OUT"_s},
        {9, u"01/01/2027"_s, 6, u"Due Back - 01/01/2027"_s},
        {12, u"U1"_s, 7, u"Member ID - U1"_s},
        {10, u"16/12/2026"_s, 1, u"Booked on - 16/12/2026@"_s},
        {11, u"10:00"_s, 1, u"Booked on - 16/12/2026@10:00"_s},
        {13, u"15/12/2026"_s, 8, u"Last updated - 15/12/2026 @ "_s},
        {14, u"09:30"_s, 8, u"Last updated - 15/12/2026 @ 09:30"_s},
        {35, u"L1"_s, 10, u"Location - L1"_s},
        // In again: the due date and holder lines empty when their fields next change.
        {7, u"IN"_s, 9, u"Status - This tool is IN"_s},
        {9, u"02/01/2027"_s, 6, QString()},
        {7, u"NEW"_s, 9, u"Status - This tool is NEW"_s},
        {12, u"U2"_s, 7, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        item(c.field).setText(c.text);
        EXPECT_EQ(text("copycat", c.label), c.line);
    }
    user(21).setText(u"14/12/2026"_s);
    user(22).setText(u"08:15"_s);
    // copycat9 is a control with its own name, not entry 9 of copycat, which holds the item's
    // status line.
    EXPECT_EQ(text("copycat9"), u"Last updated 14/12/2026 @ 08:15"_s);
}

TEST_P(FieldEditing, DepreciationIsRecomputedOnlyForRatesAndPurchaseDate) {
    item(33).setText(QString());
    // Emptied after field 33, so anything that change wrote is gone before field 32 is set.
    control("depvalues").setText(QString());
    item(32).setText(u"1000"_s);
    EXPECT_TRUE(text("depvalues").isEmpty());
    item(33).setText(u"20"_s);
    item(34).setText(u"01/01/2024"_s);
    EXPECT_FALSE(text("depvalues").isEmpty());
}

// The lookup service as the item page's lookup reaches it: each request written down, none answered.
class RecordingLookups final : public datastore::LookupClient {
public:
    void setProxy(const QString&) override {}
    Answer getPage(const QString& url, int) override {
        urls << url;
        return {.outcome = Outcome::Failed};
    }
    // Posts go through getPage, so urls holds both kinds of request in the order they were made.
    Answer postPage(const QString& url, int timeout) override { return getPage(url, timeout); }
    QStringList urls;
};

TEST_P(FieldEditing, ReturnInTheLookupFieldLooksTheCodeUp) {
    RecordingLookups lookups;
    ui::ItemLookupScreen screen;
    // Both setters are given addresses of locals, which must stay alive for as long as lookups can
    // reach them.
    datastore::setLookupClient(&lookups);
    datastore::setLookupScreen(&screen);
    showPage(ui::MainWindow::ItemPage);
    // Makes item field 6 the lookup field. In the walk test, which sets no such preference, Return
    // goes from 6 to 16 instead.
    init::prefsdictionary.setValue(u"ilookupfield"_s, 6);
    item(6).setText(u"9780141036144"_s);
    init::prefsdictionary.setValue(u"autollookup"_s, false);
    EXPECT_EQ(returnFrom(true, 6), 6);  // on to the hidden status field: no field shown keeps it
    EXPECT_TRUE(lookups.urls.isEmpty());
    init::prefsdictionary.setValue(u"autollookup"_s, true);
    returnFrom(true, 6);
    ASSERT_EQ(lookups.urls.size(), 1);
    EXPECT_TRUE(lookups.urls.first().contains(u"9780141036144"_s)) << lookups.urls.first().toStdString();
    datastore::setLookupClient(nullptr);
    datastore::setLookupScreen(nullptr);
}

TEST_P(FieldEditing, EscapeOpensTheValueListEditorBesideAShownArrow) {
    showPage(ui::MainWindow::ItemPage);
    control("PopupArrow1", 2).setVisible(false);
    pressKey(item(3), Qt::Key_Escape, u"\x1b"_s);
    // No window at all and a hidden one both count as not opened.
    EXPECT_FALSE(platform::existingInstance<ui::ChoiceWindow>() != nullptr &&
                 platform::existingInstance<ui::ChoiceWindow>()->isVisible());
    control("PopupArrow1", 6).setVisible(true);
    pressKey(item(16), Qt::Key_Escape, u"\x1b"_s);
    ASSERT_TRUE(platform::existingInstance<ui::ChoiceWindow>());
    EXPECT_EQ(platform::existingInstance<ui::ChoiceWindow>()->listchoice, 7);
    // Deleted here so that a later test does not find this window still in existence.
    delete platform::existingInstance<ui::ChoiceWindow>();
}

TEST_P(FieldEditing, TheIdFieldsMenuClonesTheItem) {
    init::data1title = u"tool"_s;
    datastore::nextitemprefix = u"T"_s;
    showPage(ui::MainWindow::ItemPage);
    desk::dbitemgoto(u"I1"_s, u"items", 0);
    typeKeys(item(1), u" set"_s);
    const auto menuOf = [&](int index) {
        // With -1 nothing is picked, so the item is not cloned while the entries are being read.
        responder_.chooseMenuItem(-1);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), item(0).widget()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(item(index).widget(), &event);
        return responder_.prompts().back().text.split(u'\n');
    };
    EXPECT_EQ(menuOf(3), (QStringList{u"Copy"_s, u"Paste"_s}));
    EXPECT_EQ(menuOf(0), (QStringList{u"Copy"_s, u"Paste"_s, u"-"_s, u"Clone Tool With Next Serial Number"_s}));

    // The separator counts as an entry: Copy is 0, Paste 1, the dash 2 and the clone entry 3.
    responder_.chooseMenuItem(3);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), item(0).widget()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(item(0).widget(), &event);
    EXPECT_EQ(stored(u"items"_s, u"I1"_s, 1), u"drill set"_s);  // saved before it is copied
    const QString clone = item(0).text();
    EXPECT_TRUE(clone.startsWith(u'T'));
    EXPECT_EQ(stored(u"items"_s, clone, 1), u"drill set"_s);
    // Field 7 is the status shown in the status line test; a clone is stored as NEW.
    EXPECT_EQ(stored(u"items"_s, clone, 7), u"NEW"_s);
}

INSTANTIATE_TEST_SUITE_P(Backends, FieldEditing, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing

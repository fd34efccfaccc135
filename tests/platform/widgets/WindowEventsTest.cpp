/*
 * Sends a window synthetic mouse, key, focus and menu events, changes its controls through their
 * setters, and checks which handlers ran, in what order and with what arguments. The window's
 * control table binds events to methods that append a line to a shared log, so a test can act and
 * then compare the list. Some handlers also return a bool, and the tests check what the control
 * does with it. The fixture shows the window and empties the log before the test body, and menu
 * answers must be queued in the responder before the menu opens.
 */
#include "platform/widgets/Button.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/InputEvents.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

// A small window in the shape of the booking page: two fields with key handlers, an array of
// canvases and one of buttons, each event written to a log.
class BookingWindow : public Window {
public:
    // The controls can be added only once the Window base exists. A failure while adding them is
    // not thrown here but read later from buildStatus().
    BookingWindow() : Window({.name = "BookingWindow", .width = 500, .height = 300}) { addControls(rows()); }

    // Logs before it answers, so a consumed key leaves a line too. True means consumed: the field
    // must then not see the key.
    bool userid_KeyDown(const QString& key) {
        log << QStringLiteral("key %1").arg(keyCode(key));
        return consumed.contains(keyCode(key));
    }
    // Reads the text back from the control, so the log also proves that the new text is in place
    // when the event is raised.
    void userid_TextChange() { log << QStringLiteral("text ") + control(u"userid")->text(); }
    void userid_GotFocus() { log << QStringLiteral("focus in"); }
    void userid_LostFocus() { log << QStringLiteral("focus out"); }
    // Consumes Return only, whatever the consumed list holds. Other keys go on to the field.
    bool notes_KeyDown(int index, const QString& key) {
        log << QStringLiteral("notes %1 key %2").arg(index).arg(keyCode(key));
        return keyCode(key) == key::Return;
    }
    bool Canvas10_MouseDown(int index, int x, int y) {
        log << QStringLiteral("down %1 at %2,%3").arg(index).arg(x).arg(y);
        // The result decides what follows: after false, the release of the same press must raise
        // no MouseUp.
        return index == 1;  // member 0 does not take the click
    }
    void Canvas10_MouseDrag(int index, int x, int y) {
        log << QStringLiteral("drag %1 at %2,%3").arg(index).arg(x).arg(y);
    }
    void Canvas10_MouseUp(int index, int, int) { log << QStringLiteral("up %1").arg(index); }
    void Canvas10_MouseEnter(int index) { log << QStringLiteral("enter %1").arg(index); }
    void Canvas10_MouseExit(int index) { log << QStringLiteral("exit %1").arg(index); }
    void BevelButton1_Action(int index) { log << QStringLiteral("action %1").arg(index); }
    void ticked() { log << QStringLiteral("ticked"); }
    void chosen() { log << QStringLiteral("chosen %1").arg(control<PopupMenu>(u"PopupMenu1")->listIndex()); }
    void scrolled() { log << QStringLiteral("scrolled"); }
    void NavMenu_Action(const QString& row) { log << QStringLiteral("menu ") + row; }
    // Fills the rows that the menu will show. The chosen row comes back by its text, not its
    // number, to field_ContextualMenuAction.
    bool field_ConstructContextualMenu(QStringList& rows, int, int) {
        rows << QStringLiteral("Copy") << QStringLiteral("Clear");
        return true;
    }
    bool field_ContextualMenuAction(const QString& row) {
        log << QStringLiteral("context ") + row;
        return true;
    }
    void opened(int index) { log << QStringLiteral("open %1").arg(index); }

    QStringList log;
    // Key codes that userid_KeyDown claims. The key test replaces this list for each of its cases.
    QList<int> consumed{key::Return, key::Enter, key::Tab, 'x'};

private:
    // Order matters in this table: it is the order in which the controls open, and Tab in userid
    // must lead to itemid, the next row. Rows that share a name and differ in index form an array,
    // and their handlers take the index as first argument, while handlers of single controls take
    // none. Only the two canvases bind Open. Canvas 0 binds MouseUp but neither drag, enter nor
    // exit.
    static std::vector<ControlSpec> rows() {
        using W = BookingWindow;
        return {
            {.kind = kinds::EditField,
             .name = "userid",
             .left = 130,
             .top = 10,
             .width = 150,
             .height = 20,
             .events = {on<Event::KeyDown>(&W::userid_KeyDown), on<Event::TextChange>(&W::userid_TextChange),
                        on<Event::GotFocus>(&W::userid_GotFocus), on<Event::LostFocus>(&W::userid_LostFocus)}},
            {.kind = kinds::EditField, .name = "itemid", .left = 130, .top = 40, .width = 150, .height = 20},
            {.kind = kinds::EditField,
             .name = "notes",
             .index = 5,
             .left = 130,
             .top = 70,
             .width = 150,
             .height = 40,
             .multiline = true,
             .events = {on<Event::KeyDown>(&W::notes_KeyDown)}},
            {.kind = kinds::Canvas,
             .name = "Canvas10",
             .index = 0,
             .left = 10,
             .top = 120,
             .width = 100,
             .height = 30,
             .events = {on<Event::MouseDown>(&W::Canvas10_MouseDown), on<Event::MouseUp>(&W::Canvas10_MouseUp),
                        on<Event::Open>(&W::opened)}},
            {.kind = kinds::Canvas,
             .name = "Canvas10",
             .index = 1,
             .left = 120,
             .top = 120,
             .width = 100,
             .height = 30,
             .events = {on<Event::MouseDown>(&W::Canvas10_MouseDown), on<Event::MouseDrag>(&W::Canvas10_MouseDrag),
                        on<Event::MouseUp>(&W::Canvas10_MouseUp), on<Event::MouseEnter>(&W::Canvas10_MouseEnter),
                        on<Event::MouseExit>(&W::Canvas10_MouseExit), on<Event::Open>(&W::opened)}},
            {.kind = kinds::BevelButton,
             .name = "BevelButton1",
             .index = 11,
             .top = 160,
             .width = 124,
             .height = 22,
             .text = "Next",
             .events = {on<Event::Action>(&W::BevelButton1_Action)}},
            {.kind = kinds::CheckBox,
             .name = "CheckBox8",
             .top = 190,
             .width = 100,
             .height = 20,
             .events = {on<Event::Action>(&W::ticked)}},
            {.kind = kinds::PopupMenu,
             .name = "PopupMenu1",
             .top = 220,
             .width = 100,
             .height = 20,
             .text = "Items\rUsers\rLocations",
             .events = {on<Event::Change>(&W::chosen)}},
            {.kind = kinds::ScrollBar,
             .name = "ScrollBar1",
             .left = 300,
             .top = 10,
             .width = 16,
             .height = 200,
             .settings = {{"Maximum", 10}},
             .events = {on<Event::ValueChanged>(&W::scrolled)}},
            {.kind = kinds::ContextualMenu, .name = "NavMenu", .events = {on<Event::Action>(&W::NavMenu_Action)}},
            {.kind = kinds::EditField,
             .name = "field",
             .top = 250,
             .width = 100,
             .height = 20,
             .events = {on<Event::ConstructContextualMenu>(&W::field_ConstructContextualMenu),
                        on<Event::ContextualMenuAction>(&W::field_ContextualMenuAction)}},
        };
    }
};

// The window is a member, so it is constructed with the fixture, before SetUp runs, and each test
// gets a new one.
class WindowEvents : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test looks up controls in a
        // window that was not built.
        ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
        window.show();
        // Building and showing may already have raised events. Without this the exact comparisons
        // of the log would depend on them.
        window.log.clear();
    }
    BookingWindow window;
};

TEST_F(WindowEvents, AnArrayEventCarriesTheMembersIndex) {
    // The point is relative to the canvas: the canvas stands at 120,120 in the window, yet the
    // handler must get 7,8.
    testing::click(window.control(u"Canvas10", 1)->widget(), QPoint(7, 8));
    window.control<Button>(u"BevelButton1", 11)->push();
    EXPECT_EQ(window.log,
              (QStringList{QStringLiteral("down 1 at 7,8"), QStringLiteral("up 1"), QStringLiteral("action 11")}));
}

// A press that MouseDown does not take gives no MouseUp; a taken one gives drags and the MouseUp.
TEST_F(WindowEvents, MouseUpAndDragFollowOnlyATakenMouseDown) {
    // Member 0 does bind MouseUp, so the missing "up 0" in the expected log shows that the refused
    // press held it back, not that nobody listened.
    QWidget* refused = window.control(u"Canvas10", 0)->widget();
    QWidget* taken = window.control(u"Canvas10", 1)->widget();
    testing::click(refused, QPoint(1, 2));
    testing::mouse(taken, QEvent::MouseButtonPress, QPoint(3, 4));
    testing::mouse(taken, QEvent::MouseMove, QPoint(9, 4));
    testing::mouse(taken, QEvent::MouseButtonRelease, QPoint(9, 4));
    // Enter and Leave are sent straight to the widget, so the result does not depend on where the
    // real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(taken, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(taken, &leave);
    EXPECT_EQ(window.log, (QStringList{QStringLiteral("down 0 at 1,2"), QStringLiteral("down 1 at 3,4"),
                                       QStringLiteral("drag 1 at 9,4"), QStringLiteral("up 1"),
                                       QStringLiteral("enter 1"), QStringLiteral("exit 1")}));
}

// The key-down handler runs before the field takes the key: what it consumes never reaches the
// field, Tab, Return and Enter included; what it leaves goes on as usual.
TEST_F(WindowEvents, AConsumedKeyNeverReachesTheField) {
    auto* userid = window.control<EditField>(u"userid");
    auto* line = qobject_cast<QLineEdit*>(userid->widget());
    int returns = 0;
    // Counts the Returns that get through to the Qt field itself. A consumed Return must leave the
    // count at 0.
    QObject::connect(line, &QLineEdit::returnPressed, [&] { ++returns; });
    // The code must come from the typed text as well as the Qt key: Key_Return typed as "\r" gives
    // key::Return, but typed as "\n" it gives key::LineFeed. The down arrow types nothing, so its
    // code can come only from the Qt key. In the "Tab left" case the field stays empty and the
    // focus moves on to itemid.
    const struct {
        const char* name;
        int qtKey;
        const char* typed;
        bool consume;
        int code;
        const char* text;  // the field's text afterwards
        bool returnReachesField;
        const char* focusAfter;
    } cases[] = {
        {"Return consumed", Qt::Key_Return, "\r", true, key::Return, "", false, "userid"},
        {"Enter consumed", Qt::Key_Enter, "\r", true, key::Enter, "", false, "userid"},
        {"Tab consumed", Qt::Key_Tab, "\t", true, key::Tab, "", false, "userid"},
        {"letter consumed", Qt::Key_X, "x", true, 'x', "", false, "userid"},
        {"letter left", Qt::Key_A, "a", false, 'a', "a", false, "userid"},
        {"Return left", Qt::Key_Return, "\r", false, key::Return, "", true, "userid"},
        {"Tab left", Qt::Key_Tab, "\t", false, key::Tab, "", false, "itemid"},
        {"line feed", Qt::Key_Return, "\n", true, key::LineFeed, "", false, "userid"},
        {"down arrow", Qt::Key_Down, "", true, key::Down, "", false, "userid"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Undoes the case before, which may have left an "a" in the field or the focus in itemid.
        // Both calls can raise events themselves, so the log is cleared after them, not before.
        userid->setText({});
        userid->setFocus();
        window.log.clear();
        returns = 0;
        window.consumed = row.consume ? QList<int>{row.code} : QList<int>{};
        testing::pressKey(line, row.qtKey, QString::fromLatin1(row.typed));
        // Only the first line is compared, because a key that is left can add more, such as "text
        // a" after "key 97". value(0) gives an empty string for an empty log, so a handler that
        // never ran fails the check without stopping the loop.
        EXPECT_EQ(window.log.value(0), QStringLiteral("key %1").arg(row.code));
        EXPECT_EQ(userid->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(returns, row.returnReachesField ? 1 : 0);
        // The window's focusWidget() is the child last given focus inside it, so this holds even
        // when the window is not the active one.
        EXPECT_EQ(window.focusWidget()->objectName(), QString::fromLatin1(row.focusAfter));
    }
}

TEST_F(WindowEvents, AnArrayKeyHandlerGetsTheIndexAndAMultiLineFieldTheConsumedReturnNot) {
    auto* notes = window.control<EditField>(u"notes", 5);
    // The program's line break is CR and the Qt widget's is LF. setText() turns one into the
    // other, and text() below turns it back.
    notes->setText(QStringLiteral("one\rtwo"));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(notes->widget())->toPlainText(), u"one\ntwo");
    notes->setFocus();
    testing::pressKey(notes->widget(), Qt::Key_Return, QStringLiteral("\r"));
    testing::pressKey(notes->widget(), Qt::Key_B, QStringLiteral("b"));
    // Return was consumed, so no line break stands between "two" and "b"; had it passed, the text
    // would be "one\rtwo\rb". The "b" lands at the end, which also needs setText() to leave the
    // cursor there.
    EXPECT_EQ(notes->text(), u"one\rtwob");
    EXPECT_EQ(window.log, (QStringList{QStringLiteral("notes 5 key 13"), QStringLiteral("notes 5 key 98")}));
}

TEST_F(WindowEvents, ChangeEventsFollowTheProgramsChangesToo) {
    window.control(u"userid")->setText(QStringLiteral("U1"));
    window.control<CheckBox>(u"CheckBox8")->setValue(true);
    auto* menu = window.control<PopupMenu>(u"PopupMenu1");
    // The table's text "Items\rUsers\rLocations" is split at CR into rows 0 to 2, and -1 means
    // that no row is chosen.
    EXPECT_EQ(menu->listIndex(), -1);  // rows from the table choose none
    menu->setListIndex(2);
    menu->addRow(QStringLiteral("Log"));  // adding rows keeps the choice
    window.control<ScrollBar>(u"ScrollBar1")->setValue(4);
    // One line for each setter and none for addRow(): a new row neither changes the choice nor
    // raises Change.
    EXPECT_EQ(window.log, (QStringList{QStringLiteral("text U1"), QStringLiteral("ticked"), QStringLiteral("chosen 2"),
                                       QStringLiteral("scrolled")}));
    EXPECT_EQ(menu->text(), u"Locations");
}

TEST_F(WindowEvents, MenusAreChosenThroughTheResponder) {
    auto* menu = window.control<ContextualMenu>(u"NavMenu");
    menu->addRow(QStringLiteral("Book Out"));
    menu->addRow(QStringLiteral("-"));
    menu->addRow(QStringLiteral("Book In"));
    // Answers are used up in order, one for each menu opened. Separators count as rows, so 2 is
    // "Book In". The -1 dismisses the second popup, and the 1 picks "Clear" in the field's own
    // menu further down.
    responder_.chooseMenuItem(2).chooseMenuItem(-1).chooseMenuItem(1);
    EXPECT_EQ(menu->popup(), u"Book In");
    // A dismissed menu returns an empty string and raises no Action, so the log below holds only
    // one "menu" line.
    EXPECT_EQ(menu->popup(), u"");

    QWidget* field = window.control(u"field")->widget();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &request);
    EXPECT_EQ(window.log, (QStringList{QStringLiteral("menu Book In"), QStringLiteral("context Clear")}));
    // The responder records the rows it was shown, joined by LF, which proves that the rows added
    // by the construct handler reached the menu.
    EXPECT_EQ(responder_.prompts().back().text, u"Copy\nClear");
}

TEST_F(WindowEvents, FocusEventsReachTheHandlers) {
    // Qt delivers focus events only within the active window, so the window is activated before
    // the focus is moved.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    window.control(u"userid")->setFocus();
    window.control(u"itemid")->setFocus();
    // The "focus out" comes from giving itemid the focus. That field binds no handlers and so adds
    // nothing itself.
    EXPECT_EQ(window.log, (QStringList{QStringLiteral("focus in"), QStringLiteral("focus out")}));
}

TEST_F(WindowEvents, ControlsOpenInCreationOrderBeforeTheWindow) {
    // A window of its own, because the fixture's log has already been cleared. It is never shown
    // explicitly: raiseOpen() must make it visible.
    BookingWindow fresh;
    fresh.raiseOpen();
    EXPECT_EQ(fresh.log, (QStringList{QStringLiteral("open 0"), QStringLiteral("open 1")}));
    EXPECT_TRUE(fresh.isVisible());
}

// quit() never returns: a quit asked for by a handler that the program's own change raised ends
// the code that made the change as well, and the quit hooks run once.
TEST_F(WindowEvents, AQuitInAHandlerEndsTheCodeThatRaisedIt) {
    int hooks = 0;
    addQuitHook([&] { ++hooks; });
    auto* scroll = window.control<ScrollBar>(u"ScrollBar1");
    scroll->bind(on<Event::ValueChanged>([] { quit(3); }));
    // The quit starts inside setValue(), so control must leave through that call and not come back
    // after it.
    EXPECT_QUITS(scroll->setValue(5));
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(quitCode(), 3);
    // The code is read before this call, which clears the quit state for the tests that follow in
    // the same process.
    resetQuitForTests();
    // quit() asked Qt to leave every event loop, which keeps later nested loops of this process
    // from running until the application loop has run once.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace
}  // namespace ambrel::platform

/*
 * Checks that an event of a main window control reaches the handler registered for it by name,
 * with the index of the control that raised it. The fixture's record() puts a handler into
 * MainHandlers that appends a line to calls, so a test first registers, then raises events
 * directly or through simulated input, and last compares calls with the lines it expects. The
 * kHandled table serves twice in the first test, once to register and once to raise. Other tests
 * compare the handler names with the window's own tables and check that a name nothing raises is
 * refused.
 */
#include "ui/main/MainWindowFixture.h"

#include "platform/Timer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/UiTestHelpers.h"
#include "ui/common/CalBlock.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainTables.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QKeyEvent>

#include <map>
#include <stdexcept>

namespace ambrel::ui {
namespace {

using platform::Event;

// The events that each control of the main window hands to the window's handlers, by control.
// clang-format off
const std::map<std::string, std::vector<std::string_view>> kHandled = {
    {"hover", {"Paint"}}, {"TabPanel1", {"Change"}}, {"Canvas10", {"MouseDown", "Paint"}},
    {"dueback", {"KeyDown"}}, {"Canvas15", {"Paint", "MouseDown", "MouseUp"}}, {"BookQuantity", {"KeyDown"}},
    {"Canvas13", {"Paint"}}, {"userid", {"TextChange", "KeyDown"}}, {"itemid", {"TextChange", "KeyDown"}},
    {"Canvas3", {"Paint", "MouseDown", "MouseUp"}}, {"Canvas14", {"Paint", "MouseDown", "MouseUp"}},
    {"CalBlock1", {"DateMade"}}, {"Box4", {"MouseDown", "MouseUp"}}, {"Box3", {"MouseDown", "MouseUp"}},
    {"EditField1", {"KeyDown"}}, {"EditField2", {"KeyDown"}}, {"EditField5", {"TextChange", "KeyDown"}},
    {"EditField6", {"TextChange", "KeyDown"}}, {"EditField7", {"GotFocus", "KeyDown"}},
    {"Canvas6", {"MouseDrag", "MouseUp", "MouseDown", "Paint"}}, {"reportfind", {"Paint", "MouseDown", "MouseUp"}},
    {"labstart", {"TextChange", "KeyDown"}}, {"Margins", {"TextChange"}}, {"repeatlabel", {"TextChange"}},
    {"ScrollBar2", {"ValueChanged"}}, {"Canvas5", {"MouseDown", "Paint"}},
    {"ListBox1", {"KeyDown", "CellBackgroundPaint", "DoubleClick"}}, {"listlabels", {"MouseDown", "Paint"}},
    {"PopupMenu4", {"Change"}}, {"PopupMenu5", {"Open"}}, {"PopupMenu9", {"Open"}}, {"PopupMenu8", {"Open"}},
    {"PopupMenu7", {"Open"}}, {"BevelButton1", {"Action"}}, {"Box5", {"MouseDown", "MouseUp"}},
    {"ListBox2", {"HeaderPressed", "CellBackgroundPaint", "DoubleClick"}}, {"itemlabels", {"MouseDown", "Paint"}},
    {"Itemfield", {"LostFocus", "TextChange", "GotFocus", "KeyDown", "ContextualMenuAction",
                   "ConstructContextualMenu"}},
    {"Fieldlabel", {"MouseDown", "MouseUp", "MouseExit", "MouseEnter"}}, {"PopupArrow1", {"MouseDown"}},
    {"itemcover", {"MouseDown"}}, {"Box2", {"MouseDown", "MouseUp"}}, {"PopupArrow2", {"MouseDown", "MouseUp"}},
    {"Canvas8", {"MouseDown", "MouseUp", "Paint"}}, {"datesearchstart", {"KeyDown"}},
    {"datesearchend", {"KeyDown"}}, {"Canvas12", {"MouseDown", "MouseUp", "Paint"}},
    {"ListBox3", {"CellBackgroundPaint", "CellTextPaint", "DoubleClick"}},
    {"Userfield", {"MouseUp", "MouseDown", "GotFocus", "LostFocus", "TextChange", "KeyDown"}},
    {"locationlabels", {"MouseDown", "Paint"}}, {"userlabels", {"MouseDown", "Paint"}},
    {"ListBox4", {"CellBackgroundPaint", "CellTextPaint", "DoubleClick"}},
    {"Canvas11", {"MouseDown", "MouseUp", "Paint"}}, {"PopupMenu1", {"Open", "Change"}},
    {"PopupMenu2", {"Open"}}, {"PopupMenu3", {"Open"}}, {"ScrollBar1", {"ValueChanged"}},
    {"Canvas2", {"MouseUp", "MouseDown", "Paint"}}, {"superuser", {"TextChange"}},
    {"Search", {"GotFocus", "KeyDown"}}, {"findtext", {"MouseDown"}}, {"MenuButton", {"Action"}},
    {"ContextualMenu1", {"Action", "Open"}}, {"ContextualMenu2", {"Open", "Action"}},
    {"ContextualMenu3", {"Open", "Action"}}, {"ContextualMenu4", {"Open", "Action"}},
    {"ContextualMenu5", {"Open", "Action"}}, {"ContextualMenu6", {"Open", "Action"}},
    {"ContextualMenu7", {"Open", "Action"}}, {"popupdata", {"Action"}}, {"NavMenu", {"Action"}},
    {"hoverfield", {"KeyDown"}}, {"Box1", {"MouseDown", "MouseUp"}}, {"PushButton1", {"Action"}},
    {"Contextualfind", {"Action"}}, {"PushButton2", {"Action"}},
};
// clang-format on

// Records every handler call as "name index" (and the key, row or position where the event has one).
class MainEventsTest : public MainWindowFixture {
protected:
    // The value of consume is what the handler returns to whoever raised the event. True claims
    // the event, so a consumed key is not inserted into its field; the default false lets the
    // event run its course.
    void record(std::string_view name, bool consume = false) {
        // The lambda keeps its own std::string of the name, because callers pass temporaries such
        // as control + '_' + event, and a string_view of one would dangle by the time the handler
        // runs.
        MainHandlers::set(name, [this, handler = std::string(name), consume](MainWindow&, platform::EventArgs& args) {
            std::string call = handler;
            // Only members of arrays add a number: Box3(22) gives "Box3_MouseDown 22", while a
            // single control such as userid gives none.
            if (args.index != platform::kNoIndex) call += " " + std::to_string(args.index);
            if (!args.text.isEmpty()) call += " \"" + args.text.toStdString() + "\"";
            calls.push_back(call);
            return consume;
        });
    }
    // One list for all recorded handlers, in the order the calls came, so comparing it also checks
    // the order between controls.
    std::vector<std::string> calls;
};

TEST_F(MainEventsTest, EveryControlHandsItsEventsToTheNamedHandlerWithItsIndex) {
    // The whole table is registered before the first event is raised, so an event that reaches a
    // second handler as well shows up as an extra line in calls.
    for (const auto& [control, events] : kHandled) {
        for (const std::string_view event : events) record(control + '_' + std::string(event));
    }
    // Opening ran before the handlers were there; from here on every call is the test's own.
    for (platform::Control* control : window().controls()) {
        const auto handled = kHandled.find(control->name().toStdString());
        // Controls without an entry in kHandled are passed over here; a few of them are checked at
        // the end.
        if (handled == kHandled.end()) continue;
        for (const std::string_view event : handled->second) {
            SCOPED_TRACE(control->name().toStdString() + " " + std::to_string(control->index()) + " " +
                         std::string(event));
            ASSERT_TRUE(control->handles(event));
            calls.clear();
            // Each event gets fresh arguments, since the handler receives them by reference. The
            // index is not set here, so the number in the expected line has to come from raise().
            platform::EventArgs args;
            control->raise(event, args);
            std::string expected = control->name().toStdString() + '_' + std::string(event);
            if (control->index() != platform::kNoIndex) expected += " " + std::to_string(control->index());
            // Comparing the whole vector demands exactly one call: no call, a second call or a
            // wrong index all fail.
            EXPECT_EQ(calls, std::vector<std::string>{expected});
        }
    }
    // The frames and plain canvases hand nothing to the window.
    for (const char* name : {"RoundRectangle7", "Canvas4", "due", "RoundRectangle20"}) {
        EXPECT_FALSE(window().control(QString::fromLatin1(name))->handles(Event::Paint)) << name;
    }
}

TEST_F(MainEventsTest, InputReachesTheArrayHandlersWithTheMembersIndex) {
    // The press is consumed and the release is not, yet both are expected in calls: claiming
    // MouseDown must not swallow the MouseUp of the same click.
    record("Box3_MouseDown", true);
    record("Box3_MouseUp");
    record("userid_KeyDown", true);
    record("Itemfield_TextChange");
    record("CalBlock1_DateMade");
    record("Fieldlabel_MouseEnter");
    MainWindow& w = window();

    // A click on the home menu's "Popular" button.
    w.TabPanel1().setValue(MainWindow::HomePage);
    QWidget* popular = w.control(u"Box3", 22)->widget();
    test::click(*popular, 3, 3);
    // A key typed into the booking page's user field, consumed by its handler.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    // sendEvent() delivers the key before it returns, so its call is recorded ahead of the text
    // change that follows.
    QApplication::sendEvent(w.userid().widget(), &key);
    // The program writes the item's status into a hidden holder.
    w.Itemfield(7)->setText(QStringLiteral("NEW"));
    // A day picked in the reports page's calendar.
    w.TabPanel1().setValue(MainWindow::ReportsPage);
    CalBlock& calendar = *w.CalBlock1(1);
    // The calendar is created hidden. repaint() draws it at once instead of waiting for the event
    // loop, so it has been painted when the click arrives.
    calendar.setVisible(true);
    calendar.widget()->repaint();
    test::click(*calendar.widget(), 80, 50);
    // The pointer over a location caption.
    w.TabPanel1().setValue(MainWindow::LocationPage);
    test::enter(*w.Fieldlabel(80)->widget());

    // Five actions give six lines, because the click is a press and a release. The TextChange line
    // has an index but no quoted text, so a handler has to read the new text from the field.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Box3_MouseDown 22", "Box3_MouseUp 22", "userid_KeyDown \"A\"",
                                        "Itemfield_TextChange 7", "CalBlock1_DateMade 1", "Fieldlabel_MouseEnter 80"}));
    EXPECT_EQ(w.userid().text(), QString());  // the consumed key never reached the field
    EXPECT_EQ(w.Itemfield(7)->text(), QStringLiteral("NEW"));
}

TEST_F(MainEventsTest, HiddenButtonsAndComponentsRaiseTheirHandlers) {
    record("MenuButton_Action");
    record("Timer1_Action");
    record("NavMenu_Action");
    MainWindow& w = window();
    EXPECT_FALSE(w.MenuButton().visible());
    w.MenuButton().push();  // pressed from code although hidden and outside the window
    w.Timer1().fire();
    w.NavMenu().addRow(QStringLiteral("Items List"));
    w.NavMenu().addRow(QStringLiteral("New Item"));
    // The choice is set up before popup() is called and counts from 0, so 1 picks the second row,
    // "New Item". That text comes back from popup() and reaches the handler in args.text.
    responder_.chooseMenuItem(1);
    EXPECT_EQ(w.NavMenu().popup(), QStringLiteral("New Item"));
    EXPECT_EQ(calls, (std::vector<std::string>{"MenuButton_Action", "Timer1_Action", "NavMenu_Action \"New Item\""}));
}

// A handler is found by its name, so every name in the tables must be its own control's and event's.
TEST_F(MainEventsTest, EveryHandlerNameResolvesToAControlOrComponentOfTheWindow) {
    int named = 0;
    for (const Rows& group : mainControlGroups()) {
        for (const platform::ControlSpec& row : group) {
            for (const platform::EventBinding& binding : row.events) {
                SCOPED_TRACE(std::string(row.name) + " " + std::string(binding.event));
                ASSERT_FALSE(binding.handler.empty()) << "every handler of the window is found by name";
                // The name must be built from this very row: a binding copied from another
                // control, say Box3_MouseUp in a row named Box4, would lead to the wrong handler
                // and fails here.
                EXPECT_EQ(binding.handler, std::string(row.name) + '_' + std::string(binding.event));
                EXPECT_TRUE(MainHandlers::known(binding.handler));
                ++named;
            }
        }
    }
    // Guards against an empty walk: with no rows in the tables the loops would check nothing and
    // the test would still pass.
    EXPECT_GT(named, 100);
    EXPECT_NE(window().component(u"Timer1"), nullptr);
    EXPECT_NE(window().component(u"serversock", 0), nullptr);
    for (const std::string_view name :
         {MainHandlers::kTimer1Action, MainHandlers::kServersockDataAvailable, MainHandlers::kServersockConnected}) {
        EXPECT_TRUE(MainHandlers::known(name)) << name;
    }
}

TEST_F(MainEventsTest, AHandlerForANameThatNothingRaisesFailsAtRegistration) {
    const auto nothing = [](MainWindow&, platform::EventArgs&) { return false; };
    // Four ways to miss: a misspelt control, an event that Itemfield does not hand on, a component
    // without an Action handler, and an empty name.
    for (const char* name : {"Itemfeild_KeyDown", "Itemfield_Paint", "Timer2_Action", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(MainHandlers::set(name, nothing), std::invalid_argument);
        platform::EventArgs args;
        // Calling by an unknown name throws as well, so it cannot pass for an event that merely
        // has no handler yet.
        EXPECT_THROW(MainHandlers::call(name, window(), args), std::invalid_argument);
    }
    // With the right spelling the same lambda registers, so the refusals above are due to the
    // names and not to the handler.
    MainHandlers::set("Itemfield_KeyDown", nothing);
    EXPECT_TRUE(MainHandlers::has("Itemfield_KeyDown"));
}

TEST_F(MainEventsTest, WithoutHandlersAClickOnTheFindCaptionDoesNothing) {
    MainWindow& w = window();
    w.Search().setText(QStringLiteral("drill"));
    test::click(*w.findtext().widget(), 5, 5);
    EXPECT_EQ(w.Search().text(), QStringLiteral("drill"));
    EXPECT_EQ(w.findtext().text(), QStringLiteral("Find In Items"));
    EXPECT_TRUE(responder_.prompts().empty());
}

}  // namespace
}  // namespace ambrel::ui

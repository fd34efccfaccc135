/*
 * Builds windows from tables of control rows and checks the widgets, lookups, events and failures
 * that come out of them. Most tests write a table, hand it to TableWindow, and reach its controls
 * by name and index; TableWindow's handlers leave a trace in changes and log, which the test reads
 * after driving a control. A fault in a table does not escape the constructor: it shows in
 * buildStatus(), in the Result of Window::build, or as the exception of instance(). The later
 * tests register kinds of their own first, because a table can name a kind only once it is
 * registered.
 */
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ControlKinds.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/InputEvents.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/Window.h"
#include "platform/widgets/WindowInstance.h"
#include "support/AppTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

using namespace std::string_view_literals;

// Takes its table from the test, so one class serves many layouts. Rows that bind events must use
// methods of this class, as the build refuses a handler that belongs to another window class.
class TableWindow : public Window {
public:
    explicit TableWindow(const std::vector<ControlSpec>& rows)
        : Window({.name = "TableWindow", .width = 400, .height = 300}) {
        // A constructor has no result to return, so a bad row is noticed only by asking
        // buildStatus() or by building through Window::build. Tests that depend on a sound table
        // assert that first.
        addControls(rows);
    }
    void changed() { ++changes; }
    // The member's index comes first, then the point inside the control: a press at (5, 6) on
    // member 8 logs "down 8 at 5,6".
    bool pressed(int index, int x, int y) {
        log << QStringLiteral("down %1 at %2,%3").arg(index).arg(x).arg(y);
        return true;
    }
    void released(int index, int, int) { log << QStringLiteral("up %1").arg(index); }
    // Counts Change events, so a test can tell one switch from none or from two, which a flag
    // could not.
    int changes = 0;
    QStringList log;
};

// Not built in these tests. It lends the address of its method to a TableWindow row, which gives
// the build a handler of the wrong class to refuse.
class OtherWindow : public Window {
public:
    OtherWindow() : Window({.name = "OtherWindow"}) {}
    void pressed() {}
};

using WindowBuild = testing::AppTest;

// Window coordinates become the parent's, through canvases and the pages of page and tab panels.
TEST_F(WindowBuild, WindowCoordinatesBecomeTheParentsAndBack) {
    // Rows give left and top in window coordinates even for nested controls, and a parent stands
    // before its members. Label at (130, 85) inside Inner at (120, 70) must therefore land at (10,
    // 15) in its parent.
    const std::vector<ControlSpec> rows = {
        {.kind = kinds::Canvas, .name = "Outer", .left = 100, .top = 50, .width = 300, .height = 200},
        {.kind = kinds::Canvas,
         .name = "Inner",
         .parent = {"Outer"},
         .left = 120,
         .top = 70,
         .width = 100,
         .height = 100},
        {.kind = kinds::StaticText,
         .name = "Label",
         .index = 4,
         .parent = {"Inner"},
         .left = 130,
         .top = 85,
         .width = 50,
         .height = 15},
        {.kind = kinds::PagePanel,
         .name = "Pages",
         .left = 7,
         .top = 68,
         .width = 200,
         .height = 100,
         .settings = {{"PanelCount", 3}}},
        {.kind = kinds::EditField,
         .name = "OnPage",
         .parent = {"Pages"},
         .page = 2,
         .left = 17,
         .top = 78,
         .width = 50,
         .height = 20},
        {.kind = kinds::TabPanel,
         .name = "Tabs",
         .left = 10,
         .top = 180,
         .width = 200,
         .height = 100,
         .text = "One\rTwo"},
        {.kind = kinds::EditField,
         .name = "OnTab",
         .parent = {"Tabs"},
         .page = 1,
         .left = 20,
         .top = 230,
         .width = 50,
         .height = 20},
    };
    TableWindow window(rows);
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();

    const struct {
        const char* name;
        int index;
        // Qt's pos() counts from the parent widget, so the expected value is the row's place less
        // its parent's: Inner is 120 - 100 and 70 - 50, OnPage is 17 - 7 and 78 - 68. For OnTab
        // the 50 is 230 - 180, less the y of the page itself, which is read from the panel instead
        // of being written as a fixed number.
        QPoint inParent;
        QRect inWindow;
    } cases[] = {
        {"Inner", kNoIndex, {20, 20}, {120, 70, 100, 100}},
        {"Label", 4, {10, 15}, {130, 85, 50, 15}},
        {"OnPage", kNoIndex, {10, 10}, {17, 78, 50, 20}},
        {"OnTab", kNoIndex, {10, 50 - window.control<PagePanel>(u"Tabs")->container(1)->y()}, {20, 230, 50, 20}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Control* control = window.control(QString::fromLatin1(row.name), row.index);
        // Single controls are looked up again without an index, so these rows check the result of
        // the short form and Label that of the indexed one.
        if (row.index == kNoIndex) control = window.control(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->widget()->pos(), row.inParent);
        EXPECT_EQ(control->bounds(), row.inWindow);
    }

    Control* label = window.control(u"Label", 4);
    // The setters take window coordinates too. With Inner at (120, 70), left 150 and top 90 become
    // (30, 20) in the parent, and bounds() must give the window's numbers back.
    label->setLeft(150);
    label->setTop(90);
    EXPECT_EQ(label->widget()->pos(), QPoint(30, 20));
    EXPECT_EQ(label->bounds().topLeft(), QPoint(150, 90));
}

// A row's size 10 must come out as pixelSize() 10. QFont reports a pixel size of -1 when the size
// was set in points, so a build that used points would fail here. The row without a font shows the
// defaults.
TEST_F(WindowBuild, PointSizesArePixelSizesAndSystemIsThePlatformFont) {
    const std::vector<ControlSpec> rows = {
        {.kind = kinds::StaticText,
         .name = "Arial",
         .width = 80,
         .height = 20,
         .font = {.family = "Arial", .size = 10, .bold = true}},
        {.kind = kinds::StaticText, .name = "Plain", .width = 80, .height = 20},
    };
    TableWindow window(rows);
    Control* arial = window.control(u"Arial");
    EXPECT_EQ(arial->textSize(), 10);
    EXPECT_EQ(arial->widget()->font().pixelSize(), 10);
    EXPECT_TRUE(arial->bold());
    EXPECT_EQ(arial->textFont(), u"Arial");
    EXPECT_EQ(window.control(u"Plain")->textSize(), Window::kDefaultTextSize);
    EXPECT_EQ(window.control(u"Plain")->textFont(), Window::systemFont().family());
}

// Each control keeps the font of its row when the font around it changes (its container's, the
// program's), also where the row's font is the one it had from its container at first; a pop-up
// menu's list shows the menu's font.
TEST_F(WindowBuild, AControlKeepsItsRowsFontWhenTheFontAroundItChanges) {
    const std::vector<ControlSpec> rows = {
        {.kind = kinds::Canvas, .name = "Frame", .width = 300, .height = 200},
        {.kind = kinds::StaticText, .name = "Plain", .parent = {"Frame"}, .width = 80, .height = 20},
        {.kind = kinds::PopupMenu,
         .name = "Menu",
         .parent = {"Frame"},
         .top = 30,
         .width = 80,
         .height = 20,
         .text = "one\rtwo"},
        {.kind = kinds::StaticText, .name = "Outside", .top = 210, .width = 80, .height = 20},
        {.kind = kinds::PopupMenu, .name = "Choice", .top = 240, .width = 80, .height = 20, .text = "one\rtwo"},
    };
    TableWindow window(rows);
    // A copy taken before anything changes, used as the yardstick below. Plain, Menu and Choice
    // name no font in their rows, so the same font is expected of the three.
    const QFont table = window.control(u"Plain")->widget()->font();
    auto* choice = qobject_cast<QComboBox*>(window.control(u"Choice")->widget());
    ASSERT_NE(choice, nullptr);
    // The list of a combo box is a widget of its own with its own font, so checking the box alone
    // would not show what the opened menu looks like.
    EXPECT_EQ(choice->view()->font(), table);

    Control* frame = window.control(u"Frame");
    // Qt hands a parent's font down to children for the attributes they have not set themselves.
    // Size, weight and family are changed in turn, so a member that left one of them unset would
    // differ from the copy.
    frame->setTextSize(20);
    frame->setBold(true);
    frame->setTextFont(QStringLiteral("Courier"));
    EXPECT_EQ(frame->textSize(), 20);
    for (const QStringView name : {u"Plain", u"Menu"}) {
        SCOPED_TRACE(name.toString().toStdString());
        EXPECT_EQ(window.control(name)->widget()->font(), table);
    }
    auto* menu = qobject_cast<QComboBox*>(window.control(u"Menu")->widget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->view()->font(), table);

    // The application font is shared by the whole process, so it is kept here and put back below;
    // otherwise later tests would start with the bold italic one.
    const QFont before = QApplication::font();
    QFont heavy = before;
    heavy.setBold(true);
    heavy.setItalic(true);
    QApplication::setFont(heavy);
    // As the running program's event loop tells its windows.
    QEvent change(QEvent::ApplicationFontChange);
    // sendEvent delivers before it returns and does not take ownership, so the event may live on
    // the stack and its effect can be read on the next line.
    QApplication::sendEvent(&window, &change);
    // Copied while the heavy font is still in force. Read after the old font is restored, it would
    // no longer show whether the label had resisted the change.
    const QFont outside = window.control(u"Outside")->widget()->font();
    QApplication::setFont(before);
    EXPECT_FALSE(outside.bold());
    EXPECT_FALSE(outside.italic());

    // A control's own change is its own.
    window.control(u"Plain")->setItalic(true);
    // Setting one attribute must leave the others as the row had them, hence the size check after
    // the italic one.
    EXPECT_TRUE(window.control(u"Plain")->italic());
    EXPECT_EQ(window.control(u"Plain")->textSize(), table.pixelSize());
}

// The tab order is the rows' order within each parent; Tab visits them in it once the window opens,
// passing over the controls that take no focus (labels, and those whose row says so) and stopping on
// those that take it although their kind does not by default.
TEST_F(WindowBuild, TabOrderFollowsTheRowsOrderWithinTheirParent) {
    // The rows are listed out of tab order on purpose of the check: by number they run first,
    // caption, second, step, third, picture, while creation order would start with third.
    // Following the list instead of tabOrder would fail at the first step.
    const std::vector<ControlSpec> rows = {
        {.kind = kinds::Canvas, .name = "frame", .width = 300, .height = 100},
        {.kind = kinds::EditField, .name = "third", .parent = {"frame"}, .width = 50, .height = 20, .tabOrder = 4},
        {.kind = kinds::EditField, .name = "second", .parent = {"frame"}, .width = 50, .height = 20, .tabOrder = 2},
        {.kind = kinds::StaticText, .name = "caption", .parent = {"frame"}, .width = 50, .height = 20, .tabOrder = 1},
        {.kind = kinds::BevelButton,
         .name = "step",
         .parent = {"frame"},
         .width = 50,
         .height = 20,
         .tabOrder = 3,
         .settings = {{"AcceptFocus", false}}},
        {.kind = kinds::Canvas,
         .name = "picture",
         .parent = {"frame"},
         .width = 50,
         .height = 20,
         .tabOrder = 5,
         .settings = {{"AcceptFocus", true}}},
        {.kind = kinds::EditField, .name = "first", .parent = {"frame"}, .width = 50, .height = 20, .tabOrder = 0},
    };
    auto* window = new TableWindow(rows);
    window->raiseOpen();
    // Qt's focus chain also holds widgets that Tab does not stop at, so the walk skips those
    // without the TabFocus bit. It moves before it tests, so the starting widget is not its own
    // answer. From second it passes step, whose AcceptFocus is false, and stops at third. The
    // chain is a ring, and the walk ends because the starting fields take Tab themselves.
    auto nextStop = [](QWidget* widget) {
        do {
            widget = widget->nextInFocusChain();
        } while ((widget->focusPolicy() & Qt::TabFocus) == 0);
        return widget->objectName();
    };
    EXPECT_EQ(nextStop(window->control(u"first")->widget()), u"second");
    EXPECT_EQ(nextStop(window->control(u"second")->widget()), u"third");
    EXPECT_EQ(nextStop(window->control(u"third")->widget()), u"picture");
    EXPECT_FALSE(window->control(u"step")->acceptsFocus());
    EXPECT_TRUE(window->control(u"picture")->acceptsFocus());
    window->close();
}

// Two different answers are compared: visible() on the control is its own flag, while isVisible()
// on the widget also depends on its ancestors. Showing the container reveals dueback, whose flag
// is on, but not never, whose own flag is off.
TEST_F(WindowBuild, MembersOfAHiddenContainerStayHiddenWhateverTheirFlag) {
    const std::vector<ControlSpec> rows = {
        {.kind = kinds::Canvas, .name = "due", .width = 200, .height = 40, .visible = false},
        {.kind = kinds::EditField, .name = "dueback", .parent = {"due"}, .width = 100, .height = 20},
        {.kind = kinds::StaticText, .name = "never", .parent = {"due"}, .width = 50, .height = 20, .visible = false},
    };
    TableWindow window(rows);
    window.show();
    Control* due = window.control(u"due");
    Control* field = window.control(u"dueback");
    Control* never = window.control(u"never");
    EXPECT_TRUE(field->visible());  // its own flag
    EXPECT_FALSE(field->widget()->isVisible());

    due->setVisible(true);
    EXPECT_TRUE(field->widget()->isVisible());
    EXPECT_FALSE(never->widget()->isVisible());
    due->setVisible(false);
    EXPECT_FALSE(field->widget()->isVisible());
}

// Each ScreenText has the same number for its index and its page, so shown(n) tells whether page n
// is in front. PanelCount 13 makes pages 0 to 12, which is why 13 is the first value to be
// ignored.
TEST_F(WindowBuild, PagePanelsShowOnlyTheirPageAndRaiseChangeOnASwitch) {
    const std::vector<ControlSpec> rows = {
        {.kind = kinds::PagePanel,
         .name = "TabPanel1",
         .width = 400,
         .height = 250,
         .settings = {{"PanelCount", 13}},
         .events = {on<Event::Change>(&TableWindow::changed)}},
        {.kind = kinds::StaticText,
         .name = "ScreenText",
         .index = 0,
         .parent = {"TabPanel1"},
         .page = 0,
         .width = 50,
         .height = 15},
        {.kind = kinds::StaticText,
         .name = "ScreenText",
         .index = 1,
         .parent = {"TabPanel1"},
         .page = 1,
         .width = 50,
         .height = 15},
        {.kind = kinds::StaticText, .name = "Toplabel", .left = 10, .top = 270, .width = 50, .height = 15},
    };
    TableWindow window(rows);
    window.show();
    auto* panel = window.control<PagePanel>(u"TabPanel1");
    ASSERT_NE(panel, nullptr);
    // Asks the widget for its effective visibility, which is false for everything until the window
    // is shown; hence show() before the first use.
    auto shown = [&](int index) { return window.control(u"ScreenText", index)->widget()->isVisible(); };

    EXPECT_EQ(panel->value(), 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    // A switch made from code raises Change just as the count below expects: one for this call,
    // and none for the two calls that switch nothing.
    panel->setValue(1);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(window.changes, 1);
    panel->setValue(1);   // already shown: no switch
    panel->setValue(13);  // no such page
    EXPECT_EQ(window.changes, 1);
    panel->setValue(9);  // an empty page leaves the window-level controls
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(window.control(u"Toplabel")->widget()->isVisible());
}

TEST_F(WindowBuild, LookupsFindNamesAndExistingIndexesOnly) {
    // Itemfield is an array with a gap, holding 7 and 36 only. Fieldlabel1 and Fieldlabel share
    // index 24 and differ by a final digit, so a lookup that ran name and number together
    // carelessly could confuse them.
    const std::vector<ControlSpec> rows = {
        {.kind = kinds::EditField,
         .name = "Itemfield",
         .index = 7,
         .left = 1139,
         .top = 48,
         .width = 70,
         .height = 16,
         .visible = false,
         .enabled = false,
         .settings = {{"ReadOnly", true}}},
        {.kind = kinds::EditField, .name = "Itemfield", .index = 36, .width = 70, .height = 16},
        {.kind = kinds::StaticText, .name = "Fieldlabel1", .index = 24, .width = 70, .height = 16},
        {.kind = kinds::StaticText, .name = "Fieldlabel", .index = 24, .width = 70, .height = 16},
        {.kind = kinds::StaticText, .name = "Toplabel", .width = 70, .height = 16, .text = "Menu"},
    };
    TableWindow window(rows);
    ASSERT_TRUE(window.buildStatus().ok());

    EXPECT_NE(window.control(u"Itemfield", 7), nullptr);
    // Index 37 lies past the last member and 8 falls in the gap after 7. Both give null, not the
    // nearest member.
    EXPECT_EQ(window.control(u"Itemfield", 37), nullptr);
    EXPECT_EQ(window.control(u"Itemfield", 8), nullptr);
    EXPECT_EQ(window.control(u"Itemfield"), nullptr);  // an array is not a single control
    // The reverse of the line above: a single control is not member 0 of an array.
    EXPECT_EQ(window.control(u"Toplabel", 0), nullptr);
    EXPECT_EQ(window.control(u"nothing"), nullptr);
    EXPECT_NE(window.control(u"Fieldlabel1", 24), window.control(u"Fieldlabel", 24));
    EXPECT_EQ(window.control<EditField>(u"Toplabel"), nullptr);  // not of that kind
    EXPECT_EQ(window.control<StaticText>(u"Toplabel")->text(), u"Menu");
    // Names match whatever their letter case; a control keeps the name its row gives it.
    EXPECT_EQ(window.control(u"toplabel"), window.control(u"Toplabel"));
    EXPECT_EQ(window.control(u"ITEMFIELD", 36), window.control(u"Itemfield", 36));
    EXPECT_EQ(window.control(u"itemfield", 36)->name(), u"Itemfield");

    // A hidden, disabled, read-only holder outside the window's area keeps what is written to it.
    auto* holder = window.control<EditField>(u"Itemfield", 7);
    holder->setText(QStringLiteral("OUT"));
    EXPECT_EQ(holder->text(), u"OUT");
    EXPECT_TRUE(holder->readOnly());
    EXPECT_FALSE(holder->enabled());
    EXPECT_EQ(holder->left(), 1139);
    // The control list has one entry per row, with members of an array counted separately and
    // hidden ones included.
    EXPECT_EQ(window.controls().size(), rows.size());
}

TEST_F(WindowBuild, AControlAHandlerNeedsIsThereOrTheFailureNamesTheWindowAndTheControl) {
    const std::vector<ControlSpec> rows = {
        {.kind = kinds::EditField, .name = "Itemfield", .index = 7, .width = 70, .height = 16},
        {.kind = kinds::StaticText, .name = "Toplabel", .width = 70, .height = 16, .text = "Menu"},
    };
    TableWindow window(rows);
    ASSERT_TRUE(window.buildStatus().ok());
    // need() returns a reference where control() returns a pointer, so the addresses are compared
    // to show that both find the same object.
    EXPECT_EQ(&window.need<StaticText>(u"toplabel"), window.control(u"Toplabel"));
    EXPECT_EQ(&window.need<EditField>(u"Itemfield", 7), window.control(u"Itemfield", 7));
    struct Case {
        const char* name;
        std::function<void()> need;
        QString failure;
    };
    // A missing member is named with its index in brackets, while an array asked for without one
    // reads like an unknown name. A control of another kind gets its own message, since the name
    // does exist. The lambdas hold the window by reference and run while it is alive.
    const Case cases[] = {
        {"no such name", [&] { window.need(u"Bottomlabel"); },
         QStringLiteral("The window \"TableWindow\" has no control \"Bottomlabel\".")},
        {"no such member", [&] { window.need(u"Itemfield", 8); },
         QStringLiteral("The window \"TableWindow\" has no control \"Itemfield\" (8).")},
        {"an array asked for as one control", [&] { window.need(u"Itemfield"); },
         QStringLiteral("The window \"TableWindow\" has no control \"Itemfield\".")},
        {"another kind", [&] { window.need<EditField>(u"Toplabel"); },
         QStringLiteral("The control \"Toplabel\" of the window \"TableWindow\" is a StaticText, not the kind that "
                        "its handlers use.")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            row.need();
            // Reached only when need() returns normally; without it a lookup that wrongly
            // succeeded would pass unnoticed.
            ADD_FAILURE() << "no failure";
        } catch (const MissingControl& missing) {
            EXPECT_EQ(QString::fromStdString(missing.what()), row.failure);
        }
    }
    // In a handler the operator reads it, and the program goes on.
    runHandler([&] { window.need(u"Bottomlabel").setText(QStringLiteral("x")); });
    // need() throws before setText can run. runHandler turns the exception into a message, made of
    // a general first line and the exception's own text, and the test continues after it.
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("An unexpected error occurred.\nThe window \"TableWindow\" has no control "
                                         "\"Bottomlabel\".")});
}

TEST_F(WindowBuild, ATableFaultFailsTheBuildWithItsReason) {
    // Sound rows shared by several cases, so that the fault lies in what is added to them. The
    // panel has pages 0 and 1, which makes page 5 a missing one; field becomes a fault when it is
    // listed twice.
    const ControlSpec panel = {.kind = kinds::PagePanel, .name = "Pages", .settings = {{"PanelCount", 2}}};
    const ControlSpec field = {.kind = kinds::EditField, .name = "field"};
    const struct {
        const char* name;
        std::vector<ControlSpec> rows;
        const char* reason;
    } cases[] = {
        {"unknown kind", {{.kind = "Gizmo", .name = "g"}}, "no library registered the control kind \"Gizmo\""},
        {"parent after its member",
         {{.kind = kinds::Canvas, .name = "c", .parent = {"Later"}}},
         "its parent Later does not exist before it"},
        {"page that does not exist",
         {panel, {.kind = kinds::Canvas, .name = "c", .parent = {"Pages"}, .page = 5}},
         "Pages has no page 5"},
        {"member of a page panel without a page",
         {panel, {.kind = kinds::Canvas, .name = "c", .parent = {"Pages"}}},
         "stands on no page of Pages"},
        {"listed twice", {field, field}, "it is listed twice"},
        {"array and single name",
         {field, {.kind = kinds::EditField, .name = "field", .index = 1}},
         "used both for an array and for a single control"},
        {"unknown setting",
         {{.kind = kinds::EditField, .name = "f", .settings = {{"LimitTxt", 5}}}},
         "the kind EditField has no setting LimitTxt"},
        {"setting of the wrong type",
         {{.kind = kinds::EditField, .name = "f", .settings = {{"LimitText", "5"}}}},
         "has no setting LimitText of that type"},
        {"handler of another window",
         {{.kind = kinds::PushButton, .name = "b", .events = {on<Event::Action>(&OtherWindow::pressed)}}},
         "its Action handler is a method of another window class"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // build() passes the rows on to TableWindow's constructor and gives back either the window
        // or the reason. The assertion stops the test on an unexpected success, because the lines
        // after it read the reason.
        Result<TableWindow*> built = Window::build<TableWindow>(row.rows);
        ASSERT_FALSE(built.ok());
        EXPECT_TRUE(built.reason().contains(QString::fromUtf8(row.reason))) << built.reason().toStdString();
        // The reason has two parts: a start that names the window and the control, checked here,
        // and the particular fault, checked above by a fragment.
        EXPECT_TRUE(built.reason().startsWith(u"The window TableWindow cannot create its control"));
    }
}

// A window whose table names a kind that no library registered.
class BrokenWindow : public Window {
public:
    BrokenWindow() : Window({.name = "BrokenWindow"}) {
        // The index shows up in the failure as Box2(4), which lets the reader find the row among
        // other members of the same array.
        addControls(std::vector<ControlSpec>{{.kind = "Box", .name = "Box2", .index = 4}});
    }
};

TEST_F(WindowBuild, TheAccessorOfABrokenWindowFailsWithTheReasonInsteadOfCrashing) {
    try {
        instance<BrokenWindow>();
        ADD_FAILURE() << "no failure";
    } catch (const WindowBuildError& failure) {
        // Compares the characters of the whole message; EXPECT_EQ on two char pointers would
        // compare addresses.
        EXPECT_STREQ(failure.what(),
                     "The window BrokenWindow cannot create its control Box2(4): no library registered the control "
                     "kind \"Box\"");
    }
}

// A kind of another library: a canvas that draws itself and handles its own MouseDown, raising an
// event of its own.
class Stamp : public Canvas {
public:
    using Canvas::Canvas;
    // Returns true for a key it has taken and leaves the others to Canvas, so the settings of the
    // base kind keep working. The value must hold a string_view, so a row has to write dataset as
    // text.
    bool applySetting(std::string_view key, const SettingValue& value) override {
        if (key == "dataset") {
            const std::string_view text = std::get<std::string_view>(value);
            // A string_view need not end in a zero byte, so its length is passed along. fromUtf8
            // copies the bytes, and dataset does not depend on the row's text afterwards.
            dataset = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            return true;
        }
        return Canvas::applySetting(key, value);
    }
    QString dataset;

protected:
    bool mouseDown(QPoint) override {
        EventArgs args;
        // The name is the link to the window: it must equal the one given to on() in the row. No
        // index is passed here, yet the window's handler receives that of the member.
        raise("Stamped"sv, args);
        return false;
    }
};

class StampWindow : public Window {
public:
    explicit StampWindow(const std::vector<ControlSpec>& rows) : Window({.name = "StampWindow"}) { addControls(rows); }
    // Keeps the index of each call, so the test sees both how often the event arrived and from
    // which member.
    void stamped(int index) { stamps.push_back(index); }
    std::vector<int> stamps;
};

TEST_F(WindowBuild, OtherLibrariesRegisterKindsByName) {
    // Must come before the window is built, since the build looks the kind up by its name and
    // fails on an unknown one. The factory only creates the control; the row's settings arrive
    // through applySetting.
    registerControlKind("Stamp", [](QWidget* parent, const ControlSpec&) { return new Stamp(parent); });
    EXPECT_TRUE(isControlKindRegistered("Stamp"));
    const std::vector<ControlSpec> rows = {
        {.kind = "Stamp",
         .name = "reportfind",
         .index = 2,
         .width = 21,
         .height = 20,
         .settings = {{"dataset", "calender"}},
         .events = {on("Stamped", &StampWindow::stamped)}},
    };
    StampWindow window(rows);
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    auto* stamp = window.control<Stamp>(u"reportfind", 2);
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->dataset, u"calender");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press goes straight to the widget and is handled before the call returns. One press must
    // give one entry, the 2 of the row's index.
    QApplication::sendEvent(stamp->widget(), &press);
    EXPECT_EQ(window.stamps, std::vector<int>{2});
}

// The barcode plug-in's Box is a widget of another binary: settings arrive as Qt properties, and
// its mouse events reach the window's handlers with the member's index.
TEST_F(WindowBuild, WidgetKindsOfOtherBinariesTakeSettingsAsProperties) {
    // The factory returns a plain widget with no Control class of its own. BackColor, Popup and
    // Rollover are not declared by QPushButton, so Qt keeps them as dynamic properties, which
    // property() reads back below.
    registerWidgetKind("ForeignBox", [](QWidget* parent) { return new QPushButton(parent); });
    const std::vector<ControlSpec> rows = {
        {.kind = "ForeignBox",
         .name = "Box2",
         .index = 8,
         .width = 27,
         .height = 16,
         .settings = {{"BackColor", Rgb{109, 109, 109}}, {"Popup", 1}, {"Rollover", true}, {"Text", "Menu"}},
         .events = {on<Event::MouseDown>(&TableWindow::pressed), on<Event::MouseUp>(&TableWindow::released)}},
    };
    TableWindow window(rows);
    ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
    Control* box = window.control(u"Box2", 8);
    // The row's Rgb must arrive as a colour that Qt understands, so it is read as a QColor and
    // compared by its three parts.
    EXPECT_EQ(box->widget()->property("BackColor").value<QColor>(), QColor(109, 109, 109));
    EXPECT_EQ(box->widget()->property("Popup").toInt(), 1);
    EXPECT_TRUE(box->widget()->property("Rollover").toBool());
    EXPECT_EQ(box->text(), u"Menu");
    testing::click(box->widget(), QPoint(5, 6));
    // The order matters as well as the text: the press is logged before the release, and both
    // carry index 8 from the row.
    EXPECT_EQ(window.log, (QStringList{QStringLiteral("down 8 at 5,6"), QStringLiteral("up 8")}));
}

}  // namespace
}  // namespace ambrel::platform

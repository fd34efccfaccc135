/*
 * Checks the main window as it stands right after construction, then that its method calls,
 * preferences and closing reach the right places. The tests read controls by name and index and
 * compare their positions, captions and defaults with tables of literal values, so a change of
 * layout shows up as a failed row. Working state is read through accessors such as recordPageState
 * and pageState, which take the window. A service that must see the window open is installed
 * before the first call that creates it.
 */
#include "ui/main/MainWindowFixture.h"

#include "core/Init.h"
#include "net/Serial.h"
#include "platform/Timer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/SettingsFile.h"
#include "ui/common/CalBlock.h"
#include "ui/common/RectBox.h"
#include "ui/common/findbox.h"
#include "ui/handheld/HandheldPort.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindowPreferences.h"
#include "ui/main/NavMenuAction.h"
#include "ui/main/PageChange.h"
#include "ui/reports/ReportsPage.h"

namespace ambrel::ui {
namespace {

// Counts the window events that the navigation receives.
class CountingNavigation : public NavigationCommands {
public:
    void Event_Open(MainWindow&) override { ++opened; }
    void Event_Close(MainWindow&) override { ++closed; }
    // Writing the number into the title line lets a test see that the call arrived and with which
    // command.
    void dobuttons(MainWindow& window, int command) override { window.Toplabel().setText(QString::number(command)); }
    int opened = 0;
    int closed = 0;
};

using MainWindowTest = MainWindowFixture;

// The second call has to return the same window without opening it again, so the open event is
// counted over both calls.
TEST_F(MainWindowTest, OneInstanceOpenedOnce) {
    auto navigation = std::make_shared<CountingNavigation>();
    // This has to come before the first instance(), which opens the window and sends the event
    // being counted.
    MainServices::current().navigation = navigation;
    MainWindow& first = MainWindow::instance();
    MainWindow& second = MainWindow::instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(MainWindow::existingInstance(), &first);
    EXPECT_EQ(navigation->opened, 1);
    EXPECT_TRUE(first.isVisible());  // visible once constructed

    // Methods reach the subsystem that provides them.
    first.dobuttons(61);
    EXPECT_EQ(first.Toplabel().text(), QStringLiteral("61"));
}

TEST_F(MainWindowTest, ClosingEndsTheProgramAfterTheCloseHandler) {
    auto navigation = std::make_shared<CountingNavigation>();
    MainServices::current().navigation = navigation;
    MainWindow& w = window();
    // Once the close has run, existingInstance() no longer gives the window, so the checks below
    // go through the service and static functions instead of w.
    EXPECT_QUITS(w.close());
    EXPECT_EQ(navigation->closed, 1);
    EXPECT_EQ(platform::quitCode(), 0);
    EXPECT_EQ(MainWindow::existingInstance(), nullptr);
}

TEST_F(MainWindowTest, FreshWindowState) {
    MainWindow& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvandel Ambrel"));
    EXPECT_EQ(w.contentSize(), QSize(950, 600));
    // The operator cannot resize it.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(255, 255, 255));

    EXPECT_EQ(w.TabPanel1().value(), 0);
    EXPECT_EQ(w.TabPanel1().pageCount(), 13);
    EXPECT_EQ(w.Toplabel().text(), QStringLiteral("Menu"));
    EXPECT_EQ(w.findtext().text(), QStringLiteral("Find In Items"));
    EXPECT_EQ(w.Search().text(), QString());

    EXPECT_EQ(navmenuaction::navMenuState(w).navlistchoice, 0);
    EXPECT_EQ(bookingpage::pickTarget(w).imposcre, 0);
    EXPECT_EQ(recordPageState(w).newrec, 0);
    EXPECT_EQ(recordPageState(w).update, 0);
    EXPECT_EQ(recordPageState(w).gloc, QString());
    // Unlike the zeros around it, this starts at -1, so a test for 0 does not tell whether it has
    // been set.
    EXPECT_EQ(pagechange::pageState(w).editfiid, -1);
    EXPECT_EQ(bookingpage::pickTarget(w).impofield, nullptr);
    EXPECT_TRUE(bookingpage::bookingPageState(w).userpic.isNull());
    // Six numbers from three state holders are added so that one line covers them.
    EXPECT_EQ(recordPageState(w).currentitem + recordPageState(w).currentperson + recordPageState(w).currentlocation +
                  recordPageState(w).findctrl + handheldport::handheldState(w).dataav +
                  reports::designerState(w).indrag,
              0);
    EXPECT_EQ(pagechange::pageState(w).previouslayer + pagechange::pageState(w).thislayer, 0);
    EXPECT_TRUE(pagechange::pageState(w).thislabel.isEmpty() && pagechange::pageState(w).previouslabel.isEmpty() &&
                reports::designerState(w).templab.isEmpty());
}

TEST_F(MainWindowTest, HiddenHoldersKeepWhatIsWrittenIntoThem) {
    MainWindow& w = window();
    // The caption is checked first because the loop below writes over this same label.
    EXPECT_EQ(w.Fieldlabel(27)->text(), QStringLiteral("Current Users and Allocation"));
    const struct {
        const char* array;
        int index;
    } holders[] = {{"Itemfield", 7}, {"Itemfield", 30}, {"Userfield", 6}, {"Userfield", 23}, {"Fieldlabel", 27}};
    for (const auto& holder : holders) {
        SCOPED_TRACE(std::string(holder.array) + " " + std::to_string(holder.index));
        platform::Control* control = w.control(QString::fromLatin1(holder.array), holder.index);
        ASSERT_NE(control, nullptr);
        // Being hidden must not stop the control from storing text: what is set is read back
        // unchanged.
        EXPECT_FALSE(control->visible());
        control->setText(QStringLiteral("kept text"));
        EXPECT_EQ(control->text(), QStringLiteral("kept text"));
    }
    // The hidden item columns are read-only, disabled and 9-point Geneva.
    platform::EditField& status = *w.Itemfield(7);
    EXPECT_TRUE(status.readOnly());
    EXPECT_FALSE(status.enabled());
    EXPECT_EQ(status.textSize(), 9);
    EXPECT_EQ(status.textFont(), QStringLiteral("Geneva"));
    // Two arrays, two controls.
    EXPECT_NE(w.control(u"Fieldlabel1", 24), nullptr);
    // The index 24 exists in both arrays, so a lookup that mixed up the two names would return one
    // control twice.
    EXPECT_NE(w.control(u"Fieldlabel1", 24), w.control(u"Fieldlabel", 24));
}

// Controls that never show lie outside the window's 950 by 600 area, right of it or below it.
TEST_F(MainWindowTest, ParkedControlsLieOutsideTheWindow) {
    MainWindow& w = window();
    for (platform::Control* control : w.controls()) {
        // Passed over are controls on a page, context menus and PopupArrow3, whose place the next
        // test checks.
        if (pageOf(*control) != -1 || control->kind() == u"ContextualMenu" || control->name() == u"PopupArrow3")
            continue;
        const QRect bounds = control->bounds();
        // The left and top edges decide alone: Box1 at x -3 counts as inside, and a control
        // starting at x 940 or y 640 counts as outside whatever its size.
        const bool inside = bounds.left() < 940 && bounds.top() < 640;
        const QStringList shown = {QStringLiteral("TabPanel1"), QStringLiteral("Canvas2"),  QStringLiteral("Search"),
                                   QStringLiteral("findtext"),  QStringLiteral("Toplabel"), QStringLiteral("Box1"),
                                   QStringLiteral("Box2")};
        // The Box2 members left here form the navigation bar, except for member 100, which has to
        // lie outside. With index 4 bar is true and the control must be inside; with 100 it is
        // false.
        const bool bar = control->name() == u"Box2" && control->index() != 100;
        SCOPED_TRACE(control->name().toStdString() + " " + std::to_string(control->index()));
        EXPECT_EQ(inside, shown.contains(control->name()) && (control->name() != u"Box2" || bar));
    }
}

// The title line and the navigation bar, as laid out.
TEST_F(MainWindowTest, TitleLineAndNavigationBar) {
    MainWindow& w = window();
    // A null caption means that the text is not compared, while an empty string demands an empty
    // text. kNoIndex marks a control that is no array member and is looked up by name alone.
    const struct {
        const char* name;
        int index;
        QRect bounds;
        const char* caption;
    } strip[] = {
        {"Toplabel", platform::kNoIndex, {25, 4, 466, 26}, "Menu"},
        {"Canvas2", platform::kNoIndex, {532, 4, 21, 20}, ""},
        {"Search", platform::kNoIndex, {553, 4, 190, 20}, ""},
        {"findtext", platform::kNoIndex, {557, 10, 180, 10}, "Find In Items"},
        {"Box1", 20, {-3, 31, 530, 1}, ""},
        {"Box2", 8, {7, 37, 27, 16}, ""},
        {"Box2", 4, {52, 37, 72, 16}, "Menu"},
        {"Box2", 2, {135, 37, 72, 16}, "Items"},
        {"Box2", 1, {219, 37, 72, 16}, "Users"},
        {"Box2", 10, {302, 37, 72, 16}, "Locations"},
        {"Box2", 0, {386, 37, 77, 16}, "Book In/Out"},
        {"Box2", 3, {472, 37, 100, 16}, "Reports/Labels"},
        {"Box2", 6, {582, 37, 72, 16}, "Import"},
        {"Box2", 5, {666, 37, 80, 16}, "Preferences"},
        {"PopupArrow3", platform::kNoIndex, {16, 40, 10, 10}, ""},
        {"TabPanel1", platform::kNoIndex, {7, 68, 937, 530}, nullptr},
    };
    for (const auto& row : strip) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.index));
        const QString name = QString::fromLatin1(row.name);
        platform::Control* control = row.index == platform::kNoIndex ? w.control(name) : w.control(name, row.index);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->bounds(), row.bounds);
        if (row.caption != nullptr) {
            EXPECT_EQ(control->text(), QString::fromLatin1(row.caption));
        }
    }
    EXPECT_EQ(w.Toplabel().textSize(), 18);
    EXPECT_TRUE(w.Toplabel().bold());
    // The caption lies within the search box, x 557 to 737 inside 553 to 743, and is disabled.
    EXPECT_FALSE(w.findtext().enabled());
    EXPECT_EQ(w.control(u"PopupArrow3")->helpTag(), QStringLiteral("Click here to return to previous screen"));
    EXPECT_EQ(w.MenuButton().helpTag(), QStringLiteral("Return to main index"));
}

TEST_F(MainWindowTest, FramesCalendarsAndFindButtonsOfThePages) {
    MainWindow& w = window();
    // The colours are written as red, green and blue bytes. Line thickness is not in the table
    // because the frames share the value 3.
    const struct {
        const char* name;
        QRect bounds;
        const char* title;
        QColor colour;
    } frames[] = {
        {"RoundRectangle7", {36, 76, 882, 55}, "Allocation - Circulation - Sales", QColor(0x00, 0x99, 0x00)},
        {"RoundRectangle11", {36, 529, 882, 43}, "", QColor(0x99, 0x33, 0xCC)},
        {"RoundRectangle12", {19, 76, 910, 251}, "Allocation and Circulation", QColor(0x00, 0x99, 0x00)},
        {"RoundRectangle15", {290, 107, 303, 111}, "Options", QColor(0x93, 0x93, 0x93)},
        {"RoundRectangle17", {22, 76, 913, 466}, "Current Records", QColor(0xFF, 0x66, 0x00)},
        {"RoundRectangle21", {436, 103, 468, 436}, "", QColor(0x93, 0x93, 0x93)},
        {"RoundRectangle25", {67, 106, 391, 428}, "Main Data", QColor(0x93, 0x93, 0x93)},
        {"RoundRectangle19",
         {19, 82, 916, 498},
         "Create Reports - Labels - Data For Export - With This Wizard",
         QColor(0x00, 0x00, 0x99)},
    };
    for (const auto& row : frames) {
        SCOPED_TRACE(row.name);
        auto* frame = w.control<RectBox>(QString::fromLatin1(row.name));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->bounds(), row.bounds);
        EXPECT_EQ(frame->title, QString::fromLatin1(row.title));
        EXPECT_EQ(frame->colour, row.colour);
        EXPECT_EQ(frame->linesize, 3);
    }
    for (const int index : {0, 1}) {
        CalBlock& calendar = *w.CalBlock1(index);
        // The two calendars share one size, 271 by 154, and differ in place: index 0 stands at
        // 292, 95 and index 1 at 313, 209.
        EXPECT_EQ(calendar.bounds(), index == 0 ? QRect(292, 95, 271, 154) : QRect(313, 209, 271, 154));
        EXPECT_EQ(calendar.topbar, QColor(0xFF, 0x99, 0x33));  // the defaults replaced the layout's black
        EXPECT_EQ(calendar.iddate, now_);
    }
    const int tops[] = {141, 164, 188};
    for (const int index : {0, 1, 2}) {
        auto* button = w.control<findbox>(u"reportfind", index);
        ASSERT_NE(button, nullptr);
        // The array tops gives the height of the button: index 1 stands at 407, 164 and is 21 by
        // 20.
        EXPECT_EQ(button->bounds(), QRect(407, tops[index], 21, 20));
        EXPECT_EQ(button->dataset, QString());
    }
}

// The preference store reads and writes the window's own state while the window lives.
TEST_F(MainWindowTest, LoadingThePreferencesSetsTheFindTypeAndTheCaptions) {
    MainWindow& w = window();
    // Starting from two different values shows that loading sets the find type itself: 31 and 20
    // both end as 12.
    for (const int before : {31, 20}) {
        recordPageState(w).findctrl = before;
        platform::tell(init::loadprefs());
        EXPECT_EQ(recordPageState(w).findctrl, 12);
    }
    // A round trip: four values are set and saved, changed in the window, then loaded. Without the
    // changes in between, the final checks would pass even if loading did nothing.
    w.Fieldlabel(0)->setText(QStringLiteral("Barcode"));
    w.Fieldlabel(80)->setText(QStringLiteral("Room"));
    w.control<platform::EditField>(u"Margins", 1)->setText(QStringLiteral("7"));
    // This value is set in the preference state and not through a control; it has to be saved
    // along with the captions.
    preferenceState(w).currentitemserialnum = QStringLiteral("A17");
    ASSERT_TRUE(init::saveprefs().ok());
    w.Fieldlabel(0)->setText(QStringLiteral("changed"));
    w.Fieldlabel(80)->setText(QStringLiteral("changed"));
    w.control<platform::EditField>(u"Margins", 1)->setText(QStringLiteral("0"));
    preferenceState(w).currentitemserialnum.clear();
    platform::tell(init::loadprefs());
    EXPECT_EQ(w.Fieldlabel(0)->text(), QStringLiteral("Barcode"));
    EXPECT_EQ(w.Fieldlabel(80)->text(), QStringLiteral("Room"));
    EXPECT_EQ(w.control<platform::EditField>(u"Margins", 1)->text(), QStringLiteral("7"));
    EXPECT_EQ(preferenceState(w).currentitemserialnum, QStringLiteral("A17"));
    // Without a second handheld reader named in the settings, no port is opened.
    EXPECT_FALSE(w.Serial1().isOpen());
}

TEST_F(MainWindowTest, ComponentsStartIdle) {
    MainWindow& w = window();
    // Timer1 has its period set but is off, so it does not fire until its mode is changed.
    EXPECT_EQ(w.Timer1().mode(), platform::Timer::Off);
    EXPECT_EQ(w.Timer1().period(), 2000);
    // Timer2 differs in being set to repeat from the start.
    EXPECT_EQ(w.Timer2().mode(), platform::Timer::Multiple);
    EXPECT_EQ(w.Timer2().period(), 1000);
    Serial& serial = w.Serial1();
    EXPECT_FALSE(serial.isOpen());
    EXPECT_EQ(serial.portName, QString());
    // The field baud holds a code rather than a rate; baudRate turns it into 4800. The three
    // settings after it are compared as the stored numbers.
    EXPECT_EQ(Serial::baudRate(serial.baud), 4800);
    EXPECT_EQ(serial.bits, 3);
    EXPECT_EQ(serial.parity, 2);
    EXPECT_EQ(serial.stop, 0);
    // The combined condition is false only if none of the three flags is set.
    EXPECT_FALSE(serial.xon || serial.cts || serial.dtr);
}

}  // namespace
}  // namespace ambrel::ui

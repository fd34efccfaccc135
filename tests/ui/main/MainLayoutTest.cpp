/*
 * Checks how the main window looks and behaves as built, before any of the program's own work has
 * changed it. Most tests walk a table in the test: they find each control by a label such as
 * "Box4(30)" through named(), turn TabPanel1 and any inner panel to the right page where the check
 * depends on what is shown, and compare the control with the row. Covered are place and parent,
 * showing and hiding with a container, stacking, tab order, texts and fonts, limits of fields,
 * list columns, dragging of rows and members made at run time. Each test works on the fixture's
 * window and puts up whatever state it needs itself.
 */
#include "ui/main/MainWindowFixture.h"

#include "platform/widgets/EditField.h"
#include "platform/widgets/InputEvents.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/StaticText.h"
#include "ui/CaptionFit.h"
#include "ui/main/MainHandlers.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>

namespace ambrel::ui {
namespace {

// Short name for the index of a single control, to keep the table below readable.
constexpr int kNo = platform::kNoIndex;

// The controls that other code reaches by name and index, where they stand when the window has
// been built: the page of TabPanel1, the control that contains them ("name:page" for a page of a
// page panel), their place in window coordinates and their own visibility.
struct Placed {
    // Name and index together pick the control. The same name may occur in many rows, as copycat
    // does with members on pages 1 and 4.
    const char* name;
    int index;
    int page;
    // Must match the text that parentOf() gives: "Canvas4" for a single control, "Canvas10(0)" for
    // a member of an array and "DetailPanel:1" for the second page of a panel.
    const char* parent;
    // Left, top, width and height, counted from the window and not from the parent: transactionid
    // stands at 42,291 inside Canvas10(0) at 32,284, so it is only 10 right of and 7 below its
    // parent's corner. Moving a container therefore changes the rows of its members as well.
    QRect bounds;
    // The control's own flag, whatever its container does: ScreenText(3) is true here although
    // "due", which contains it, starts hidden.
    bool shown;
};

// clang-format off
const Placed kPlaced[] = {
    // Booking page: one frame on a container canvas, rows hidden until a booking mode shows them.
    {"Canvas4", kNo, 1, "TabPanel1:1", {11, 71, 924, 263}, true},
    {"RoundRectangle12", kNo, 1, "Canvas4", {19, 76, 910, 251}, true},
    {"Canvas10", 1, 1, "RoundRectangle12", {668, 107, 237, 165}, true},
    {"Canvas10", 0, 1, "RoundRectangle12", {32, 284, 881, 28}, true},
    {"transactionid", kNo, 1, "Canvas10(0)", {42, 291, 182, 14}, true},
    {"due", kNo, 1, "RoundRectangle12", {25, 236, 420, 29}, false},
    {"ScreenText", 3, 1, "due", {30, 242, 76, 15}, true},
    {"dueback", kNo, 1, "due", {132, 239, 150, 20}, true},
    {"Canvas15", kNo, 1, "due", {111, 239, 21, 20}, true},
    {"bookquancan", kNo, 1, "RoundRectangle12", {40, 198, 405, 29}, false},
    {"ScreenText", 2, 1, "bookquancan", {46, 204, 75, 15}, true},
    {"BookQuantity", kNo, 1, "bookquancan", {131, 201, 150, 20}, true},
    {"StaticText18", kNo, 1, "bookquancan", {292, 204, 145, 16}, true},
    {"Canvas13", kNo, 1, "RoundRectangle12", {465, 105, 87, 92}, true},
    {"copycat", 3, 1, "RoundRectangle12", {136, 182, 309, 15}, true},
    {"copycat", 0, 1, "RoundRectangle12", {293, 112, 145, 41}, true},
    {"userid", kNo, 1, "RoundRectangle12", {132, 109, 150, 20}, true},
    {"ScreenText", 0, 1, "RoundRectangle12", {25, 111, 80, 15}, true},
    {"itemid", kNo, 1, "RoundRectangle12", {131, 155, 150, 20}, true},
    {"ScreenText", 1, 1, "RoundRectangle12", {24, 159, 80, 15}, true},
    {"comment1", kNo, 1, "RoundRectangle12", {478, 204, 173, 23}, true},
    {"ItemStatus", kNo, 1, "RoundRectangle12", {292, 158, 164, 15}, true},
    {"comment", kNo, 1, "RoundRectangle12", {470, 243, 173, 22}, true},
    {"Canvas3", kNo, 1, "RoundRectangle12", {111, 109, 21, 20}, true},
    {"Canvas14", kNo, 1, "RoundRectangle12", {111, 155, 21, 20}, true},
    {"CalBlock1", 0, 1, "RoundRectangle12", {292, 95, 271, 154}, false},
    {"copycat", 2, 1, "TabPanel1:1", {222, 346, 145, 15}, true},
    {"copycat", 4, 1, "TabPanel1:1", {82, 412, 145, 15}, true},
    // Home menu.
    {"RoundRectangle7", kNo, 0, "TabPanel1:0", {36, 76, 882, 55}, true},
    {"Box3", 0, 0, "TabPanel1:0", {53, 103, 95, 16}, true},
    {"Box3", 2, 0, "TabPanel1:0", {53, 168, 95, 16}, true},
    {"Box3", 37, 0, "TabPanel1:0", {153, 168, 50, 16}, true},
    {"Box3", 1, 0, "TabPanel1:0", {53, 201, 95, 16}, true},
    {"Box3", 10, 0, "TabPanel1:0", {53, 234, 95, 16}, true},
    {"Box3", 22, 0, "TabPanel1:0", {53, 298, 95, 16}, true},
    {"Box3", 3, 0, "TabPanel1:0", {53, 324, 95, 16}, true},
    {"Box3", 6, 0, "RoundRectangle10", {53, 388, 95, 16}, true},
    {"Box3", 5, 0, "RoundRectangle10", {54, 415, 95, 16}, true},
    {"Box3", 21, 0, "TabPanel1:0", {52, 543, 95, 16}, true},
    {"ScreenText", 28, 0, "TabPanel1:0", {228, 100, 550, 22}, true},
    {"ScreenText", 29, 0, "RoundRectangle9", {228, 296, 624, 22}, true},
    {"ScreenText", 33, 0, "RoundRectangle10", {227, 414, 700, 16}, true},
    {"ScreenText", 35, 0, "TabPanel1:0", {227, 388, 550, 16}, true},
    {"RoundRectangle10", kNo, 0, "TabPanel1:0", {36, 362, 882, 80}, true},
    // Money-box menu.
    {"RoundRectangle1", kNo, 8, "TabPanel1:8", {57, 177, 112, 135}, true},
    {"Box3", 7, 8, "RoundRectangle1", {65, 186, 95, 16}, true},
    {"Box3", 15, 8, "RoundRectangle1", {66, 287, 95, 16}, true},
    {"Box3", 11, 8, "RoundRectangle6", {63, 469, 95, 16}, true},
    {"EditField1", kNo, 8, "RoundRectangle3", {642, 190, 150, 20}, true},
    {"EditField2", kNo, 8, "RoundRectangle3", {641, 236, 150, 20}, true},
    {"EditField5", kNo, 8, "RoundRectangle4", {647, 455, 150, 20}, true},
    {"EditField6", kNo, 8, "RoundRectangle4", {648, 409, 150, 20}, true},
    {"EditField7", kNo, 8, "RoundRectangle5", {156, 113, 190, 20}, true},
    {"ScreenText", 19, 8, "RoundRectangle3", {549, 146, 80, 15}, true},
    {"ScreenText", 20, 8, "RoundRectangle4", {553, 370, 80, 15}, true},
    // Reports and labels.
    {"RoundRectangle13", kNo, 2, "TabPanel1:2", {12, 74, 923, 506}, true},
    {"Canvas6", kNo, 2, "RoundRectangle13", {30, 228, 868, 301}, true},
    {"StaticText22", kNo, 2, "RoundRectangle14", {37, 195, 229, 13}, true},
    {"Box4", 3, 2, "RoundRectangle13", {166, 139, 100, 16}, true},
    {"Box4", 4, 2, "RoundRectangle13", {166, 166, 100, 16}, true},
    {"startlabel", 2, 2, "RoundRectangle13", {296, 142, 107, 20}, false},
    {"labstart", 2, 2, "RoundRectangle13", {428, 141, 156, 20}, false},
    {"labstart", 3, 2, "RoundRectangle15", {428, 164, 156, 20}, false},
    {"labstart", 4, 2, "RoundRectangle13", {428, 188, 156, 20}, false},
    {"reportfind", 1, 2, "RoundRectangle15", {407, 164, 21, 20}, false},
    {"marginc", kNo, 2, "RoundRectangle13", {605, 106, 184, 112}, true},
    {"Margins", 0, 2, "marginc:0", {724, 127, 48, 21}, true},
    {"Margins", 1, 2, "marginc:0", {724, 151, 48, 21}, true},
    {"labstart", 0, 2, "marginc:1", {728, 117, 48, 20}, true},
    {"labstart", 1, 2, "marginc:1", {727, 140, 48, 20}, true},
    {"repeatlabel", kNo, 2, "marginc:1", {728, 163, 48, 20}, true},
    {"Box4", 2, 2, "marginc:1", {695, 191, 86, 16}, true},
    {"ScrollBar2", kNo, 2, "RoundRectangle13", {905, 228, 16, 301}, true},
    {"Box4", 1, 2, "RoundRectangle18", {824, 161, 86, 16}, true},
    {"Box4", 0, 2, "RoundRectangle18", {824, 186, 86, 16}, true},
    {"Canvas5", kNo, 2, "RoundRectangle13", {34, 541, 885, 28}, true},
    {"CalBlock1", 1, 2, "RoundRectangle13", {313, 209, 271, 154}, false},
    // Record list.
    {"ListBox1", kNo, 3, "TabPanel1:3", {37, 135, 886, 389}, true},
    {"layoutname", kNo, 3, "RoundRectangle17", {240, 105, 235, 18}, true},
    {"Box4", 7, 3, "layoutname", {379, 106, 93, 16}, false},
    {"countfiel", kNo, 3, "RoundRectangle17", {552, 104, 201, 20}, true},
    {"startlabel", 10, 3, "RoundRectangle17", {39, 132, 123, 20}, false},
    {"labstart", 7, 3, "RoundRectangle17", {172, 182, 156, 20}, false},
    {"listlabels", kNo, 3, "TabPanel1:3", {30, 554, 905, 28}, false},
    {"Box4", 24, 3, "TabPanel1:3", {659, 560, 74, 16}, true},
    {"Box4", 25, 3, "TabPanel1:3", {745, 560, 85, 16}, true},
    // Item record, its grid and its detail panel.
    {"RoundRectangle20", kNo, 4, "TabPanel1:4", {19, 77, 911, 510}, true},
    {"Box5", 4, 4, "RoundRectangle20", {459, 115, 74, 16}, true},
    {"Box5", 2, 4, "RoundRectangle20", {709, 115, 74, 16}, true},
    {"ListBox2", kNo, 4, "RoundRectangle20", {449, 282, 421, 242}, true},
    {"itemlabels", kNo, 4, "RoundRectangle20", {35, 550, 522, 28}, false},
    {"Box4", 30, 4, "RoundRectangle20", {62, 557, 74, 16}, true},
    {"Itemfield", 0, 4, "RoundRectangle22", {145, 154, 245, 18}, true},
    {"Itemfield", 8, 4, "RoundRectangle22", {141, 315, 155, 41}, false},
    {"Itemfield", 36, 4, "RoundRectangle22", {145, 315, 245, 41}, true},
    {"Itemfield", 25, 4, "RoundRectangle22", {145, 487, 245, 18}, true},
    {"Fieldlabel", 7, 4, "RoundRectangle22", {62, 320, 75, 13}, true},
    {"Fieldlabel", 119, 4, "RoundRectangle22", {62, 361, 75, 13}, true},
    {"PopupArrow1", 7, 4, "RoundRectangle22", {397, 317, 10, 10}, false},
    {"PopupArrow1", 14, 4, "RoundRectangle22", {397, 492, 10, 10}, false},
    {"itemcover", 3, 4, "TabPanel1:4", {692, 254, 84, 15}, true},
    {"DetailPanel", kNo, 4, "TabPanel1:4", {449, 143, 435, 124}, true},
    {"copycat", 9, 4, "DetailPanel:0", {673, 156, 207, 19}, true},
    {"datesearchstart", kNo, 4, "DetailPanel:0", {671, 241, 77, 18}, true},
    {"historytag", kNo, 4, "DetailPanel:0", {462, 243, 112, 14}, true},
    {"Canvas8", kNo, 4, "DetailPanel:1", {462, 154, 87, 92}, true},
    {"Itemfield", 15, 4, "DetailPanel:1", {705, 173, 78, 18}, true},
    {"Fieldlabel", 30, 4, "DetailPanel:1", {621, 175, 75, 13}, true},
    {"Box2", 12, 4, "DetailPanel:1", {555, 206, 80, 16}, false},
    {"PopupArrow1", 15, 4, "DetailPanel:1", {791, 236, 10, 10}, false},
    {"PopupArrow2", kNo, 4, "DetailPanel:1", {788, 243, 10, 10}, true},
    {"Itemfield", 33, 4, "DetailPanel:2", {735, 160, 123, 16}, true},
    {"depvalues", kNo, 4, "DetailPanel:2", {558, 186, 261, 71}, true},
    // Location record.
    {"ScreenText", 25, 7, "RoundRectangle24", {698, 144, 154, 16}, true},
    {"Box2", 15, 7, "RoundRectangle24", {613, 193, 80, 16}, false},
    {"Canvas12", kNo, 7, "RoundRectangle24", {521, 141, 87, 92}, true},
    {"ListBox3", kNo, 7, "RoundRectangle24", {512, 292, 350, 212}, true},
    {"Userfield", 75, 7, "RoundRectangle25", {189, 133, 245, 18}, true},
    {"Userfield", 92, 7, "RoundRectangle25", {189, 478, 245, 37}, true},
    {"Fieldlabel", 91, 7, "RoundRectangle25", {104, 459, 75, 13}, true},
    {"locationlabels", kNo, 7, "TabPanel1:7", {32, 542, 886, 28}, false},
    {"Box4", 9, 7, "TabPanel1:7", {656, 548, 74, 16}, true},
    // User record.
    {"copycat9", kNo, 5, "TabPanel1:5", {446, 119, 324, 16}, true},
    {"userlabels", kNo, 5, "RoundRectangle29", {33, 536, 882, 28}, false},
    {"Box4", 11, 5, "RoundRectangle29", {824, 542, 74, 16}, true},
    {"Box4", 13, 5, "RoundRectangle29", {653, 542, 74, 16}, true},
    {"RoundRectangle28", kNo, 5, "RoundRectangle29", {46, 103, 373, 422}, true},
    {"Userfield", 0, 5, "RoundRectangle28", {156, 129, 245, 18}, true},
    {"Userfield", 20, 5, "RoundRectangle28", {156, 474, 245, 37}, true},
    {"Fieldlabel", 21, 5, "RoundRectangle28", {74, 476, 75, 13}, true},
    {"RoundRectangle27", kNo, 5, "TabPanel1:5", {431, 103, 467, 422}, true},
    {"ListBox4", kNo, 5, "RoundRectangle27", {460, 281, 409, 213}, true},
    {"Userfield", 24, 5, "RoundRectangle27", {757, 138, 88, 18}, true},
    {"Box2", 9, 5, "RoundRectangle27", {555, 190, 80, 16}, false},
    {"Canvas11", kNo, 5, "RoundRectangle27", {463, 138, 87, 92}, true},
    {"ScreenText", 9, 5, "RoundRectangle27", {460, 254, 206, 16}, true},
    // Import wizard: each step on its page of PagePanel2, each caption on its band.
    {"PagePanel2", kNo, 6, "RoundRectangle31", {26, 106, 901, 476}, true},
    {"Rectangle25", kNo, 6, "PagePanel2:1", {38, 118, 858, 44}, true},
    {"ScreenText", 92, 6, "Rectangle25", {66, 123, 497, 37}, true},
    {"impofilename", kNo, 6, "PagePanel2:0", {104, 334, 415, 17}, true},
    {"PopupMenu1", kNo, 6, "PagePanel2:0", {311, 417, 208, 20}, true},
    {"irecnum", kNo, 6, "PagePanel2:1", {309, 188, 65, 13}, true},
    {"ListBox5", kNo, 6, "PagePanel2:1", {510, 200, 130, 322}, true},
    {"ListBox8", kNo, 6, "PagePanel2:1", {703, 200, 130, 322}, true},
    {"ScrollBar1", kNo, 6, "PagePanel2:1", {840, 200, 16, 322}, true},
    {"ScreenText", 16, 6, "PagePanel2:2", {171, 356, 289, 13}, true},
    {"ScreenText", 43, 6, "PagePanel2:2", {171, 240, 129, 28}, true},  // two lines: its caption wraps
    {"PopupMenu10", kNo, 6, "PagePanel2:2", {469, 352, 134, 17}, true},
    {"CheckBox5", kNo, 6, "PagePanel2:2", {171, 274, 595, 18}, true},
    {"BevelButton1", 15, 6, "PagePanel2:1", {772, 540, 124, 22}, true},
    {"BevelButton1", 17, 6, "PagePanel2:2", {780, 540, 124, 22}, true},
    // Report wizard.
    {"PagePanel1", kNo, 12, "RoundRectangle19", {25, 106, 905, 465}, true},
    {"ScreenText", 84, 12, "Rectangle12", {88, 124, 695, 37}, true},
    {"PopupMenu4", kNo, 12, "PagePanel1:0", {363, 352, 180, 20}, true},
    {"ListBox6", kNo, 12, "PagePanel1:1", {547, 191, 128, 300}, true},
    {"ListBox7", kNo, 12, "PagePanel1:1", {734, 194, 128, 300}, true},
    {"reportedit", 8, 12, "PagePanel1:2", {497, 230, 35, 22}, true},
    {"reportedit", 10, 12, "PagePanel1:2", {664, 441, 35, 22}, true},
    {"PopupMenu5", kNo, 12, "PagePanel1:2", {455, 444, 104, 19}, true},
    {"reportedit", 4, 12, "PagePanel1:3", {316, 221, 182, 22}, true},
    {"PopupMenu8", kNo, 12, "PagePanel1:3", {695, 276, 118, 20}, true},
    {"BevelButton1", 10, 12, "PagePanel1:0", {780, 520, 124, 22}, true},
    {"BevelButton1", 0, 12, "PagePanel1:3", {62, 520, 124, 22}, true},
};
// clang-format on

using MainLayoutTest = MainWindowFixture;

TEST_F(MainLayoutTest, ControlsStandWhereOtherCodeFindsThem) {
    // Without a complete window the rows below would only repeat the same failure, so the reason
    // is reported once.
    ASSERT_TRUE(window().buildStatus().ok()) << window().buildStatus().reason().toStdString();
    for (const Placed& row : kPlaced) {
        // The trace names the row in each failure message, with the index only where there is one.
        SCOPED_TRACE(row.index == kNo ? std::string(row.name)
                                      : std::string(row.name) + " " + std::to_string(row.index));
        platform::Control* control = find(row.name, row.index);
        // The checks below use the pointer, so a missing control ends the whole test and later
        // rows are not reached.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(pageOf(*control), row.page);
        EXPECT_EQ(parentOf(*control), QString::fromLatin1(row.parent));
        EXPECT_EQ(control->bounds(), row.bounds);
        // Compared with what was set on the control itself, so the rows can be checked without
        // turning to their pages.
        EXPECT_EQ(control->visible(), row.shown);
    }
}

// A control named as in the tables: "name" or "name(index)".
platform::Control* named(MainWindow& w, const QString& label) {
    // For "Box4(30)" the bracket is at 4: left(4) gives "Box4", mid(5) gives "30)", and chopped(1)
    // drops the closing bracket and leaves 30. A label without a bracket is looked up as a single
    // control. A label that names nothing gives null, and most callers use the result at once, so
    // a typing error in a table crashes the test instead of failing a check.
    const qsizetype open = label.indexOf(u'(');
    if (open < 0) return w.control(label);
    return w.control(label.left(open), label.mid(open + 1).chopped(1).toInt());
}

// The reverse of named(): a control turned into a label by this function is found again by that
// one, which lets the tables hold plain text on both sides of a comparison.
QString labelOf(const platform::Control& control) {
    return control.index() == kNo ? control.name() : QStringLiteral("%1(%2)").arg(control.name()).arg(control.index());
}

// A container shows and hides its members with it: the booking page's rows and the steps of the
// panels.
TEST_F(MainLayoutTest, MembersShowAndHideWithTheirContainer) {
    MainWindow& w = window();
    const struct {
        int page;
        const char* container;
        std::vector<const char*> members;
    } cases[] = {
        {1, "due", {"ScreenText(3)", "dueback", "Canvas15"}},
        {1, "bookquancan", {"ScreenText(2)", "BookQuantity", "StaticText18"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.container);
        // The page has to be turned first: isVisible() is false for a widget on a page that is not
        // showing, whatever its container does.
        w.TabPanel1().setValue(row.page);
        platform::Control& container = *named(w, QString::fromLatin1(row.container));
        // Hiding, showing and hiding again checks both changes, and leaves the container hidden as
        // it was built.
        for (const bool shown : {false, true, false}) {
            container.setVisible(shown);
            for (const char* member : row.members) {
                SCOPED_TRACE(member);
                // This asks the Qt widget and not the control's own flag. The members' flags stay
                // true all the time; what changes is whether they can be seen, which depends on
                // their parents.
                EXPECT_EQ(named(w, QString::fromLatin1(member))->widget()->isVisible(), shown);
            }
        }
    }

    // Each wizard starts on its first step; a step's controls show only on their step.
    const struct {
        int page;
        const char* panel;
        int steps;
        // One control for each step, in the order of the steps. The loops below index this list up
        // to steps - 1, so it needs at least as many names as steps.
        std::vector<const char*> firstOfEachStep;
    } wizards[] = {
        {6, "PagePanel2", 3, {"PopupMenu1", "ListBox5", "CheckBox8"}},
        {12, "PagePanel1", 4, {"PopupMenu4", "ListBox7", "reportedit(8)", "reportedit(4)"}},
        {4, "DetailPanel", 3, {"historytag", "Canvas8", "depvalues"}},
        {2, "marginc", 2, {"Margins(0)", "repeatlabel"}},
    };
    for (const auto& wizard : wizards) {
        SCOPED_TRACE(wizard.panel);
        w.TabPanel1().setValue(wizard.page);
        auto& panel = *w.control<platform::PagePanel>(QString::fromLatin1(wizard.panel));
        // Read before the loop turns the panel, since this is the step the window starts with.
        EXPECT_EQ(panel.value(), 0);
        EXPECT_EQ(panel.pageCount(), wizard.steps);
        // Going down from the last step makes the first setValue() a real change from step 0, and
        // leaves the panel on its first step at the end.
        for (int step = wizard.steps - 1; step >= 0; --step) {
            panel.setValue(step);
            for (int other = 0; other < wizard.steps; ++other) {
                SCOPED_TRACE(wizard.firstOfEachStep[static_cast<std::size_t>(other)]);
                platform::Control* control = named(w, QString::fromLatin1(wizard.firstOfEachStep[other]));
                // For each step all the steps' controls are checked, so a panel of 4 steps gets 16
                // checks: on step 2 of PagePanel1 only reportedit(8) may be visible, and
                // PopupMenu4, ListBox7 and reportedit(4) must not be.
                EXPECT_EQ(control->widget()->isVisible(), other == step);
            }
        }
    }
}

// Where two controls overlap, the later one lies above: the due-back calendar over the lookup
// lines, the banners of the field-name edit mode over some bottom buttons and under others, the
// detail panel over the upper rows of the item page's cover.
TEST_F(MainLayoutTest, LaterControlsLieAboveEarlierOnes) {
    MainWindow& w = window();
    const struct {
        int page;
        const char* shown;  // a control shown first, or nullptr
        // A point in the coordinates of the window's content, the same that kPlaced uses.
        // DetailPanel covers the heights 143 to 266 and itemcover(3) those from 254 to 268, so at
        // 262 both are there and the panel must win, while at 268 only the cover is left.
        QPoint at;
        const char* topmost;
    } cases[] = {
        {1, "CalBlock1(0)", {300, 120}, "CalBlock1(0)"},  // over copycat(0)
        {1, "CalBlock1(0)", {300, 165}, "CalBlock1(0)"},  // over ItemStatus
        {1, "bookquancan", {140, 210}, "BookQuantity"},
        {3, "listlabels", {60, 565}, "listlabels"},           // the export button under the banner
        {3, "listlabels", {860, 565}, "listlabels"},          // and the paging buttons
        {4, nullptr, {100, 565}, "Box4(30)"},                 // the item's "Print" outside the edit mode
        {4, "itemlabels", {100, 565}, "itemlabels"},          // and under its banner
        {7, "locationlabels", {850, 555}, "locationlabels"},  // "New" under the banner
        {7, "locationlabels", {760, 555}, "Box4(10)"},        // "Update" above it
        {7, "locationlabels", {670, 555}, "Box4(9)"},         // "Delete" above it
        {5, "userlabels", {850, 550}, "Box4(11)"},            // "New", "Update" and "Delete" above it
        {5, "userlabels", {760, 550}, "Box4(12)"},
        {5, "userlabels", {670, 550}, "Box4(13)"},
        {4, nullptr, {770, 262}, "DetailPanel"},    // the cover's upper rows
        {4, nullptr, {770, 268}, "itemcover(3)"},   // and its lowest
        {4, nullptr, {200, 330}, "Itemfield(36)"},  // the hidden field under the notes
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.at.x()) + "," + std::to_string(row.at.y()));
        w.TabPanel1().setValue(row.page);
        // Shown only for this row, because most of these overlaps exist only while a control that
        // starts hidden is up.
        if (row.shown != nullptr) named(w, QString::fromLatin1(row.shown))->setVisible(true);
        // childAt() gives the innermost visible child at the point, which takes the stacking into
        // account. It gives null where there is none, and found then stays empty and fails the
        // comparison.
        QWidget* hit = w.content()->childAt(row.at);
        QString found;
        // The widget that was hit may be an inner part of a control, such as the viewport of a
        // list. The loop climbs from parent to parent until it meets a widget that belongs to a
        // control, and that control's label is the result.
        for (; hit != nullptr && found.isEmpty(); hit = hit->parentWidget()) {
            for (platform::Control* control : w.controls()) {
                if (control->widget() == hit) found = labelOf(*control);
            }
        }
        EXPECT_EQ(found, QString::fromLatin1(row.topmost));
        // Hidden again so that it cannot cover the point of a later row: the row for Box4(30)
        // expects the banner itemlabels to be away, and the row after it shows the banner at the
        // same point.
        if (row.shown != nullptr) named(w, QString::fromLatin1(row.shown))->setVisible(false);
    }
}

// Tab goes through the fields of a group in the order laid out, which is not always the order of
// creation nor of the screen; fields that hide, labels and frames are passed over.
TEST_F(MainLayoutTest, TabFollowsTheLaidOutOrder) {
    MainWindow& w = window();
    // Gives the next widget that the Tab key would stop at. Qt's focus chain is a ring through all
    // widgets of the window, with labels and frames among them, so those without Qt::TabFocus are
    // stepped over. The do loop moves on at least once, so the widget asked about is not its own
    // answer unless the ring has no other stop.
    auto nextStop = [](QWidget* widget) {
        do {
            widget = widget->nextInFocusChain();
        } while ((widget->focusPolicy() & Qt::TabFocus) == 0 || widget->isHidden());
        return widget;
    };
    // clang-format off
    const std::vector<std::vector<const char*>> chains = {
        {"EditField1", "EditField2"},
        {"EditField5", "EditField6"},  // the withdrawal's amount comes first
        {"Margins(1)", "Margins(0)"},
        {"labstart(0)", "labstart(1)", "repeatlabel"},
        {"PopupMenu1"},
        {"ListBox8", "ListBox5", "ScrollBar1"},
        {"PopupMenu10", "CheckBox8", "CheckBox5", "PopupMenu2", "PopupMenu3"},
        {"ListBox6", "ListBox7"},
        {"reportedit(10)", "PopupMenu5", "PopupMenu9", "reportedit(7)", "reportedit(3)", "reportedit(2)",
         "reportedit(6)", "reportedit(1)", "reportedit(0)", "reportedit(9)", "reportedit(8)"},
        {"reportedit(5)", "PopupMenu8", "PopupMenu7", "PopupMenu6", "reportedit(4)"},
        {"Itemfield(0)", "Itemfield(1)", "Itemfield(2)", "Itemfield(3)", "Itemfield(4)", "Itemfield(5)",
         "Itemfield(6)", "Itemfield(16)", "Itemfield(36)", "Itemfield(19)", "Itemfield(20)", "Itemfield(21)",
         "Itemfield(22)", "Itemfield(23)", "Itemfield(24)", "Itemfield(25)"},
        {"Canvas8", "Itemfield(29)", "Itemfield(31)", "Itemfield(32)", "Itemfield(35)", "Itemfield(15)"},
        {"datesearchend", "datesearchstart"},
        {"Itemfield(33)", "Itemfield(34)"},
        {"Userfield(90)", "Userfield(89)", "Userfield(88)", "Userfield(87)", "Userfield(92)", "Userfield(86)",
         "Userfield(85)", "Userfield(84)", "Userfield(83)", "Userfield(82)", "Userfield(81)", "Userfield(80)",
         "Userfield(79)", "Userfield(78)", "Userfield(77)", "Userfield(76)", "Userfield(91)", "Userfield(75)"},
        {"Userfield(0)", "Userfield(18)", "Userfield(17)", "Userfield(16)", "Userfield(15)", "Userfield(20)",
         "Userfield(14)", "Userfield(13)", "Userfield(12)", "Userfield(11)", "Userfield(9)", "Userfield(8)",
         "Userfield(5)", "Userfield(4)", "Userfield(3)", "Userfield(2)", "Userfield(1)", "Userfield(19)"},
        {"Userfield(24)", "Canvas11"},
    };
    // clang-format on
    for (const auto& chain : chains) {
        // Compares neighbours only, so a chain of two makes one check and a chain of one, as for
        // PopupMenu1, makes none. Writing i + 1 < size() also copes with an empty chain, where
        // size() - 1 would wrap round to a huge number.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            SCOPED_TRACE(chain[i]);
            QWidget* next = nextStop(named(w, QString::fromLatin1(chain[i]))->widget());
            // The very next stop must be the next name in the chain. A new field between two
            // listed ones therefore fails here until it is added to the list, even if the listed
            // order is unchanged.
            EXPECT_EQ(next, named(w, QString::fromLatin1(chain[i + 1]))->widget());
        }
    }
    // The step buttons take no focus, nor do the frames and captions.
    EXPECT_FALSE(w.control(u"BevelButton1", 17)->acceptsFocus());
    // These two do take focus, so the check above cannot pass merely because acceptsFocus() is
    // false for everything.
    EXPECT_TRUE(w.control(u"Canvas13")->acceptsFocus());
    EXPECT_TRUE(w.control(u"ScrollBar2")->acceptsFocus());
}

// Captions and initial texts as laid out, to the blank, with the fonts, colours and alignments
// that tell the texts of a page apart.
TEST_F(MainLayoutTest, CaptionsAndLooks) {
    MainWindow& w = window();
    // The colours that several rows share; the greys that occur once are written in their rows.
    const QColor black(0, 0, 0), white(255, 255, 255), red(255, 0, 0);
    const struct {
        const char* control;
        // An empty text is compared too: a control such as ItemStatus starts blank, but its font
        // and colour are already fixed for the text it will hold.
        const char* text;
        const char* family;
        int size;
        bool bold;
        Qt::Alignment align;
        QColor colour;
    } cases[] = {
        {"transactionid", "Label:", "Arial", 12, true, Qt::AlignLeft, white},
        {"ScreenText(3)", "Due Back", "Arial", 10, true, Qt::AlignRight, black},
        {"comment1", "", "Arial", 12, true, Qt::AlignHCenter, red},
        {"ItemStatus", "", "Arial", 10, true, Qt::AlignHCenter, red},
        {"ScreenText(29)", "Click here to choose popular reports ie the overdue  register", "Arial", 12, false,
         Qt::AlignLeft, black},
        {"ScreenText(19)", "Credit", "Arial", 14, true, Qt::AlignLeft, black},
        {"ScreenText(17)", "User ID:", "Arial", 12, true, Qt::AlignRight, black},
        {"ScreenText(23)", "Search", "Arial", 12, true, Qt::AlignRight, black},
        {"StaticText22", "", "Arial", 10, true, Qt::AlignLeft, QColor(0x6d, 0x6d, 0x6d)},
        {"startlabel(6)", "1. Choose Layout Type >", "Arial", 10, true, Qt::AlignLeft, black},
        {"startlabel(0)", "Start at Item Across:", "Arial", 10, true, Qt::AlignRight, black},
        {"layoutname", "", "Arial", 10, true, Qt::AlignLeft, QColor(0x66, 0x66, 0x66)},
        {"ScreenText(4)", "Double-click to view record", "Arial", 12, true, Qt::AlignRight, black},
        {"ScreenText(87)", "Step 1 - Create A New Report - Data Set - Label", "Arial", 18, true, Qt::AlignLeft, white},
        {"ScreenText(89)", "Step 1 - Choose A File To Import", "Arial", 18, true, Qt::AlignLeft, white},
        {"irecnum", "", "Arial", 10, false, Qt::AlignHCenter, black},
        {"impofilename", "", "Arial", 12, false, Qt::AlignLeft, black},
        {"copycat(9)", "", "Arial", 12, true, Qt::AlignLeft, red},
        {"copycat(8)", "", "Arial", 10, true, Qt::AlignLeft, black},
        {"ScreenText(7)", "and", "Helvetica", 10, true, Qt::AlignHCenter, black},
        {"ScreenText(26)", "Created:", "Arial", 10, true, Qt::AlignLeft, black},
        {"ScreenText(25)", "Created:", "Arial", 10, true, Qt::AlignHCenter, black},
        {"itemcover(3)", "", "Arial", 10, false, Qt::AlignRight, black},
        {"Fieldlabel(0)", "11", "Arial", 10, true, Qt::AlignRight, black},
        {"Fieldlabel(119)", "Custom 1", "Arial", 10, true, Qt::AlignRight, black},
        {"Fieldlabel(30)", "Reorder Level", "Arial", 10, true, Qt::AlignRight, black},
        {"Fieldlabel(9)", "11", "Arial", 10, true, Qt::AlignRight, black},
        {"Fieldlabel(28)", "Deposit Held", "Arial", 10, true, Qt::AlignRight, black},
        {"Fieldlabel(92)", "11", "Arial", 10, true, Qt::AlignRight, black},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.control);
        platform::Control& control = *named(w, QString::fromLatin1(row.control));
        // The whole text must match, spaces included: "overdue  register" in the row of
        // ScreenText(29) has two blanks, and tidying them in one place only breaks the comparison.
        EXPECT_EQ(control.text(), QString::fromUtf8(row.text));
        EXPECT_EQ(control.textFont(), QString::fromLatin1(row.family));
        EXPECT_EQ(control.textSize(), row.size);
        EXPECT_EQ(control.bold(), row.bold);
        // Alignment is stored with its horizontal and vertical parts in one value. Only the
        // horizontal part is kept for the comparison; otherwise a caption that is also centred
        // vertically would not equal Qt::AlignLeft.
        EXPECT_EQ(control.widget()->property("alignment").value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, row.align);
        // Compared for all rows, black ones included, so a text that takes over another colour by
        // default is noticed.
        EXPECT_EQ(control.textColor(), row.colour);
    }

    // Buttons: the captions, with the leading blank of " Choose Type".
    const struct {
        const char* control;
        const char* caption;
    } captions[] = {
        {"Box4(3)", " Choose Type"},
        {"Box4(19)", "2. Click To Choose File To Import"},
        {"Box3(37)", "New"},
        {"Box5(1)", "History"},
        {"BevelButton1(2)", "Create"},
        {"BevelButton1(17)", "Import"},
        {"BevelButton1(16)", "< Back"},
        {"Box2(9)", "Photograph"},
        {"Box4(26)", "Next 200"},
    };
    for (const auto& row : captions) {
        SCOPED_TRACE(row.control);
        // Buttons are checked for their captions alone; fonts and colours belong to the table
        // above.
        EXPECT_EQ(named(w, QString::fromLatin1(row.control))->text(), QString::fromLatin1(row.caption));
    }
}

// The operator drags the rows of the file's line and of the report's fields into another order; the
// record fields beside them and the available fields stay as they are.
TEST_F(MainLayoutTest, RowsAreDraggedOnlyWhereTheLayoutAllows) {
    MainWindow& w = window();
    const struct {
        const char* list;
        int page;
        const char* panel;
        // The step of the panel that holds the list. All four lists stand on the second step of
        // their wizard, which is number 1.
        int step;
        bool reorders;
    } cases[] = {
        {"ListBox5", 6, "PagePanel2", 1, true},
        {"ListBox8", 6, "PagePanel2", 1, false},
        {"ListBox7", 12, "PagePanel1", 1, true},
        {"ListBox6", 12, "PagePanel1", 1, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.list);
        w.TabPanel1().setValue(row.page);
        // The list has to be on the screen before the positions of its rows are asked for, so the
        // page and then the step are turned first.
        w.control<platform::PagePanel>(QString::fromLatin1(row.panel))->setValue(row.step);
        auto& list = *w.control<platform::ListBox>(QString::fromLatin1(row.list));
        // Both rows have a number in the first column and a word in the second; the word tells
        // later which row has come out on top.
        list.addRow({QStringLiteral("1"), QStringLiteral("first")});
        list.addRow({QStringLiteral("2"), QStringLiteral("second")});
        // An item view takes its mouse input through the viewport, and visualItemRect() gives
        // places in the viewport's coordinates, so the points below fit the widget they are sent
        // to.
        QWidget* viewport = list.view()->viewport();
        const QPoint from = list.view()->visualItemRect(list.view()->topLevelItem(0)).center();
        const QPoint to = list.view()->visualItemRect(list.view()->topLevelItem(1)).center();
        // The order matters: the press picks up the upper row, the move takes it to the middle of
        // the lower one, and the release drops it there.
        testing::mouse(viewport, QEvent::MouseButtonPress, from);
        testing::mouse(viewport, QEvent::MouseMove, to);
        testing::mouse(viewport, QEvent::MouseButtonRelease, to);
        // Only the top row is read. After an accepted drag the two rows have changed places and it
        // says "second"; in a list that does not reorder it still says "first".
        EXPECT_EQ(list.cell(0, 1), row.reorders ? u"second" : u"first");
    }
}

// A member made at run time takes its array's template: the place, parent, caption and look of the
// template member, and the array's handlers, which receive its own index.
TEST_F(MainLayoutTest, MembersMadeAtRunTimeTakeTheirArraysTemplate) {
    MainWindow& w = window();
    // Together the two arrays here show how the index is chosen: 0 if it is free, otherwise one
    // above the highest. ScreenText has a gap at 27, but its new member gets 94 and not 27.
    platform::Control* text = w.newMember("ScreenText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->index(), 94);  // member 0 exists; 93 is the highest
    // These are the place, parent and caption of ScreenText(3), which is the template of the array
    // although member 0 exists and looks different.
    EXPECT_EQ(text->bounds(), QRect(30, 242, 76, 15));
    EXPECT_EQ(parentOf(*text), u"due");
    EXPECT_EQ(text->text(), u"Due Back");
    EXPECT_EQ(text->textSize(), 10);
    EXPECT_TRUE(text->bold());
    EXPECT_EQ(text->widget()->property("alignment").value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    platform::Control* tab = w.newMember("Box5");
    ASSERT_NE(tab, nullptr);
    // Members 1 to 4 exist, so 0 is free and is taken in place of 5.
    EXPECT_EQ(tab->index(), 0);  // free in this array
    EXPECT_EQ(tab->bounds(), QRect(459, 115, 74, 16));
    EXPECT_EQ(tab->text(), u"Details");
    // The help tag is copied from the template along with the caption, so the new tab explains
    // itself like the old one.
    EXPECT_EQ(tab->helpTag(), u"Click to show picture and units in stock etc.");
    std::vector<int> released;
    // The handler is registered for the array and not for a member, and tells members apart by
    // args.index. It writes to a local list through a reference, so the event has to be raised
    // while this test is running.
    MainHandlers::set("Box5_MouseUp", [&](MainWindow&, platform::EventArgs& args) {
        released.push_back(args.index);
        return false;
    });
    platform::EventArgs args;
    // No index is put into the arguments here; the 0 that arrives comes from the new member
    // itself. Raised on the control directly, the event needs no page turned and no mouse.
    tab->raise(platform::Event::MouseUp, args);
    EXPECT_EQ(released, std::vector<int>{0});

    // Asking for a member of a single control, or of a name that does not exist, gives null.
    // Callers have to check for that, as nothing is thrown.
    EXPECT_EQ(w.newMember("Toplabel"), nullptr);  // a single control
    EXPECT_EQ(w.newMember("Itemfeld"), nullptr);
    // The two refused requests must not count as errors in building the window, whose status stays
    // good.
    EXPECT_TRUE(w.buildStatus().ok());
}

// Every caption and list row laid out can be read whole: a one-line text fits its box's width, each
// line of a text that wraps has its baseline inside the box, and a list's rows fit its text area.
TEST_F(MainLayoutTest, CaptionsFitTheirBoxes) {
    // The helper returns the texts that do not fit, so comparing with an empty list makes a
    // failure print each one of them and not just a count.
    EXPECT_EQ(test::textsThatDoNotFit(window().controls()), QStringList());
}

// Edit fields start with the texts laid out and take what their lines allow.
TEST_F(MainLayoutTest, FieldsStartWithTheirTextsAndLimits) {
    MainWindow& w = window();
    const struct {
        const char* control;
        const char* text;
        // The limit is what limitText() reports, and 0 means that the length is not limited, not
        // that the field takes nothing.
        int limit;  // 0: none
        // Whether the field takes line breaks. It is independent of the limit: Itemfield(0) and
        // Itemfield(1) both stop at 50, but only the second has several lines.
        bool lines;
        // An empty string demands that the field has no help tag; it does not skip the check.
        const char* help;
    } cases[] = {
        {"reportedit(8)", "210", 0, false, ""},
        {"reportedit(9)", "297", 0, false, ""},
        {"reportedit(0)", "10", 0, false, ""},
        {"reportedit(1)", "10", 0, false, ""},
        {"reportedit(2)", "20", 0, false, ""},
        {"reportedit(3)", "1", 0, false, ""},
        {"reportedit(6)", "10", 0, false, ""},
        {"reportedit(7)", "210", 0, false, ""},
        {"reportedit(10)", "10", 0, false, ""},
        {"reportedit(4)", "", 0, false, ""},
        {"reportedit(5)", "", 0, false, ""},
        {"Margins(0)", "0", 0, false, ""},
        {"labstart(0)", "1", 0, false, ""},
        {"repeatlabel", "1", 0, false, ""},
        {"labstart(2)", "", 0, false, ""},
        {"labstart(5)", "1", 0, false, ""},
        {"userid", "", 0, false, "Scan or type the ID here then press return"},
        {"itemid", "", 0, false, "Scan or type the Item ID here then press return"},
        {"dueback", "", 0, false, "Press return to book in or out with this date"},
        {"BookQuantity", "", 0, false, "Enter the -quantity to book out or the quantity to book in"},
        {"EditField6", "", 0, false, "Scan or type the ID here then press return"},
        {"EditField5", "", 0, false, ""},
        {"EditField2", "", 0, false, ""},
        {"Itemfield(0)", "", 50, false, "To lookup a barcode via the internet scan the barcode and click iLookup"},
        {"Itemfield(1)", "", 50, true, ""},
        {"Itemfield(36)", "", 1023, true, ""},
        {"Itemfield(19)", "", 150, true, ""},
        {"Itemfield(15)", "", 0, false, ""},
        {"Itemfield(29)", "", 50, false, ""},
        {"datesearchstart", "", 30, false, ""},
        {"Userfield(0)", "", 50, false, ""},
        {"Userfield(1)", "", 50, true, ""},
        {"Userfield(20)", "", 1023, true, ""},
        {"Userfield(75)", "", 50, false, ""},
        {"Userfield(92)", "", 150, true, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.control);
        // The cast gives null both when the label names no control and when the control is no edit
        // field. The assertion that follows covers both before the field is used.
        auto* field = dynamic_cast<platform::EditField*>(named(w, QString::fromLatin1(row.control)));
        ASSERT_NE(field, nullptr);
        // Starting values are texts even where they are numbers: "210" and "297" are what the
        // operator finds in the fields.
        EXPECT_EQ(field->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(field->limitText(), row.limit);
        EXPECT_EQ(field->multiline(), row.lines);
        EXPECT_EQ(field->helpTag(), QString::fromLatin1(row.help));
    }
}

// The lists' columns and headings: hidden columns that hold numbers, headings kept to the blank.
TEST_F(MainLayoutTest, ListColumnsAndHeadings) {
    MainWindow& w = window();
    const struct {
        const char* list;
        int columns;
        // May be shorter than the number of columns: ListBox1 has 30 columns and lists 5 widths,
        // and columns beyond the list are not compared. A width of 0, as in the first column of
        // ListBox7, is a column that holds data but cannot be seen.
        std::vector<int> widths;  // the first columns'
        const char* headings;     // joined by "|"; nullptr: no heading row
    } cases[] = {
        {"ListBox2", 8, {62, 62, 54, 110, 50, 40, 40}, "Date|Time|User ID|Name|Status| | |"},
        {"ListBox3", 6, {62, 40, 54, 52, 62}, "Booked|Time |Item ID|Desc|Due Back|Dispatch Note"},
        {"ListBox4", 6, {62, 40, 54, 112, 62}, "Date |Time |Item ID|Desc|Due Back|Transaction"},
        {"ListBox1", 30, {100, 340, 90, 100, 195}, " | | | | | | | | | | | ||||||||||||||||||"},
        {"ListBox5", 2, {140, 72}, nullptr},
        {"ListBox8", 2, {124, 72}, nullptr},
        {"ListBox6", 2, {160, 72}, nullptr},
        {"ListBox7", 2, {0, 144}, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.list);
        auto& list = *w.control<platform::ListBox>(QString::fromLatin1(row.list));
        EXPECT_EQ(list.columnCount(), row.columns);
        // Runs over the widths written in the row, not over the list's columns, so the vector is
        // never read past its end.
        for (std::size_t column = 0; column < row.widths.size(); ++column) {
            EXPECT_EQ(list.columnWidth(static_cast<int>(column)), row.widths[column]);
        }
        EXPECT_EQ(list.hasHeading(), row.headings != nullptr);
        // A list without a heading row has nothing to join, and a null pointer must not be used as
        // the expected text.
        if (row.headings == nullptr) continue;
        QStringList headings;
        for (int column = 0; column < list.columnCount(); ++column) headings << list.heading(column);
        // Joining gives one bar fewer than there are columns. For ListBox2 the eight columns give
        // seven bars: five words, two headings that are a single blank and a last one that is
        // empty. The blanks count, so " " and "" are different headings here.
        EXPECT_EQ(headings.join(u'|'), QString::fromLatin1(row.headings));
    }
    // The record list fills the width that its first five columns leave.
    EXPECT_GT(w.ListBox1().columnWidth(5), 0);

    auto& bar = *w.control<platform::ScrollBar>(u"ScrollBar2");
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 300);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(w.control<platform::ScrollBar>(u"ScrollBar1")->maximum(), 100);
    // The menu is empty when the window has been built; its rows have to be added before a choice
    // can be made in it.
    EXPECT_EQ(w.control<platform::PopupMenu>(u"PopupMenu4")->rowCount(), 0);
}

}  // namespace
}  // namespace ambrel::ui

/*
 * Compares the built main window with a written list of its controls, in both directions. The
 * first test expands each kInventory entry into its members through indexes(), looks each one up
 * in the window and checks kind, page and visibility; it then walks the window's controls and
 * fails on one that the list lacks. The other tests cover the edges of the lookup: indexes just
 * outside the arrays give null, an array cannot be found without an index, and the non-visual
 * components are found by name with the class they really have. A control added to, moved in or
 * removed from the window therefore needs a matching change in kInventory.
 */
#include "ui/main/MainWindowFixture.h"

#include "net/HTTPSocket.h"
#include "net/SMTPSocket.h"
#include "net/Serial.h"
#include "net/ServerSocket.h"
#include "net/TCPSocket.h"
#include "platform/widgets/Control.h"
#include "ui/main/MainRows.h"

#include "platform/Timer.h"
#include "platform/widgets/WidgetHelpers.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <set>

namespace ambrel::ui {
namespace {

// The page number expected from pageOf() for a control that stands on no page of TabPanel1. Page
// numbers start at 0, so -1 cannot be mistaken for one.
constexpr int kWindowLevel = -1;

// Every control of the main window as the inventory lists it: its kind, where it stands (a page of
// TabPanel1, or the window level) and, for an array, its members there ("0-3,5,10"), with the
// members that are created hidden. A single control has members "" and is hidden when hidden is "*".
struct Entry {
    const char* name;
    // Compared exactly with control->kind(), capitals included: the kinds are spelt "Listbox" and
    // "findbox" here, not as the C++ classes are.
    const char* kind;
    // An array may be spread over several pages and then has one entry for each: Box3 has members
    // 0-3 on page 0 and 7-9 on page 8.
    int page;
    // Both lists default to "", so an entry with only a name, a kind and a page means a single
    // control that starts visible.
    const char* members = "";
    // Uses the same notation as members and names a part of them: BevelButton1 leaves it empty,
    // while Itemfield on page 4 hides only member 8.
    const char* hidden = "";
};

// clang-format off
const Entry kInventory[] = {
    // Page 0, the home menu.
    {"RoundRectangle7", "RectBox", 0}, {"RoundRectangle8", "RectBox", 0}, {"RoundRectangle9", "RectBox", 0},
    {"RoundRectangle11", "RectBox", 0}, {"RoundRectangle10", "RectBox", 0},
    {"Box3", "Box", 0, "0-3,5,6,10,21,22,37-39"},
    {"ScreenText", "StaticText", 0, "28-35"},
    // Page 1, booking.
    {"Canvas4", "Canvas", 1}, {"RoundRectangle12", "RectBox", 1}, {"Canvas10", "Canvas", 1, "0,1"},
    {"transactionid", "StaticText", 1}, {"due", "Canvas", 1, "", "*"}, {"ScreenText", "StaticText", 1, "0-3"},
    {"dueback", "EditField", 1}, {"Canvas15", "Canvas", 1}, {"bookquancan", "Canvas", 1, "", "*"},
    {"BookQuantity", "EditField", 1}, {"StaticText18", "StaticText", 1}, {"Canvas13", "Canvas", 1},
    {"copycat", "StaticText", 1, "0,2,3,4"}, {"userid", "EditField", 1}, {"itemid", "EditField", 1},
    {"comment1", "StaticText", 1}, {"ItemStatus", "StaticText", 1}, {"comment", "StaticText", 1},
    {"Canvas3", "Canvas", 1}, {"Canvas14", "Canvas", 1}, {"CalBlock1", "CalBlock", 1, "0", "0"},
    // Page 2, reports and labels.
    {"Separator2", "Separator", 2}, {"RoundRectangle13", "RectBox", 2}, {"Canvas6", "Canvas", 2},
    {"RoundRectangle14", "RectBox", 2}, {"StaticText22", "StaticText", 2},
    {"startlabel", "StaticText", 2, "0-9", "2-4"}, {"Box4", "Box", 2, "0-4"}, {"RoundRectangle15", "RectBox", 2},
    {"reportfind", "findbox", 2, "0-2", "0-2"}, {"labstart", "EditField", 2, "0-4", "2-4"},
    {"RoundRectangle16", "RectBox", 2}, {"marginc", "PagePanel", 2}, {"Margins", "EditField", 2, "0,1"},
    {"repeatlabel", "EditField", 2}, {"ScrollBar2", "ScrollBar", 2}, {"RoundRectangle18", "RectBox", 2},
    {"Canvas5", "Canvas", 2}, {"CalBlock1", "CalBlock", 2, "1", "1"},
    // Page 3, the record list.
    {"Box4", "Box", 3, "5-7,22-26", "7"}, {"RoundRectangle17", "RectBox", 3},
    {"startlabel", "StaticText", 3, "10-12", "10-12"}, {"labstart", "EditField", 3, "5-7", "5-7"},
    {"layoutname", "StaticText", 3}, {"countfiel", "StaticText", 3}, {"ScreenText", "StaticText", 3, "4"},
    {"ListBox1", "Listbox", 3}, {"listlabels", "Canvas", 3, "", "*"},
    // Page 4, the item record.
    {"RoundRectangle20", "RectBox", 4}, {"RoundRectangle21", "RectBox", 4}, {"Box5", "Box", 4, "1-4"},
    {"ListBox2", "Listbox", 4}, {"itemlabels", "Canvas", 4, "", "*"}, {"Box4", "Box", 4, "14-17,30"},
    {"RoundRectangle22", "RectBox", 4},
    {"Itemfield", "EditField", 4, "0-6,8,15,16,19-25,29,31-36", "8"},
    {"Fieldlabel", "StaticText", 4, "0-8,29-35,119-125"},
    {"PopupArrow1", "PopupArrow", 4, "0-15", "0-15"}, {"itemcover", "StaticText", 4, "3"},
    {"DetailPanel", "PagePanel", 4}, {"depvalues", "StaticText", 4},
    {"ScreenText", "StaticText", 4, "5-8,15,26"}, {"Box2", "Box", 4, "7,11,12", "12"},
    {"PopupArrow2", "PopupArrow", 4}, {"Canvas8", "Canvas", 4}, {"copycat", "StaticText", 4, "5-10"},
    {"datesearchstart", "EditField", 4}, {"datesearchend", "EditField", 4}, {"historytag", "StaticText", 4},
    // Page 5, the user record.
    {"copycat9", "StaticText", 5}, {"RoundRectangle29", "RectBox", 5}, {"userlabels", "Canvas", 5, "", "*"},
    {"Box4", "Box", 5, "11-13"}, {"RoundRectangle28", "RectBox", 5},
    {"Userfield", "EditField", 5, "0-5,8,9,11-20,24"}, {"Fieldlabel", "StaticText", 5, "9-26,28"},
    {"RoundRectangle27", "RectBox", 5}, {"ListBox4", "Listbox", 5}, {"ScreenText", "StaticText", 5, "9,24,44"},
    {"Box2", "Box", 5, "9,13", "9"}, {"Canvas11", "Canvas", 5},
    // Page 6, the import wizard.
    {"RoundRectangle31", "RectBox", 6}, {"PagePanel2", "PagePanel", 6}, {"PopupMenu1", "PopupMenu", 6},
    {"ScreenText", "StaticText", 6, "10-13,16,41-43,47,89,92,93"}, {"Box4", "Box", 6, "19-21"},
    {"impofilename", "StaticText", 6}, {"PopupMenu10", "PopupMenu", 6}, {"CheckBox8", "CheckBox", 6},
    {"CheckBox5", "CheckBox", 6}, {"PopupMenu2", "PopupMenu", 6}, {"PopupMenu3", "PopupMenu", 6},
    {"ListBox8", "Listbox", 6}, {"ListBox5", "Listbox", 6}, {"ScrollBar1", "ScrollBar", 6},
    {"Rectangle24", "Rectangle", 6}, {"BevelButton1", "BevelButton", 6, "11-18"}, {"Rectangle25", "Rectangle", 6},
    {"Rectangle26", "Rectangle", 6}, {"irecnum", "StaticText", 6},
    // Page 7, the location record.
    {"RoundRectangle26", "RectBox", 7}, {"RoundRectangle24", "RectBox", 7},
    {"ScreenText", "StaticText", 7, "14,25,45"}, {"Box2", "Box", 7, "14,15", "15"}, {"Canvas12", "Canvas", 7},
    {"ListBox3", "Listbox", 7}, {"RoundRectangle25", "RectBox", 7}, {"Fieldlabel", "StaticText", 7, "75-92"},
    {"Userfield", "EditField", 7, "75-92"}, {"Box4", "Box", 7, "8-10"}, {"locationlabels", "Canvas", 7, "", "*"},
    // Page 8, the money-box menu.
    {"RoundRectangle1", "RoundRectangle", 8}, {"Box3", "Box", 8, "7-9,11,13-15"},
    {"RoundRectangle6", "RoundRectangle", 8}, {"RoundRectangle3", "RoundRectangle", 8},
    {"EditField1", "EditField", 8}, {"EditField2", "EditField", 8}, {"ScreenText", "StaticText", 8, "17-23"},
    {"RoundRectangle4", "RoundRectangle", 8}, {"EditField5", "EditField", 8}, {"EditField6", "EditField", 8},
    {"RoundRectangle5", "RoundRectangle", 8}, {"EditField7", "EditField", 8},
    // Page 12, the report wizard.
    {"ScreenText", "StaticText", 12, "48-66,78,80,84-87"}, {"RoundRectangle19", "RectBox", 12},
    {"PagePanel1", "PagePanel", 12}, {"Box4", "Box", 12, "27,28"}, {"ListBox6", "Listbox", 12},
    {"ListBox7", "Listbox", 12}, {"PopupMenu4", "PopupMenu", 12}, {"reportedit", "EditField", 12, "0-10"},
    {"PopupMenu5", "PopupMenu", 12}, {"PopupMenu9", "PopupMenu", 12}, {"PopupMenu8", "PopupMenu", 12},
    {"PopupMenu7", "PopupMenu", 12}, {"PopupMenu6", "PopupMenu", 12}, {"Rectangle12", "Rectangle", 12},
    {"Rectangle13", "Rectangle", 12}, {"Rectangle14", "Rectangle", 12}, {"Rectangle15", "Rectangle", 12},
    {"BevelButton1", "BevelButton", 12, "0-10"},
    // The window level.
    {"hover", "Canvas", kWindowLevel, "", "*"}, {"TabPanel1", "PagePanel", kWindowLevel},
    {"Canvas2", "Canvas", kWindowLevel},
    {"Userfield", "EditField", kWindowLevel, "6,7,10,21-23", "6,7,10,21-23"},
    {"superuser", "EditField", kWindowLevel, "", "*"},
    {"Itemfield", "EditField", kWindowLevel, "7,9-14,17,18,26-28,30", "7,9-14,17,18,26-28,30"},
    {"Search", "EditField", kWindowLevel}, {"findtext", "StaticText", kWindowLevel},
    {"curite", "StaticText", kWindowLevel, "", "*"}, {"Toplabel", "StaticText", kWindowLevel},
    {"MenuButton", "PushButton", kWindowLevel, "", "*"}, {"copycat", "StaticText", kWindowLevel, "1"},
    {"ContextualMenu1", "ContextualMenu", kWindowLevel}, {"ContextualMenu2", "ContextualMenu", kWindowLevel},
    {"ContextualMenu3", "ContextualMenu", kWindowLevel}, {"ContextualMenu4", "ContextualMenu", kWindowLevel},
    {"ContextualMenu5", "ContextualMenu", kWindowLevel}, {"ContextualMenu6", "ContextualMenu", kWindowLevel},
    {"ContextualMenu7", "ContextualMenu", kWindowLevel}, {"popupdata", "ContextualMenu", kWindowLevel},
    {"NavMenu", "ContextualMenu", kWindowLevel}, {"hoverfield", "EditField", kWindowLevel, "", "*"},
    {"Box2", "Box", kWindowLevel, "0-6,8,10,100", "100"}, {"Box1", "Box", kWindowLevel, "20"},
    {"Fieldlabel1", "StaticText", kWindowLevel, "24"}, {"Fieldlabel", "StaticText", kWindowLevel, "27", "27"},
    {"PushButton1", "PushButton", kWindowLevel, "", "*"}, {"Contextualfind", "ContextualMenu", kWindowLevel},
    {"PopupArrow3", "PopupArrow", kWindowLevel}, {"PushButton2", "PushButton", kWindowLevel, "", "*"},
    {"Box4", "Box", kWindowLevel, "18", "18"},
};
// clang-format on

std::vector<int> indexes(const char* list) {
    // Expands a list such as "0-3,5" into 0, 1, 2, 3, 5, in the order written. Nothing is sorted
    // or checked for duplicates, and a range that runs backwards, such as "7-5", adds nothing.
    std::vector<int> result;
    // Skipping empty parts makes "" give an empty result. Otherwise the one empty part would
    // convert to 0, and member 0 of each array with no hidden list would be expected hidden.
    for (const QString& part : QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts)) {
        const QStringList range = part.split(u'-');
        // A lone number splits into one piece, which is then both first and last, so "5" runs the
        // loop below once. Text that is no number converts to 0, so "*" gives {0}; the caller
        // therefore tests for "*" separately.
        const int first = range.first().toInt();
        const int last = range.last().toInt();
        for (int index = first; index <= last; ++index) result.push_back(index);
    }
    return result;
}

using MainInventoryTest = MainWindowFixture;

TEST_F(MainInventoryTest, EveryControlExistsOnItsPageWithItsKindAndNoOthers) {
    MainWindow& w = window();
    // A window that was not built completely would fail on entry after entry; stopping here
    // reports the one reason instead.
    ASSERT_TRUE(w.buildStatus().ok()) << w.buildStatus().reason().toStdString();
    // Filled while the entries are checked and read in the second loop. Entries for the same array
    // add to one set, so Box4 collects its members from all its pages there.
    std::map<QString, std::set<int>> listed;  // members by array; kNoIndex for single controls
    for (const Entry& entry : kInventory) {
        const QString name = QString::fromLatin1(entry.name);
        const bool single = QByteArray(entry.members).isEmpty();
        // A single control becomes a list of one with kNoIndex, so both sorts of entry go through
        // the same loop.
        const std::vector<int> members = single ? std::vector<int>{platform::kNoIndex} : indexes(entry.members);
        const std::vector<int> hidden = indexes(entry.hidden);
        for (const int index : members) {
            SCOPED_TRACE(single ? name.toStdString() : QStringLiteral("%1(%2)").arg(name).arg(index).toStdString());
            // The two lookups are not interchangeable: an array asked for without an index gives
            // null, so the entry's form decides which one is used.
            platform::Control* control = single ? w.control(name) : w.control(name, index);
            // Ends the test at the first missing control, since the checks below go through the
            // pointer.
            ASSERT_NE(control, nullptr);
            listed[name].insert(index);
            EXPECT_EQ(control->kind(), QString::fromLatin1(entry.kind));
            EXPECT_EQ(pageOf(*control), entry.page);
            // For a single control "*" decides alone, as its index is kNoIndex and not in the
            // hidden list. For an array the index is looked up, so in "0-4" with hidden "2-4"
            // members 0 and 1 must be visible.
            const bool createdHidden =
                QByteArray(entry.hidden) == "*" || std::find(hidden.begin(), hidden.end(), index) != hidden.end();
            // Contextual menus have no face of their own: they show only when popped up.
            const bool menu = QByteArray(entry.kind) == "ContextualMenu";
            // This is the control's own flag, not whether it can be seen now: controls on all
            // pages are expected visible together, although the panel shows one page at a time.
            EXPECT_EQ(control->visible(), !createdHidden && !menu);
        }
    }
    // The gaps stay empty: the window holds no member and no control that the list leaves out.
    for (const platform::Control* control : w.controls()) {
        // For a name that no entry has, operator[] adds an empty set, so count() gives 0 and the
        // check fails with the control's name and index in the message.
        EXPECT_TRUE(listed[control->name()].count(control->index()))
            << control->name().toStdString() << " " << control->index() << " is not in the inventory";
    }
}

TEST_F(MainInventoryTest, IndexesThatTheArraysLeaveOutYieldNothing) {
    // Indexes just past an end or inside a gap: Itemfield stops at 36, Userfield jumps from 24 to
    // 75, Box3 has no 4 or 12 on either of its pages, and Box5 starts at 1. A change that fills
    // one of these gaps has to update this table as well as kInventory.
    const struct {
        const char* name;
        int index;
    } absent[] = {{"Itemfield", 37},  {"Userfield", 25},  {"Userfield", 74},  {"Fieldlabel", 36},
                  {"Fieldlabel", 74}, {"Box3", 4},        {"Box3", 12},       {"Box4", 29},
                  {"Box5", 0},        {"ScreenText", 27}, {"Fieldlabel1", 0}, {"Box1", 0}};
    for (const auto& member : absent) {
        SCOPED_TRACE(member.name + std::to_string(member.index));
        EXPECT_EQ(window().control(QString::fromLatin1(member.name), member.index), nullptr);
    }
    // The typed accessor and the lookup by name must agree that serversock has no member 1.
    EXPECT_EQ(window().serversock(1), nullptr);
    EXPECT_EQ(window().component(u"serversock", 1), nullptr);
    EXPECT_EQ(window().control(u"Itemfield"), nullptr);  // an array is not a single control
    // The typed accessor of an array gives null for an index it lacks, so callers with a computed
    // index must check the result before using it.
    EXPECT_EQ(window().Itemfield(37), nullptr);
}

TEST_F(MainInventoryTest, NonVisualComponentsAreFoundByName) {
    MainWindow& w = window();
    // The lookup and the accessor must lead to the same object, not merely to two of the same
    // class.
    EXPECT_EQ(w.component(u"TCPSocket1"), &w.TCPSocket1());
    // The casts test the class of the object and not its name: TCPSocket1 is an HTTPSocket and
    // TCPSocket2 an SMTPSocket. A missing component fails too, because casting null gives null.
    EXPECT_NE(qobject_cast<HTTPSocket*>(w.component(u"TCPSocket1")), nullptr);
    EXPECT_NE(qobject_cast<SMTPSocket*>(w.component(u"TCPSocket2")), nullptr);
    EXPECT_NE(qobject_cast<ServerSocket*>(w.component(u"mserversocket")), nullptr);
    EXPECT_NE(qobject_cast<ServerSocket*>(w.component(u"mServerSocket2")), nullptr);
    EXPECT_NE(qobject_cast<TCPSocket*>(w.component(u"serversock", 0)), nullptr);
    EXPECT_NE(dynamic_cast<platform::Timer*>(w.component(u"Timer1")), nullptr);
    EXPECT_NE(dynamic_cast<platform::Timer*>(w.component(u"Timer2")), nullptr);
    EXPECT_NE(qobject_cast<Serial*>(w.component(u"Serial1")), nullptr);
    EXPECT_EQ(w.component(u"serversock"), nullptr);  // an array member needs its index
    // A name that does not exist gives null and does not throw, unlike a handler name that
    // MainHandlers does not know.
    EXPECT_EQ(w.component(u"Timer3"), nullptr);
}

}  // namespace
}  // namespace ambrel::ui

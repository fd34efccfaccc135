#include "navigation/BookingMenus.h"
#include "navigation/MenuDispatch.h"
#include "navigation/NavigationMenus.h"

#include "navigation/DefaultRecordWords.h"

#include <gtest/gtest.h>

namespace ambrel::navigation {
namespace {

using namespace Qt::StringLiterals;

const QString kInOut = u"Book Items In/Out to Users"_s;
const QString kOut = u"Book Items Out to Users"_s;
const QString kIn = u"Book Items In from Users"_s;
const QString kProcess = u"Process Items"_s;
const QString kAttendance = u"Record Attendance For Items"_s;

// The location, stock, component, reservation and money-box rows that follow the first rows
// outside the short modes.
const QStringList kFullTail = {u"-"_s,
                               u"Set An Items Location"_s,
                               u"-"_s,
                               u"Add Item Counts"_s,
                               u"Remove Item Counts"_s,
                               u"-"_s,
                               u"Add An Item as a component of another"_s,
                               u"Remove An Item as a component of another"_s,
                               u"Check For Missing Components"_s,
                               u"-"_s,
                               u"Reserve Items for Users"_s,
                               u"Cancel Reservation Items for Users"_s,
                               u"-"_s,
                               u"Withdraw deposit for Users"_s,
                               u"Add deposit for Users"_s};

// The three booking menus of every mode side by side: the home button's and the navigation bar's
// first rows (the rest being the full block or, in the short modes, one separator), and the menu
// bar's two items.
struct ModeCase {
    int mode;
    QStringList home;
    QStringList bar;
    bool full;
    QStringList menuBar;
};

const std::vector<ModeCase> kModes = {
    {0, {kInOut}, {kInOut}, true, {kInOut, u"-"_s}},
    {1, {kInOut}, {kInOut}, true, {kInOut, u"-"_s}},
    {2, {kInOut}, {kInOut}, false, {kInOut, u"-"_s}},
    {3, {kInOut}, {kInOut}, true, {kInOut, u"-"_s}},
    {4, {kOut, kIn}, {kOut, kIn}, true, {kIn, kOut}},
    {5, {kOut, kIn}, {kOut, kIn}, true, {kIn, kOut}},
    {6, {kInOut}, {kInOut}, false, {kInOut, u"-"_s}},
    {7, {kOut, kIn}, {kOut, kIn}, true, {kIn, kOut}},
    // Despatch sales: the home button books in and out together, the bar and the menu bar apart.
    {8, {kInOut}, {kOut, kIn}, true, {kIn, kOut}},
    {9, {kProcess}, {kProcess}, false, {kProcess, u"-"_s}},
    // The menu bar processes in mode 9 only.
    {10, {kProcess}, {kProcess}, false, {kInOut, u"-"_s}},
    // Single scan: apart on the buttons, together on the menu bar.
    {11, {kOut, kIn}, {kOut, kIn}, true, {kInOut, u"-"_s}},
    {12, {kAttendance}, {kAttendance}, false, {kInOut, u"-"_s}},
    // A mode outside the list is the plain one.
    {13, {kInOut}, {kInOut}, true, {kInOut, u"-"_s}},
    {-1, {kInOut}, {kInOut}, true, {kInOut, u"-"_s}},
};

TEST(BookingMenus, EachPlaceGroupsTheBookingModesItsOwnWay) {
    for (const ModeCase& row : kModes) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        const QStringList tail = row.full ? kFullTail : QStringList{u"-"_s};
        EXPECT_EQ(bookingMenuRows(BookingMenu::HomeButton, bookingModeOf(row.mode), kDefault), row.home + tail);
        EXPECT_EQ(bookingMenuRows(BookingMenu::NavigationBar, bookingModeOf(row.mode), kDefault), row.bar + tail);
        EXPECT_EQ(bookingMenuRows(BookingMenu::MenuBar, bookingModeOf(row.mode), kDefault), row.menuBar);
        // The home and bar menus are the shared menu's booking list for their opener.
        EXPECT_EQ(menuRows(BookingList, Opener::HomeMenu, {.bookingmode = bookingModeOf(row.mode)}, kDefault),
                  row.home + tail);
        EXPECT_EQ(menuRows(BookingList, Opener::NavigationBar, {.bookingmode = bookingModeOf(row.mode)}, kDefault),
                  row.bar + tail);
    }
    EXPECT_EQ(bookingMenuRows(BookingMenu::HomeButton, bookingModeOf(0), kDefault).size(), 16);
    EXPECT_EQ(bookingMenuRows(BookingMenu::HomeButton, bookingModeOf(4), kDefault).size(), 17);
}

TEST(BookingMenus, RowsFollowTheTitlesWithAPlainPluralAndFixedWords) {
    const init::RecordWords words = init::RecordWords::of(u"box"_s, u"person"_s, u"shelf"_s);
    const QStringList rows = bookingMenuRows(BookingMenu::NavigationBar, bookingModeOf(0), words);
    EXPECT_EQ(rows.value(0), u"Book Boxs In/Out to Persons"_s);
    EXPECT_EQ(rows.value(2), u"Set An Boxs Location"_s);
    EXPECT_EQ(rows.value(4), u"Add Item Counts"_s);
    EXPECT_EQ(rows.value(14), u"Withdraw deposit for Persons"_s);
    // Whatever the words, every row of every booking menu is one the dispatcher knows.
    for (const int mode : {0, 4, 8, 9, 12}) {
        for (const BookingMenu menu : {BookingMenu::HomeButton, BookingMenu::NavigationBar}) {
            for (const QString& row : bookingMenuRows(menu, bookingModeOf(mode), words)) {
                if (row == u"-") continue;
                SCOPED_TRACE(row.toStdString());
                EXPECT_NE(dispatchRow(BookingList, row, {.words = words}).kind, MenuAction::Kind::Nothing);
            }
        }
    }
}

TEST(BookingMenus, TheBookingButtonsReadProcessInTheProcessModeOnly) {
    EXPECT_EQ(bookingButtonCaption(BookingMode::OperationManager), u"Process"_s);
    for (const int mode : {0, 8, 10, 12})
        EXPECT_EQ(bookingButtonCaption(bookingModeOf(mode)), u"Book In/Out"_s) << mode;
}

}  // namespace
}  // namespace ambrel::navigation

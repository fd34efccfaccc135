#pragma once

#include "core/BookingMode.h"
#include "core/RecordWords.h"

#include <QStringList>

// The rows of the drop-down menus that the home menu's and the navigation bar's buttons open in
// the main window's shared menu. Each menu is known by the number that its opener leaves in
// ui::navmenuaction::NavMenuState::navlistchoice; the dispatcher (MenuDispatch.h) recognises a chosen row by these
// texts.
namespace ambrel::navigation {

// Which menu the shared menu holds.
enum NavList : int {
    BookingList = 0,
    UsersList = 1,
    ItemsList = 2,
    PreferencesList = 5,
    ImportList = 6,
    LocationsList = 10,
    // 30 to 36: the reports and record-list pages' layout menus (the Box4 buttons).
    LayoutEditList = 30,
    LayoutViewList = 31,
    LayoutPrintList = 32,
    ReportsGroupList = 33,
    ReportsLayoutList = 34,
    ListGroupList = 35,
    ListLayoutList = 36,
    LayoutLastList = ListLayoutList,
    ItemHistoryList = 41,
    ListExportList = 52,
    LookupList = 62,
    ItemLabelList = 63,
    PopularList = 64,
};

// Who opened the menu: the home menu page's buttons and the navigation bar offer the same menus
// with a few rows of their own each.
enum class Opener { HomeMenu, NavigationBar };

// What besides the titles shapes a menu.
struct MenuState {
    BookingMode bookingmode = BookingMode::BookInOut;
    bool addingMultiple = false;  // ui::RecordPageState::gloc is not empty: the items menu offers to end it
};

// The rows of a menu ("-" a separator), built from the titles given; empty for a menu whose rows
// come from elsewhere (the layout lists) or a number that is no menu of these openers.
QStringList menuRows(int list, Opener opener, const MenuState& state, const init::RecordWords& words);

// Row texts the dispatcher matches.
QString recordListRow(const QString& title);  // "Item List"
QString newRecordRow(const QString& title);   // "New Item"
QString overdueRow(const init::RecordWords& words);
QString addMultipleRow(const init::RecordWords& words);
QString endAddMultipleRow(const init::RecordWords& words);
QString importRow(const QString& title);  // "Import Items"
QString importAndLookupRow(const init::RecordWords& words);
QString importMobileRow(const init::RecordWords& words);
QString exportMobileRow(const init::RecordWords& words);
inline const QString kImportFromReader = QStringLiteral("Import from Mobile Reader");

}  // namespace ambrel::navigation

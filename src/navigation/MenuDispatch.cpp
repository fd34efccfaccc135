/*
 * Turns a chosen menu row into a MenuAction without carrying anything out. dispatchRow selects a
 * group by the menu's number; a group either builds its row texts anew and lets firstMatch compare
 * them with the chosen text, or hands the text on inside the action. Because rows are recognised
 * by their text, the titles in the context must be those the menu was built with. No state is kept
 * between calls.
 */
#include "navigation/MenuDispatch.h"

#include "navigation/BookingMenus.h"
#include "navigation/CommandCodes.h"
#include "navigation/NavigationMenus.h"
#include "platform/Text.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace ambrel::navigation {

namespace {

using Kind = MenuAction::Kind;
using Reverse = MenuAction::ReverseNames;

MenuAction page(int command) { return {.kind = Kind::PageCommand, .number = command}; }

// A row of a menu's group: the text it is known by and what it does.
struct Row {
    QString text;
    MenuAction action;
};

// The first row whose text equals the chosen one; otherwise the group's action for any other
// text (Nothing where the group has none).
MenuAction firstMatch(const QString& text, std::initializer_list<Row> rows, MenuAction otherwise = {}) {
    // The order of the rows decides when titles coincide: if w.U and w.L were both "Site", "Import
    // Sites" would equal two import rows, and the users row, listed first, would win.
    for (const Row& row : rows) {
        if (platform::sameText(text, row.text)) return row.action;
    }
    return otherwise;
}

MenuAction bookingRow(const QString& text, const DispatchContext& c) {
    const init::RecordWords& w = c.words;
    // The reader window stands in for the booking page when the settings say so.
    const auto booking = [&](int command, int reader) {
        // The reader number counts only when the reader window is in use: 1 for the rows that book
        // out or both ways, 0 for those that share bookIn. The reservation, location, stock count,
        // component and deposit rows do not pass through here and keep their own actions.
        return c.mobilereaderscreen ? MenuAction{.kind = Kind::MobileImport, .number = reader} : page(command);
    };
    // Booking in, processing and recording attendance share this one action: their texts differ,
    // the page or window opened does not.
    const MenuAction bookIn = booking(commands::BookInPage, 0);
    return firstMatch(text, {
                                {bookInOutRow(w), booking(commands::BookingPage, 1)},
                                {reserveRow(w), page(commands::ReserveItem)},
                                {cancelReservationRow(w), page(commands::CancelReservation)},
                                {bookInRow(w), bookIn},
                                {processRow(w), bookIn},
                                {attendanceRow(w), bookIn},
                                {bookOutRow(w), booking(commands::BookOutPage, 1)},
                                {setLocationRow(w), page(commands::SetItemLocation)},
                                {kAddItemCounts, {.kind = Kind::UpdateCounts}},
                                {kRemoveItemCounts, {.kind = Kind::RemoveCounts}},
                                {addComponentRow(w), page(commands::AddComponent)},
                                {removeComponentRow(w), page(commands::RemoveComponent)},
                                {kCheckComponents, {.kind = Kind::CheckComponents}},
                                {withdrawDepositRow(w), page(commands::WithdrawDeposit)},
                                {addDepositRow(w), page(commands::AddDeposit)},
                            });
}

// The table is a fixed key and not a title, so renaming a title changes the row's text but not the
// table named in the action.
MenuAction importWizard(const QString& table, Reverse reverse) {
    return {.kind = Kind::ImportWizard, .table = table, .reverseNames = reverse};
}

// Covers the import menus of both openers, since the dispatcher is not told who opened the menu:
// the lookup row comes from the navigation bar, the two mobile rows from the home menu.
MenuAction importRowAction(const QString& text, const init::RecordWords& w) {
    const QString items = QStringLiteral("items");
    return firstMatch(text, {
                                {importRow(w.I), importWizard(items, Reverse::Show)},
                                {importRow(w.U), importWizard(QStringLiteral("users"), Reverse::Hide)},
                                {importRow(w.L), importWizard(QStringLiteral("locations"), Reverse::Hide)},
                                {importAndLookupRow(w), importWizard(items, Reverse::Keep)},
                                {importMobileRow(w), {.kind = Kind::Synchronise, .number = 0}},
                                {kImportFromReader, {.kind = Kind::ImportFromReader}},
                                {exportMobileRow(w), {.kind = Kind::Synchronise, .number = 1}},
                            });
}

}  // namespace

// The menu's number is needed besides the text, because one text can stand in two menus: the row
// of setLocationRow is in the full booking menus and in the locations menu.
MenuAction dispatchRow(int navlistchoice, const QString& text, const DispatchContext& c) {
    const init::RecordWords& w = c.words;
    switch (navlistchoice) {
        case BookingList:
            return bookingRow(text, c);
        case UsersList:
            // The last argument catches whatever is not the list row, the new-user row among it. A
            // row added to a menu with such a fallback needs an entry here too, or choosing it
            // would open a new record.
            return firstMatch(text, {{recordListRow(w.U), page(commands::UserRegister)}}, page(commands::NewUser));
        case ItemsList:
            return firstMatch(text,
                              {
                                  {recordListRow(w.I), page(commands::ItemRegister)},
                                  {overdueRow(w), page(commands::OverdueList)},
                                  {addMultipleRow(w), page(commands::NewItemsAtLocation)},
                                  {endAddMultipleRow(w), {.kind = Kind::EndAddMultiple}},
                              },
                              page(commands::NewItem));
        case LocationsList:
            return firstMatch(text,
                              {{recordListRow(w.L), page(commands::LocationRegister)},
                               {setLocationRow(w), page(commands::SetItemLocation)}},
                              page(commands::NewLocation));
        case PreferencesList:
            // Nothing is matched here: the text goes on whole, for the preferences code to
            // recognise.
            return {.kind = Kind::Preferences, .text = text};
        case ImportList:
            return importRowAction(text, w);
        case ItemHistoryList:
            // Three texts are matched and any other gives 12. The wording is spelt out here and
            // not shared through a row function, so it must stay equal to what the menu shows.
            return firstMatch(
                text,
                {
                    {w.I + QStringLiteral(" Booking History"), {.kind = Kind::ItemDetailList, .number = 11}},
                    {w.I + QStringLiteral(" Component List"), {.kind = Kind::ItemDetailList, .number = 13}},
                    {w.I + QStringLiteral(" Reservation List"), {.kind = Kind::ItemDetailList, .number = 14}},
                },
                {.kind = Kind::ItemDetailList, .number = 12});
        case ListExportList:
            return firstMatch(text, {
                                        {QStringLiteral("Export as csv delimited file"),
                                         {.kind = Kind::ListExport, .number = commands::ExportCommaSeparated}},
                                        {QStringLiteral("Export as tab delimited file"),
                                         {.kind = Kind::ListExport, .number = commands::ExportTabSeparated}},
                                    });
        case LookupList:
            return firstMatch(
                text, {
                          {QStringLiteral("Lookup this item on the internet"), {.kind = Kind::LookupThisItem}},
                          {QStringLiteral("Lookup all new items on the internet"), {.kind = Kind::LookupAllNew}},
                      });
        case ItemLabelList:
            return firstMatch(text, {{QStringLiteral("Print A Label For This Item"), {.kind = Kind::PrintItemLabel}}},
                              {.kind = Kind::PrintLayout, .text = text});
        case PopularList:
            return {.kind = Kind::ShowPopular, .text = text};
        default:
            // The layout menus run without gaps from 30 to 36, so one range test covers them: 33
            // goes on with its number and text, 37 gives Nothing. A menu numbered inside the range
            // would be taken for a layout menu unless it had its own case above.
            if (navlistchoice >= LayoutEditList && navlistchoice <= LayoutLastList) {
                return {.kind = Kind::LayoutCommand, .number = navlistchoice, .text = text};
            }
            return {};
    }
}

}  // namespace ambrel::navigation

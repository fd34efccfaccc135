/*
 * Checks how a chosen menu row becomes an action: dispatchRow takes the number of a list, the text
 * of the row and the state in force, and gives a MenuAction that says what kind of thing to do and
 * with which number, text or table. One table of expected results drives the first test, with a
 * column for each kind of booking screen. The second test runs the other way, asking menuRows for
 * the rows on offer and looking for them in that table. The last one changes the record words,
 * since rows are recognised by text made from them.
 */
#include "navigation/MenuDispatch.h"
#include "navigation/NavigationMenus.h"

#include "navigation/DefaultRecordWords.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace ambrel::navigation {

// GoogleTest finds this printer through the namespace of MenuAction, so it has to stand outside
// the unnamed namespace below. It makes a failed comparison readable, with the two enums printed
// as their numbers.
void PrintTo(const MenuAction& action, std::ostream* out) {
    *out << "{kind " << static_cast<int>(action.kind) << ", number " << action.number << ", text \""
         << action.text.toStdString() << "\", table \"" << action.table.toStdString() << "\", reverse "
         << static_cast<int>(action.reverseNames) << "}";
}

namespace {

using namespace Qt::StringLiterals;
using Kind = MenuAction::Kind;
using Reverse = MenuAction::ReverseNames;

// Like the two builders below, it names just the members its kind uses and leaves the rest at
// their defaults, so a result with anything extra set does not match by accident of the table.
MenuAction page(int command) { return {.kind = Kind::PageCommand, .number = command}; }
// The table passes 1 for the In/Out and Out rows, and 0 for the In, Process and Attendance rows,
// which are the ones that share page command 60 on the booking page.
MenuAction reader(int dueBack) { return {.kind = Kind::MobileImport, .number = dueBack}; }
// Import Items and the import with internet lookup both name the items table, so Show against Keep
// is all that tells their actions apart.
MenuAction wizard(const QString& table, Reverse reverse) {
    return {.kind = Kind::ImportWizard, .table = table, .reverseNames = reverse};
}

// Rows are filled in by position, so the order of the members matters. The two actions differ only
// for rows that open a booking screen: Book Items In/Out to Users is page command 0 on the page
// and reader value 1 in the window, while Set An Items Location is page 14 with either.
struct DispatchCase {
    int list;
    QString text;
    MenuAction booking;  // with the booking page
    MenuAction reader;   // with the handheld reader window as the booking screen
};

// Every row of every menu that the home menu and the navigation bar open, and a text that is no
// row, with the default titles; the last column differs where the reader window stands in.
const std::vector<DispatchCase> kRows = {
    {BookingList, u"Book Items In/Out to Users"_s, page(0), reader(1)},
    {BookingList, u"Book Items Out to Users"_s, page(61), reader(1)},
    {BookingList, u"Book Items In from Users"_s, page(60), reader(0)},
    {BookingList, u"Process Items"_s, page(60), reader(0)},
    {BookingList, u"Record Attendance For Items"_s, page(60), reader(0)},
    {BookingList, u"Set An Items Location"_s, page(14), page(14)},
    {BookingList, u"Add Item Counts"_s, {.kind = Kind::UpdateCounts}, {.kind = Kind::UpdateCounts}},
    {BookingList, u"Remove Item Counts"_s, {.kind = Kind::RemoveCounts}, {.kind = Kind::RemoveCounts}},
    {BookingList, u"Add An Item as a component of another"_s, page(15), page(15)},
    {BookingList, u"Remove An Item as a component of another"_s, page(16), page(16)},
    {BookingList, u"Check For Missing Components"_s, {.kind = Kind::CheckComponents}, {.kind = Kind::CheckComponents}},
    {BookingList, u"Reserve Items for Users"_s, page(17), page(17)},
    {BookingList, u"Cancel Reservation Items for Users"_s, page(18), page(18)},
    {BookingList, u"Withdraw deposit for Users"_s, page(19), page(19)},
    {BookingList, u"Add deposit for Users"_s, page(20), page(20)},
    {BookingList, u"New Item"_s, {}, {}},
    // Text comparison ignores letter case everywhere.
    {BookingList, u"book items in/out to users"_s, page(0), reader(1)},

    {UsersList, u"User List"_s, page(5), page(5)},
    {UsersList, u"New User"_s, page(6), page(6)},
    {UsersList, u"anything"_s, page(6), page(6)},

    {ItemsList, u"Item List"_s, page(3), page(3)},
    {ItemsList, u"New Item"_s, page(4), page(4)},
    {ItemsList, u"Overdue Items"_s, page(1), page(1)},
    {ItemsList, u"Add Multiple New Items to Location"_s, page(21), page(21)},
    {ItemsList,
     u"End Add Multiple New Items to Location"_s,
     {.kind = Kind::EndAddMultiple},
     {.kind = Kind::EndAddMultiple}},
    {ItemsList, u"anything"_s, page(4), page(4)},

    {LocationsList, u"Location List"_s, page(12), page(12)},
    {LocationsList, u"New Location"_s, page(13), page(13)},
    {LocationsList, u"Set An Items Location"_s, page(14), page(14)},
    {LocationsList, u"anything"_s, page(13), page(13)},

    {ImportList, u"Import Items"_s, wizard(u"items"_s, Reverse::Show), wizard(u"items"_s, Reverse::Show)},
    {ImportList, u"Import Users"_s, wizard(u"users"_s, Reverse::Hide), wizard(u"users"_s, Reverse::Hide)},
    {ImportList, u"Import Locations"_s, wizard(u"locations"_s, Reverse::Hide), wizard(u"locations"_s, Reverse::Hide)},
    {ImportList, u"Import Items and lookup on internet"_s, wizard(u"items"_s, Reverse::Keep),
     wizard(u"items"_s, Reverse::Keep)},
    {ImportList,
     u"Import Mobile Data to Items"_s,
     {.kind = Kind::Synchronise, .number = 0},
     {.kind = Kind::Synchronise, .number = 0}},
    {ImportList,
     u"Export Mobile Data from Items"_s,
     {.kind = Kind::Synchronise, .number = 1},
     {.kind = Kind::Synchronise, .number = 1}},
    {ImportList, u"Import from Mobile Reader"_s, {.kind = Kind::ImportFromReader}, {.kind = Kind::ImportFromReader}},
    {ImportList, u"anything"_s, {}, {}},

    // Every preferences text goes on to the preference commands, known or not.
    {PreferencesList,
     u"General Preferences"_s,
     {.kind = Kind::Preferences, .text = u"General Preferences"_s},
     {.kind = Kind::Preferences, .text = u"General Preferences"_s}},
    {PreferencesList,
     u"anything"_s,
     {.kind = Kind::Preferences, .text = u"anything"_s},
     {.kind = Kind::Preferences, .text = u"anything"_s}},

    {33,
     u"Labels"_s,
     {.kind = Kind::LayoutCommand, .number = 33, .text = u"Labels"_s},
     {.kind = Kind::LayoutCommand, .number = 33, .text = u"Labels"_s}},
    {ItemHistoryList,
     u"Item Booking History"_s,
     {.kind = Kind::ItemDetailList, .number = 11},
     {.kind = Kind::ItemDetailList, .number = 11}},
    {ItemHistoryList,
     u"Item Component List"_s,
     {.kind = Kind::ItemDetailList, .number = 13},
     {.kind = Kind::ItemDetailList, .number = 13}},
    {ItemHistoryList,
     u"Item Reservation List"_s,
     {.kind = Kind::ItemDetailList, .number = 14},
     {.kind = Kind::ItemDetailList, .number = 14}},
    {ItemHistoryList,
     u"Item Location History"_s,
     {.kind = Kind::ItemDetailList, .number = 12},
     {.kind = Kind::ItemDetailList, .number = 12}},
    {ListExportList,
     u"Export as csv delimited file"_s,
     {.kind = Kind::ListExport, .number = 11},
     {.kind = Kind::ListExport, .number = 11}},
    {ListExportList,
     u"Export as tab delimited file"_s,
     {.kind = Kind::ListExport, .number = 13},
     {.kind = Kind::ListExport, .number = 13}},
    {ListExportList, u"anything"_s, {}, {}},
    {LookupList, u"Lookup this item on the internet"_s, {.kind = Kind::LookupThisItem}, {.kind = Kind::LookupThisItem}},
    {LookupList, u"Lookup all new items on the internet"_s, {.kind = Kind::LookupAllNew}, {.kind = Kind::LookupAllNew}},
    {LookupList, u"anything"_s, {}, {}},
    {ItemLabelList, u"Print A Label For This Item"_s, {.kind = Kind::PrintItemLabel}, {.kind = Kind::PrintItemLabel}},
    {ItemLabelList,
     u"Shelf Label"_s,
     {.kind = Kind::PrintLayout, .text = u"Shelf Label"_s},
     {.kind = Kind::PrintLayout, .text = u"Shelf Label"_s}},
    {PopularList,
     u"Overdue Register"_s,
     {.kind = Kind::ShowPopular, .text = u"Overdue Register"_s},
     {.kind = Kind::ShowPopular, .text = u"Overdue Register"_s}},
    // A number no opener uses.
    {3, u"Item List"_s, {}, {}},
};

// What an unknown text does depends on the list. Users, items and locations fall back to 6, 4 and
// 13, the commands of their New rows; preferences pass the text on; booking, import, export and
// lookup give the empty action.
TEST(MenuDispatch, EveryRowOfEveryMenuLeadsToItsAction) {
    for (const DispatchCase& row : kRows) {
        SCOPED_TRACE(std::to_string(row.list) + " " + row.text.toStdString());
        // mobilereaderscreen is left out here and keeps its default, for which the booking column
        // is expected. The next call sets it, with all else the same.
        EXPECT_EQ(dispatchRow(row.list, row.text, {.words = kDefault}), row.booking);
        EXPECT_EQ(dispatchRow(row.list, row.text, {.words = kDefault, .mobilereaderscreen = true}), row.reader);
    }
}

// Guards the table itself: a row that a menu offers in one of the states tried, but that has no
// case above, fails here.
TEST(MenuDispatch, EveryRowThatAMenuOffersIsInTheTable) {
    QStringList known;
    // The list number is part of the key because one text can mean different things in two lists:
    // New Item does nothing in the booking list and opens page 4 in the items list.
    for (const DispatchCase& row : kRows) known << QString::number(row.list) + u' ' + row.text;
    for (const int list : {BookingList, UsersList, ItemsList, LocationsList, ImportList}) {
        for (const Opener opener : {Opener::HomeMenu, Opener::NavigationBar}) {
            // Several modes are tried because the first rows of the booking menu change with the
            // mode. One state also has addingMultiple set, which the others leave at its default.
            for (const MenuState state :
                 {MenuState{.bookingmode = BookingMode::BookInOut},
                  MenuState{.bookingmode = BookingMode::SeparateBookInOut},
                  MenuState{.bookingmode = BookingMode::OperationManager, .addingMultiple = true},
                  MenuState{.bookingmode = BookingMode::AttendanceManager}}) {
                for (const QString& text : menuRows(list, opener, state, kDefault)) {
                    // A dash is a separator between groups, not a row to choose, so the table has
                    // no case for it.
                    if (text == u"-") continue;
                    // This search minds letter case, unlike dispatchRow, so the table must spell a
                    // row exactly as the menu does.
                    EXPECT_TRUE(known.contains(QString::number(list) + u' ' + text)) << text.toStdString();
                }
            }
        }
    }
}

TEST(MenuDispatch, RowsAreRecognisedByTheTitlesInForceWhenChosen) {
    const init::RecordWords words = init::RecordWords::of(u"book"_s, u"Borrower"_s, u"Shelf"_s);
    for (const int list : {BookingList, LocationsList}) {
        // The row leads to the same page from both lists. It takes only the item word: Location
        // stays although the location word is Shelf, whereas the next text, Add Multiple New Books
        // to Shelf, does use that word.
        EXPECT_EQ(dispatchRow(list, u"Set An Books Location"_s, {.words = words}), page(14)) << list;
    }
    EXPECT_EQ(dispatchRow(ItemsList, u"Add Multiple New Books to Shelf"_s, {.words = words}), page(21));
    EXPECT_EQ(dispatchRow(UsersList, u"Borrower List"_s, {.words = words}), page(5));
    // A row made under the old titles is no row any more: the items menu's default takes it.
    EXPECT_EQ(dispatchRow(ItemsList, u"Item List"_s, {.words = words}), page(4));
    // The booking list has no default, so a text made with the old words gives the empty action,
    // where the items list above falls back to page 4.
    EXPECT_EQ(dispatchRow(BookingList, u"Book Items In/Out to Users"_s, {.words = words}), MenuAction{});

    // Two titles of the same word make two rows of the same text; the first test decides.
    const init::RecordWords same = init::RecordWords::of(u"item"_s, u"item"_s, u"location"_s);
    // With these words the row for items and the row for users both read Import Items. The test
    // for items comes first, so the wizard gets the items table with Show, not users with Hide;
    // swapping the two tests would change the result.
    EXPECT_EQ(dispatchRow(ImportList, u"Import Items"_s, {.words = same}), wizard(u"items"_s, Reverse::Show));
}

}  // namespace
}  // namespace ambrel::navigation

/*
 * Checks the rows of the navigation menus and how the text of a preferences row is turned back
 * into a command. A table of cases runs menuRows with a list, the place the menu opens from, a
 * state and a set of record words, and compares the whole list of rows. The second test hands such
 * texts to preferenceCommand, then asks defaultListFile for the file behind two commands. Both
 * directions have to build their texts from the same words, or a row on show would find no
 * command.
 */
#include "navigation/NavigationMenus.h"
#include "navigation/PreferenceCommands.h"

#include "navigation/DefaultRecordWords.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace ambrel::navigation {
namespace {

using namespace Qt::StringLiterals;

// Lower-case titles, so that the expected rows also prove the capital and the plural: "book" gives
// "New Book" and "Overdue Books", and "shelf" gives "Import Shelfs", a bare s with no spelling
// rule. It has to stand above kMenus, which copies it while both are initialised in the order of
// their definitions.
const init::RecordWords kLibrary = init::RecordWords::of(u"book"_s, u"borrower"_s, u"shelf"_s);

struct MenuCase {
    const char* name;
    int list;
    Opener opener;
    // An empty {} leaves addingMultiple at its default, which the expected rows show as off: the
    // last bar row for items then begins with Add and not with End Add.
    MenuState state;
    init::RecordWords words;
    // A "-" counts as a row of its own, so a separator that is missing or moved fails the
    // comparison like a wrong title.
    QStringList rows;
};

// The opener changes more than the number of rows: the bar puts General Preferences before
// Database Settings and adds Reset Default Overdue List, while the home import menu has the mobile
// data rows that the bar lacks.
const std::vector<MenuCase> kMenus = {
    {"home items",
     ItemsList,
     Opener::HomeMenu,
     {},
     kDefault,
     {u"Item List"_s, u"New Item"_s, u"-"_s, u"Overdue Items"_s}},
    {"bar items",
     ItemsList,
     Opener::NavigationBar,
     {},
     kDefault,
     {u"Item List"_s, u"New Item"_s, u"-"_s, u"Overdue Items"_s, u"Add Multiple New Items to Location"_s}},
    {"bar items while adding several",
     ItemsList,
     Opener::NavigationBar,
     {.addingMultiple = true},
     kDefault,
     {u"Item List"_s, u"New Item"_s, u"-"_s, u"Overdue Items"_s, u"End Add Multiple New Items to Location"_s}},
    {"bar items, library words",
     ItemsList,
     Opener::NavigationBar,
     {},
     kLibrary,
     {u"Book List"_s, u"New Book"_s, u"-"_s, u"Overdue Books"_s, u"Add Multiple New Books to Shelf"_s}},
    {"users", UsersList, Opener::HomeMenu, {}, kDefault, {u"User List"_s, u"New User"_s}},
    {"bar users", UsersList, Opener::NavigationBar, {}, kLibrary, {u"Borrower List"_s, u"New Borrower"_s}},
    {"locations",
     LocationsList,
     Opener::HomeMenu,
     {},
     kDefault,
     {u"Location List"_s, u"New Location"_s, u"-"_s, u"Set An Items Location"_s}},
    {"bar locations, library words",
     LocationsList,
     Opener::NavigationBar,
     {},
     kLibrary,
     {u"Shelf List"_s, u"New Shelf"_s, u"-"_s, u"Set An Books Location"_s}},
    {"home import",
     ImportList,
     Opener::HomeMenu,
     {},
     kDefault,
     {u"Import Items"_s, u"Import Users"_s, u"Import Locations"_s, u"-"_s, u"Import Mobile Data to Items"_s,
      u"Export Mobile Data from Items"_s, u"Import from Mobile Reader"_s}},
    {"bar import, library words",
     ImportList,
     Opener::NavigationBar,
     {},
     kLibrary,
     {u"Import Books"_s, u"Import Borrowers"_s, u"Import Shelfs"_s, u"Import Books and lookup on internet"_s, u"-"_s,
      u"Import from Mobile Reader"_s}},
    {"home preferences",
     PreferencesList,
     Opener::HomeMenu,
     {},
     kDefault,
     {u"Database Settings"_s, u"General Preferences"_s, u"-"_s, u"Set Item Field Names"_s, u"Set Item Popup Lists"_s,
      u"Set User Field Names"_s, u"Set Location Field Names"_s, u"-"_s, u"Set Default Item List"_s,
      u"Set Default Location List"_s, u"Set Default User List"_s, u"-"_s, u"Reset Default Item List"_s,
      u"Reset Default Location List"_s, u"Reset Default User List"_s, u"-"_s, u"Reset User Field Names"_s,
      u"Reset Item Field Names"_s, u"Reset Location Field Names"_s}},
    {"bar preferences",
     PreferencesList,
     Opener::NavigationBar,
     {},
     kDefault,
     {u"General Preferences"_s,
      u"Database Settings"_s,
      u"-"_s,
      u"Set Item Field Names"_s,
      u"Set Item Popup Lists"_s,
      u"Set User Field Names"_s,
      u"Set Location Field Names"_s,
      u"-"_s,
      u"Set Default Item List"_s,
      u"Set Default Location List"_s,
      u"Set Default User List"_s,
      u"-"_s,
      u"Reset Default Item List"_s,
      u"Reset Default Location List"_s,
      u"Reset Default User List"_s,
      u"Reset Default Overdue List"_s,
      u"-"_s,
      u"Reset User Field Names"_s,
      u"Reset Item Field Names"_s,
      u"Reset Location Field Names"_s}},
    // The rows of the layout lists come from the layout folders, not from here.
    {"popular reports", PopularList, Opener::HomeMenu, {}, kDefault, {}},
};

TEST(NavigationMenus, EachMenuHasItsRowsInOrder) {
    for (const MenuCase& menu : kMenus) {
        SCOPED_TRACE(menu.name);
        EXPECT_EQ(menuRows(menu.list, menu.opener, menu.state, menu.words), menu.rows);
    }
}

struct CommandCase {
    QString text;
    PreferenceCommand command;
};

TEST(PreferenceCommands, ATextIsTheFirstCommandThatEqualsIt) {
    using C = PreferenceCommand;
    // The whole text has to match: "Set Items Field Names", one letter too long, gives None.
    const std::vector<CommandCase> cases = {
        {u"Set Item Field Names"_s, C::SetItemFieldNames},
        {u"Set Item Popup Lists"_s, C::SetItemPopupLists},
        {u"Set User Field Names"_s, C::SetUserFieldNames},
        {u"Set Location Field Names"_s, C::SetLocationFieldNames},
        {u"Database Settings"_s, C::DatabaseSettings},
        {u"General Preferences"_s, C::GeneralPreferences},
        {u"Set Default Location List"_s, C::SetDefaultLocationList},
        {u"Reset Default Overdue List"_s, C::ResetDefaultOverdueList},
        {u"Reset Default User List"_s, C::ResetDefaultUserList},
        {u"Reset Location Field Names"_s, C::ResetLocationFieldNames},
        // Letter case does not count; anything else is no command.
        {u"set item field names"_s, C::SetItemFieldNames},
        {u""_s, C::None},
        {u"Set Items Field Names"_s, C::None},
    };
    for (const CommandCase& row : cases) {
        EXPECT_EQ(preferenceCommand(row.text, kDefault), row.command) << row.text.toStdString();
    }
    // With two titles of one word, the earlier row of the table takes the text.
    const init::RecordWords same = init::RecordWords::of(u"item"_s, u"item"_s, u"location"_s);
    EXPECT_EQ(preferenceCommand(u"Set Item Field Names"_s, same), C::SetItemFieldNames);
    // With item and user both titled "item", this text fits two commands. Among the Reset commands
    // the user comes before the item, the reverse of the Set commands, as in the menu rows above,
    // so here the user command wins.
    EXPECT_EQ(preferenceCommand(u"Reset Item Field Names"_s, same), C::ResetUserFieldNames);
    // The default-list files keep their names whatever the titles.
    EXPECT_EQ(preferenceCommand(u"Reset Default Book List"_s, kLibrary), C::ResetDefaultItemList);
    // The command picks the file, not the text on show: "Reset Default Book List" above still
    // leads to "Item List".
    EXPECT_EQ(defaultListFile(C::ResetDefaultItemList), u"Item List"_s);
    EXPECT_EQ(defaultListFile(C::ResetDefaultOverdueList), u"Show Overdue Items"_s);
}

}  // namespace
}  // namespace ambrel::navigation

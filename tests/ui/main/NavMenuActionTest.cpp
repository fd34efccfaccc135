/*
 * Feeds rows of the shared navigation menu to the main window and compares the calls, page and
 * title that come out. A test sets the list number, raises Action on NavMenu with the row's text,
 * then reads the recorder that the fixture puts in place of the subsystems. Reading empties the
 * recorder, so a comparison covers what happened since the one before it. Settings, page and
 * visibility carry over from one choice to the next within a test.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Init.h"
#include "navigation/NavigationMenus.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/NavMenuAction.h"

#include <QRegularExpression>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

class NavMenuActionTest : public NavigationFixture {
protected:
    // A row arriving from the shared menu while it holds the list of that number.
    void chosen(int list, const QString& row) {
        // Written straight into the state without popping a menu up, so a test can also send a
        // made-up row. It has to be set before the raise, because the handler runs inside it and
        // goes by the list as well as the text.
        navmenuaction::navMenuState(window()).navlistchoice = list;
        platform::EventArgs args{.text = row};
        window().NavMenu().raise(platform::Event::Action, args);
    }
    // The negative lookahead drops calls that begin with "enable" or "updateornot". With
    // "enableparts" and "bookingsetup" recorded, the result is just "bookingsetup". calls() has
    // emptied the recorder by then, so the dropped entries are gone too.
    QStringList outside() { return calls().filter(QRegularExpression(u"^(?!enable|updateornot)"_s)); }
};

TEST_F(NavMenuActionTest, TheBookingRowsOpenTheBookingPageOrTheReaderWindow) {
    struct Case {
        QString row;
        QStringList page;    // with the booking page
        QStringList reader;  // with the reader window as the booking screen
    };
    // The number after mobileimport is withDueBack: 1 for the two rows that book out to users, 0
    // for the next two. The last three rows expect the same under both settings.
    const std::vector<Case> cases = {
        {u"Book Items In/Out to Users"_s, {u"bookingsetup"_s}, {u"mobileimport 1"_s}},
        {u"Book Items Out to Users"_s, {u"bookingsetup"_s}, {u"mobileimport 1"_s}},
        {u"Process Items"_s, {u"bookingsetup"_s}, {u"mobileimport 0"_s}},
        {u"Record Attendance For Items"_s, {u"bookingsetup"_s}, {u"mobileimport 0"_s}},
        {u"Add Item Counts"_s, {u"updatecounts"_s}, {u"updatecounts"_s}},
        {u"Check For Missing Components"_s, {u"checkcomponents"_s}, {u"checkcomponents"_s}},
        {u"Nothing of the sort"_s, {}, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.row.toStdString());
        init::prefsdictionary.setValue(u"mobilereaderscreen"_s, false);
        chosen(navigation::BookingList, row.row);
        EXPECT_EQ(outside(), row.page);
        init::prefsdictionary.setValue(u"mobilereaderscreen"_s, true);
        chosen(navigation::BookingList, row.row);
        EXPECT_EQ(outside(), row.reader);
    }
    init::prefsdictionary.setValue(u"mobilereaderscreen"_s, false);
    chosen(navigation::BookingList, u"Process Items"_s);
    EXPECT_EQ(title(), u"Book In"_s);
}

TEST_F(NavMenuActionTest, TheImportRowsSetTheWizardUpForTheirTable) {
    struct Case {
        QString row;
        QString title;
        QString table;
        bool option;  // the name-order option shown afterwards
    };
    // The order of these rows matters. "Import Users" hides the option and the lookup row after it
    // leaves it hidden; placed right after "Import Items", the lookup row would find it shown.
    const std::vector<Case> cases = {
        {u"Import Items"_s, u"Item Data Import Instructions"_s, u"items"_s, true},
        {u"Import Users"_s, u"User Data Import Instructions"_s, u"users"_s, false},
        // Left as the last import left it.
        {u"Import Items and lookup on internet"_s, u"Item Data Import Instructions"_s, u"items"_s, false},
        {u"Import Locations"_s, u"Location Data Import Instructions"_s, u"locations"_s, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.row.toStdString());
        // Going back to the home page makes the page check below prove that this row switched, not
        // the row before.
        window().TabPanel1().setValue(MainWindow::HomePage);
        chosen(navigation::ImportList, row.row);
        EXPECT_EQ(page(), MainWindow::ImportPage);
        EXPECT_EQ(title(), row.title);
        EXPECT_EQ(outside(), QStringList{u"fillimportlist "_s + row.table});
        EXPECT_EQ(control("ScreenText", 16).visible(), row.option);
        EXPECT_EQ(control("PopupMenu10").visible(), row.option);
    }
    chosen(navigation::ImportList, u"Export Mobile Data from Items"_s);
    EXPECT_EQ(outside(), QStringList{u"syncronisemobile 1"_s});
    // The reader window opens over the home page.
    window().TabPanel1().setValue(MainWindow::BookingPage);
    chosen(navigation::ImportList, u"Import from Mobile Reader"_s);
    EXPECT_EQ(page(), MainWindow::HomePage);
    EXPECT_EQ(outside(), QStringList{u"mobileimport 0"_s});
}

TEST_F(NavMenuActionTest, ItemsRowsAndTheEndOfAddingSeveralItems) {
    MainWindow& w = window();
    chosen(navigation::ItemsList, u"Add Multiple New Items to Location"_s);
    EXPECT_EQ(recordPageState(w).gloc, u"mode"_s);
    // List equality checks the order too: go to the items table, start a new record, then ask for
    // the location.
    EXPECT_EQ(outside(), (QStringList{u"dbgoto 0 items 0"_s, u"addnewrecord"_s, u"picklocation"_s}));
    // The fixture's picklocation just records its call and picks nothing, so the test writes the
    // location itself.
    recordPageState(w).gloc = u"SHELF1"_s;
    chosen(navigation::ItemsList, u"End Add Multiple New Items to Location"_s);
    EXPECT_TRUE(recordPageState(w).gloc.isEmpty());
    EXPECT_EQ(page(), MainWindow::ItemPage);
    EXPECT_EQ(outside(), QStringList());
    press("Box2", 2);
    EXPECT_EQ(menuRows().last(), u"Add Multiple New Items to Location"_s);
}

TEST_F(NavMenuActionTest, PreferenceRowsMayLeaveTheDatabasePageAndGoOnAsCommands) {
    for (const QString& row : {u"General Preferences"_s, u"Unknown command"_s}) {
        init::initialsetup = init::SetupState::NotConfigured;
        chosen(navigation::PreferencesList, row);
        EXPECT_EQ(init::initialsetup, init::SetupState::CreateDatabases) << row.toStdString();
    }
    // The recorder isn't read inside the loop, so this one call is the outcome of both rows
    // together.
    EXPECT_EQ(outside(), QStringList{u"showprefs 0"_s});
}

TEST_F(NavMenuActionTest, TheInternetLookupsTakeTheFieldTheSettingNames) {
    MainWindow& w = window();
    w.Itemfield(5)->setText(u"9780140449136"_s);
    init::prefsdictionary.setValue(u"ilookupfield"_s, 5);
    chosen(navigation::LookupList, u"Lookup this item on the internet"_s);
    EXPECT_EQ(outside(), QStringList{u"ilookup 9780140449136"_s});
    // A setting that names no item field looks nothing up.
    for (const int member : {37, -1, 500}) {
        // Field 5 still holds its code, so an empty result comes from the setting and not from an
        // empty field.
        init::prefsdictionary.setValue(u"ilookupfield"_s, member);
        chosen(navigation::LookupList, u"Lookup this item on the internet"_s);
        EXPECT_EQ(outside(), QStringList()) << member;
    }

    w.TabPanel1().setValue(MainWindow::ReportsPage);
    for (const int field : {2, 3, 4}) control("labstart", field).setText(u"x"_s);
    bookingpage::bookingPageState(w).userpic = QImage(2, 2, QImage::Format_RGB32);
    int pageWhenLooking = -1;
    // The page is read inside the call, because a look afterwards couldn't tell whether the switch
    // came before or after the lookup.
    recorder_->onLookupAllNew = [&] { pageWhenLooking = page(); };
    chosen(navigation::LookupList, u"Lookup all new items on the internet"_s);
    EXPECT_EQ(pageWhenLooking, MainWindow::HomePage);
    EXPECT_TRUE(bookingpage::bookingPageState(w).userpic.isNull());
    for (const int field : {2, 3, 4}) EXPECT_EQ(control("labstart", field).text(), QString());
}

TEST_F(NavMenuActionTest, OtherListsHandTheirRowsOn) {
    // List 34 passes its number and the row's text on, while 41 and 52 turn a row into a number.
    // List 63 prints the current item for one row and takes the other as a layout's name.
    const std::vector<std::tuple<int, QString, QStringList>> cases = {
        {34, u"Shelf Labels"_s, {u"doeditlayouts 34 Shelf Labels"_s}},
        {41, u"Item Location History"_s, {u"doitemslayer 12"_s}},
        {52, u"Export as tab delimited file"_s, {u"buttonitems 13"_s}},
        {63, u"Print A Label For This Item"_s, {u"printcurrentitem 0"_s}},
        {63, u"Spine Label"_s, {u"printcurrentlayout Spine Label"_s}},
        {3, u"Item List"_s, {}},
    };
    for (const auto& [list, row, expected] : cases) {
        chosen(list, row);
        EXPECT_EQ(outside(), expected) << list << ' ' << row.toStdString();
    }
}

}  // namespace
}  // namespace ambrel::ui

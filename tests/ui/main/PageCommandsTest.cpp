/*
 * Drives the main window through its numbered commands, dobuttons(), and through goback(), then
 * checks what the operator is left with: page, title, banners, record state and the calls the
 * fixture recorded. Much of what a command depends on lives in shared settings under init,
 * parselabels, datastore and importstuff, so each test sets what it needs before giving the
 * command. The recorded calls are read once and thrown away ahead of a command whose own calls are
 * to be compared. Most checks start from a state the command must visibly change, so that a
 * command doing nothing fails.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/upgrade/Setup.h"
#include "import/Importstuff.h"
#include "labels/Parselabels.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "support/NamedDatabase.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/PageChange.h"

#include <QDir>
#include <QRegularExpression>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

using PageCommandsTest = NavigationFixture;

// One row of the command table. The calls are compared exactly and in order, once the entries
// beginning with "enable" are dropped. The title of command 1 is left empty because it is not
// compared.
struct CommandCase {
    int command;
    int page;  // -1: the page is the booking screen's to choose
    QString title;
    QStringList calls;
};

// Runs one window through the whole table, so every row first puts back the state that an earlier
// row may have altered. The values put back differ from the ones a command should leave.
TEST_F(PageCommandsTest, EachCommandShowsItsPageUnderItsTitle) {
    MainWindow& w = window();
    // Every row begins with updateornot: the record on screen is offered for saving before
    // anything is cleared or moved. Commands 3, 5 and 12 share page 3 and differ in the
    // clearscreen number and the list they load. Command 21 makes the same calls as 4 and then
    // adds picklocation.
    const std::vector<CommandCase> cases = {
        {0, -1, u"Book In/Out"_s, {u"updateornot"_s, u"bookingsetup"_s}},
        {60, -1, u"Book In"_s, {u"updateornot"_s, u"bookingsetup"_s}},
        {61, -1, u"Book Out"_s, {u"updateornot"_s, u"bookingsetup"_s}},
        {1, -1, u""_s, {u"updateornot"_s, u"getoverduenew"_s}},
        {3, 3, u"Item Register"_s, {u"updateornot"_s, u"clearscreen 4"_s, u"getitemlist"_s}},
        {5, 3, u"User Details"_s, {u"updateornot"_s, u"clearscreen 6"_s, u"getuserlist"_s}},
        {12, 3, u"Location Details"_s, {u"updateornot"_s, u"clearscreen 5"_s, u"getlocationlist"_s}},
        {4, 4, u"Item Details"_s, {u"updateornot"_s, u"dbgoto 0 items 0"_s, u"addnewrecord"_s}},
        {6, 5, u"User Details"_s, {u"updateornot"_s, u"dbgoto 0 users 0"_s, u"addnewrecord"_s}},
        {13, 7, u"Location Details"_s, {u"updateornot"_s, u"dbgoto 0 locations 0"_s, u"addnewrecord"_s}},
        {21, 4, u"Item Details"_s, {u"updateornot"_s, u"dbgoto 0 items 0"_s, u"addnewrecord"_s, u"picklocation"_s}},
        {8, 2, u"Reports"_s, {u"updateornot"_s}},
        {9, 6, u"Import"_s, {u"updateornot"_s}},
        {14, 1, u"Set An Items Location"_s, {u"updateornot"_s}},
        {15, 1, u"Set Item Component"_s, {u"updateornot"_s}},
        {16, 1, u"Remove Item Component"_s, {u"updateornot"_s}},
        {17, 1, u"Reserve Item"_s, {u"updateornot"_s}},
        {18, 1, u"Cancel Reservation Item"_s, {u"updateornot"_s}},
        {19, 1, u"Withdraw Deposit"_s, {u"updateornot"_s}},
        {20, 1, u"Add Deposit"_s, {u"updateornot"_s}},
    };
    for (const CommandCase& row : cases) {
        SCOPED_TRACE(row.command);
        w.TabPanel1().setValue(MainWindow::HomePage);
        w.Toplabel().setText(u"Main Menu"_s);
        // All three positions start at 4, so their sum is 12 here. The later check for a sum of 0
        // covers the three in one comparison and fails if just one of them was left at 4.
        recordPageState(w).currentitem = recordPageState(w).currentperson = recordPageState(w).currentlocation = 4;
        recordPageState(w).newrec = 0;
        // Command 21 leaves "mode" in here. Without the clearing, the rows after it would still
        // find that text where they expect none.
        recordPageState(w).gloc.clear();
        w.Search().setText(u"smith"_s);
        importstuff::currentstartrecord = 400;
        // Discards what the preparation above caused to be recorded, so that the comparison below
        // sees this command's calls alone.
        calls();
        w.dobuttons(row.command);
        // The list commands' layouts would write their own titles over these.
        if (row.command != 1) {
            EXPECT_EQ(title(), row.title);
        }
        if (row.page >= 0) {
            EXPECT_EQ(page(), row.page);
        }
        // The pattern matches at the start of an entry that does not begin with "enable". So
        // "updateornot" stays and any enabling call is dropped, which keeps the table free of
        // them.
        EXPECT_EQ(calls().filter(QRegularExpression(u"^(?!enable)"_s)), row.calls);
        // The four commands that open an empty record. They alone set newrec to 1 and empty the
        // search box; after the others "smith" must still be there.
        const bool fresh = row.command == 4 || row.command == 6 || row.command == 13 || row.command == 21;
        EXPECT_EQ(recordPageState(w).newrec, fresh ? 1 : 0);
        EXPECT_EQ(recordPageState(w).gloc, row.command == 21 ? u"mode"_s : QString());
        if (fresh || row.command == 3 || row.command == 5 || row.command == 12) {
            EXPECT_EQ(
                recordPageState(w).currentitem + recordPageState(w).currentperson + recordPageState(w).currentlocation,
                0);
        }
        EXPECT_EQ(w.Search().text(), fresh ? QString() : u"smith"_s);
        // The commands that show a list must start it from the first record, so the 400 set above
        // has to be back at 0. For the other commands the value is not checked.
        if (row.command == 1 || row.command == 3 || row.command == 5 || row.command == 12) {
            EXPECT_EQ(importstuff::currentstartrecord, 0);
        }
    }
    // Booking in hides the due-back row.
    control("due").setVisible(true);
    w.dobuttons(60);
    EXPECT_FALSE(control("due").visible());
    // The reports page keeps the layout chosen there when the operator comes back, and says which it
    // is, whatever layout another page ran meanwhile.
    parselabels::labelfolder = u"Labels"_s;
    // The layout to be remembered is in force only while keepReportsLayout() runs. Both globals
    // are then overwritten, so the later "Labels/Shelf" can come only from what was kept.
    parselabels::labellayoutname = u"Labels/Shelf"_s;
    pagechange::keepReportsLayout(w);
    parselabels::labelfolder.clear();
    parselabels::labellayoutname = u"Show Overdue Items"_s;
    // Emptied so that the text found after the command must have been written by it. The slash of
    // the layout's name is shown there as ">".
    control("StaticText22").setText(QString());
    w.dobuttons(8);
    EXPECT_EQ(parselabels::labellayoutname, u"Labels/Shelf"_s);
    EXPECT_EQ(control("StaticText22").text(), u"Labels>Shelf"_s);
}

// The banner of the booking page's own titles: booking in and out with the due-back row; the Book
// In page, whose row the command hides, tells how to book in; a page that hides the row for no
// action of its own tells of location moves.
TEST_F(PageCommandsTest, TheBookingPagesBannerTellsTheUseOfItsTitle) {
    MainWindow& w = window();
    const QStringList booking = {u"Type Or Scan The Numbers"_s, u"From The Item And User"_s,
                                 u"Into The Boxes To The Left"_s, u"To Look Up Details In Database"_s,
                                 u"Press = After The ID Number"_s};
    const QStringList dueBack = {u"To Alter The Return Date"_s, u"Tab To The Due Back Field"_s};
    struct Case {
        int command;
        bool dueShown;  // before the command
        QStringList lines;
        QList<int> baselines;
    };
    // Lines stand 16 apart, except for one gap of 32, from 68 to 100, which sets the advice on
    // looking up details apart from the advice on booking. Command 0 appears twice with the same
    // title: only the visibility of the due-back row beforehand decides between the booking text
    // and the text about moving items.
    const Case cases[] = {
        {0, true, QStringList{u"To Book Items In Or Out"_s} + booking + dueBack, {20, 36, 52, 68, 100, 116, 132, 148}},
        {61, true, QStringList{u"To Book Items In Or Out"_s} + booking + dueBack, {20, 36, 52, 68, 100, 116, 132, 148}},
        {60, true, QStringList{u"To Book Items In"_s} + booking, {20, 36, 52, 68, 100, 116}},
        {0,
         false,
         {u"To Change An Items Location"_s, u"Type Or Scan The Numbers"_s, u"From The Location And Item"_s,
          u"Into The Boxes To The Left"_s},
         {60, 76, 92, 108}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command);
        // Must come before the command: command 0 leaves the row as it finds it, while 60 hides
        // it.
        control("due").setVisible(row.dueShown);
        w.dobuttons(row.command);
        QStringList lines;
        QList<int> baselines;
        // Both arguments are read after the command has run. The row for 60 starts with the
        // due-back row shown, yet gets the six lines without the return date, because by now the
        // command has hidden it.
        for (const bookingpage::BannerLine& line : bookingpage::instructionLines(title(), control("due").visible())) {
            lines << line.text;
            baselines << line.baseline;
        }
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(baselines, row.baselines);
    }
}

TEST_F(PageCommandsTest, TheBookingPageInTheProcessModesAndForItsSpecialActions) {
    MainWindow& w = window();
    // In either of these modes command 0 titles the page "Process" instead of "Book In/Out". The
    // setting stays at 10 for the rest of the test, so the special actions below are also shown to
    // keep their own captions under a process mode.
    for (const int mode : {9, 10}) {
        init::prefsdictionary.setValue(u"bookingmode"_s, mode);
        w.dobuttons(0);
        EXPECT_EQ(title(), u"Process"_s) << mode;
    }
    // The captions and banner lines are built from these two words, so they must be set before the
    // commands run. The lower-case "book" has to come out as "Book ID" and "Master Book ID".
    init::data1title = u"book"_s;
    init::data2title = u"Borrower"_s;
    struct Case {
        int command;
        QString first, second, due;
        QStringList hint;  // the banner's lines: each action's page tells its own use
    };
    const QStringList scan = {u"Type Or Scan The Numbers"_s};
    const QString boxes = u"Into The Boxes To The Left"_s;
    const QStringList money = {u"Type Or Scan The Borrower ID"_s, u"And Type The Amount"_s, boxes};
    const std::vector<Case> cases = {
        {14, u"Location ID"_s, u"Book ID"_s, u"Due Back"_s,
         QStringList{u"To Change An Books Location"_s} + scan + QStringList{u"From The Location And Book"_s, boxes}},
        {15, u"Master Book ID"_s, u"Part Book ID"_s, u"Due Back"_s,
         QStringList{u"To Add A Part To A Master"_s} + scan + QStringList{u"Of The Master And The Part"_s, boxes}},
        {16, u"Master Book ID"_s, u"Part Book ID"_s, u"Due Back"_s,
         QStringList{u"To Remove A Part From A Master"_s} + scan + QStringList{u"Of The Master And The Part"_s, boxes}},
        {17, u"Borrower ID"_s, u"Book ID"_s, u"Reserve Date"_s,
         QStringList{u"To Reserve Books For Borrowers"_s} + scan + QStringList{u"From The Borrower And Book"_s, boxes}},
        {18, u"Borrower ID"_s, u"Book ID"_s, u"Reserve Date"_s,
         QStringList{u"To Cancel A Reservation"_s} + scan + QStringList{u"From The Borrower And Book"_s, boxes}},
        {19, u"Borrower ID"_s, u"Amount"_s, u"Reserve Date"_s, QStringList{u"To Withdraw From A Deposit"_s} + money},
        {20, u"Borrower ID"_s, u"Amount"_s, u"Reserve Date"_s, QStringList{u"To Add A Deposit"_s} + money},
    };
    for (const Case& row : cases) {
        // Both are shown again for each row, because the previous row's command hid them.
        // Otherwise the checks that they are hidden would pass without this command doing
        // anything.
        control("transactionid").setVisible(true);
        control("due").setVisible(true);
        w.dobuttons(row.command);
        EXPECT_EQ(page(), MainWindow::BookingPage);
        EXPECT_EQ(w.ScreenText(0)->text(), row.first) << row.command;
        EXPECT_EQ(w.ScreenText(1)->text(), row.second) << row.command;
        EXPECT_EQ(w.ScreenText(3)->text(), row.due) << row.command;
        EXPECT_FALSE(control("transactionid").visible());
        EXPECT_FALSE(control("due").visible());
        EXPECT_EQ(w.focusWidget(), w.userid().widget());
        QStringList hint;
        for (const bookingpage::BannerLine& line : bookingpage::instructionLines(title(), false)) hint << line.text;
        EXPECT_EQ(hint, row.hint) << row.command;
    }
    EXPECT_EQ(title(), u"Add Deposit"_s);
}

// Whether a table holds records is asked of its database at that moment; the desk's own counts,
// here each the opposite of the table's, may be out of date (another desk on a shared server).
TEST_F(PageCommandsTest, ACommandThatFindsNoRecordOfAKindItNeedsCreatesTheFirst) {
    MainWindow& w = window();
    // Connections are reset before the server and the data folder are changed, so that none from
    // before is used with the new settings. The same call at the end of the test keeps connections
    // to this test's folder from outlasting it.
    databaseutils::resetConnections();
    datastore::server = platform::DatabaseBackend::Embedded;
    ASSERT_TRUE(QDir().mkpath(path(u"data"_s)));
    datastore::datalocation = path(u"data"_s) + u'/';
    // The databases are made while the setup state says CreateDatabases. It goes to Ready only
    // once that has succeeded, and the commands are then run in the Ready state.
    init::initialsetup = init::SetupState::CreateDatabases;
    ASSERT_TRUE(databaseutils::initialisedatabasesA());
    init::initialsetup = init::SetupState::Ready;
    // Fills a table with exactly the given number of records, keyed R1, R2 and so on, and makes
    // the desk's count say the contrary: 0 rows give a count of 5, and 3 rows give a count of 0.
    // The count is taken by reference, so the setting itself changes. A command that trusted it
    // would take the wrong branch in every case that needs records.
    const auto holding = [](int& count, const QString& database, const QString& table, const QString& key, int rows) {
        testing::execOn(database, u"delete from "_s + table);
        for (int n = 1; n <= rows; ++n) {
            testing::execOn(database, u"insert into %1 (%2) values (?)"_s.arg(table, key), {u"R%1"_s.arg(n)});
        }
        count = rows == 0 ? 5 : 0;
    };
    struct Case {
        const char* name;
        int items, users, locations;
        int command;
        QString message;  // empty: none
        int page;
        QString title;
    };
    // With neither locations nor items, command 14 asks for a location first; once there is a
    // location, it asks for an item. Commands 4 and 21 make a new record anyway, so an empty table
    // calls for no message. Command 3 keeps its own title "Item Register" over the item page,
    // where 14 and 17 show "Item Details".
    const std::vector<Case> cases = {
        {"item register", 0, 2, 1, 3, u"You don't have any Items to track, I am creating you an item"_s, 4,
         u"Item Register"_s},
        {"user register", 3, 0, 1, 5, u"You don't have any Users to track, I am creating you a user"_s, 5,
         u"User Details"_s},
        {"no locations and no items", 0, 2, 0, 14,
         u"You don't have any Locations to track, I am creating you a location"_s, 7, u"Location Details"_s},
        {"locations but no items", 0, 2, 1, 14, u"You don't have any Items to track, I am creating you an item"_s, 4,
         u"Item Details"_s},
        {"reserving without items", 0, 2, 1, 17, u"You don't have any Items to track, I am creating you an item"_s, 4,
         u"Item Details"_s},
        {"deposits need no users", 3, 0, 0, 19, {}, 1, u"Withdraw Deposit"_s},
        {"a new item on an empty table", 0, 0, 0, 4, {}, 4, u"Item Details"_s},
        {"several new items on an empty table", 0, 0, 0, 21, {}, 4, u"Item Details"_s},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        holding(init::numitems, init::itemsbase, u"items"_s, u"itemfield0"_s, row.items);
        holding(init::numusers, init::userbase, u"users"_s, u"userfield0"_s, row.users);
        holding(init::numlocations, init::locbase, u"locations"_s, u"locfield0"_s, row.locations);
        w.TabPanel1().setValue(MainWindow::HomePage);
        recordPageState(w).newrec = 0;
        responder_.clear();
        calls();
        w.dobuttons(row.command);
        EXPECT_EQ(responder_.messages(), row.message.isEmpty() ? QStringList() : QStringList{row.message});
        EXPECT_EQ(page(), row.page);
        EXPECT_EQ(title(), row.title);
        const QStringList seen = calls();
        // When a first record is created, it takes the place of the command's usual work: the
        // record page is prepared with addnewrecord and the item list is not loaded.
        if (!row.message.isEmpty()) {
            EXPECT_EQ(recordPageState(w).newrec, 1);
            EXPECT_TRUE(seen.contains(u"addnewrecord"_s));
            EXPECT_FALSE(seen.contains(u"getitemlist"_s));
        }
        // An empty table is not looked into.
        EXPECT_TRUE(seen.filter(u"dbgoto"_s).isEmpty());
    }
    databaseutils::resetConnections();
}

// The reports page is opened first, so that a refusal can be told from a command that moved: page
// and title must both still be those of the reports, and the message must be the only one.
TEST_F(PageCommandsTest, ImportIsRefusedOnAReadOnlyDatabase) {
    MainWindow& w = window();
    w.dobuttons(8);
    init::prefsdictionary.setValue(u"readonly"_s, true);
    w.dobuttons(9);
    EXPECT_EQ(responder_.messages(), QStringList{u"This database is read only"_s});
    EXPECT_EQ(page(), MainWindow::ReportsPage);
    EXPECT_EQ(title(), u"Reports"_s);
}

// Two modes are entered, one for field names and one for the default list, because a single
// command has to end both. The caption changed in between must reach the preferences file without
// any separate save.
TEST_F(PageCommandsTest, ACommandLeavesEveryEditModeAfterOfferingTheRecordForSaving) {
    MainWindow& w = window();
    w.dopreferences(u"Set Item Field Names"_s);
    w.dopreferences(u"Set Default User List"_s);
    w.Fieldlabel(4)->setText(u"Shelf Mark"_s);
    bool bannerWhenSaving = false;
    // Notes whether the banner is up at the very moment updateornot is called. Looking after the
    // command would be too late, since the banner is gone by then.
    recorder_->onUpdateornot = [&] { bannerWhenSaving = control("itemlabels").visible(); };
    w.dobuttons(5);
    // The record store is asked while the banner still says not to save.
    EXPECT_TRUE(bannerWhenSaving);
    for (const char* banner : {"itemlabels", "listlabels", "userlabels", "locationlabels"}) {
        EXPECT_FALSE(control(banner).visible()) << banner;
    }
    EXPECT_FALSE(control("Box4", 7).visible());
    EXPECT_TRUE(readFile(u"Preferences/AMPrefs.prf"_s).contains("Shelf Mark"));
}

// goback() swaps between the current page and the one before it, and brings back the title as it
// last stood, not the one the command first gave. A heading changed by hand makes that difference
// visible.
TEST_F(PageCommandsTest, GoingBackReturnsToThePageBeforeAndItsRecord) {
    MainWindow& w = window();
    // From home to the item register and back: home, titled as home.
    w.dobuttons(3);
    w.Toplabel().setText(u"Items (layout heading)"_s);
    w.goback();
    EXPECT_EQ(page(), MainWindow::HomePage);
    EXPECT_EQ(title(), u"Main Menu"_s);
    // Repeated, it alternates between the last two pages.
    w.goback();
    EXPECT_EQ(page(), MainWindow::RecordListPage);
    EXPECT_EQ(title(), u"Items (layout heading)"_s);

    // Towards a record page only with a record of that kind shown by ID.
    w.dobuttons(13);
    // Makes the location page the one to go back to. No location ID is known yet, so goback() must
    // stay on the reports page and make no call at all, not even the offer to save.
    w.dobuttons(8);
    calls();
    w.goback();
    EXPECT_EQ(page(), MainWindow::ReportsPage);
    EXPECT_EQ(title(), u"Reports"_s);
    EXPECT_EQ(calls(), QStringList());

    // With an ID known, the same step succeeds. The record is found again by its ID, L7, and not
    // by its position: the 5 set next must end as 0. Its list of items is then loaded, after the
    // offer to save.
    currentIds_[u"locations"_s] = u"L7"_s;
    recordPageState(w).currentlocation = 5;
    w.goback();
    EXPECT_EQ(page(), MainWindow::LocationPage);
    EXPECT_EQ(title(), u"Location Details"_s);
    EXPECT_EQ(recordPageState(w).currentlocation, 0);
    EXPECT_EQ(calls().filter(QRegularExpression(u"^(?!enable)"_s)),
              (QStringList{u"updateornot"_s, u"dbitemgoto L7 locations 0"_s, u"getlocitems L7"_s}));
}

}  // namespace
}  // namespace ambrel::ui

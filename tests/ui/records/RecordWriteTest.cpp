// New records with generated IDs, adding, saving and cloning the records of the record pages.
#include "ui/records/RecordPageTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/TestDatabases.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/BookingDesk.h"
#include "desk/RecordDesk.h"
#include "platform/Dates.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QFileInfo>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using namespace Qt::StringLiterals;
using ambrel::testing::Backend;
using ambrel::testing::execute;
using ambrel::testing::RecordPageTest;

// The expected stamps are built from these two: the date alone, the time alone, or both joined by
// a bar, as in "16/12/2026|10:00".
const QString kToday = u"16/12/2026"_s;  // the tests' clock
const QString kNow = u"10:00"_s;

class RecordWriteTest : public RecordPageTest {
protected:
    // A fatal failure in the base's SetUp ends only that function, so it is checked here before
    // the window is used. The item page is then selected because desk::addnewrecord() goes by the
    // page that is showing.
    void SetUp() override {
        RecordPageTest::SetUp();
        if (HasFatalFailure()) return;
        window().TabPanel1().setValue(ui::MainWindow::ItemPage);
    }
    // The counter's digits live twice, in nextitembody and in the preferences under
    // "itemserialstart". Both are set so that a test starts with them in agreement. The prefix and
    // the suffix are set in memory only.
    void setCounter(const QString& prefix, const QString& body, const QString& suffix) {
        nextitemprefix = prefix;
        nextitembody = body;
        nextitemsuffix = suffix;
        init::prefsdictionary.setValue(u"itemserialstart"_s, body);
    }
    // Looks only for the preferences file's presence, not at what it holds.
    bool settingsSaved() { return QFileInfo::exists(path(u"Preferences/AMPrefs.prf"_s)); }
};

// The counter is filled with zeros on the left, and one that is too long keeps its last digits:
// "1234567" at width 6 gives "234567". The width has an upper limit, so 25 yields fewer digits
// than asked for. Width 0 leaves no digits at all, and the ID is prefix and suffix alone, "LIB-X".
TEST_P(RecordWriteTest, AGeneratedIdIsThePrefixTheCounterFilledToTheWidthAndTheSuffix) {
    struct Case {
        QString digits, prefix, body, suffix;
        QString id, padded;
    } const cases[] = {
        {u"6"_s, {}, u"7"_s, {}, u"000007"_s, u"000007"_s},
        {u"6"_s, u"LIB"_s, u"42"_s, u"-X"_s, u"LIB000042-X"_s, u"000042"_s},
        {u"6"_s, {}, u"1234567"_s, {}, u"234567"_s, u"234567"_s},
        {u"3"_s, {}, u"1234"_s, {}, u"234"_s, u"234"_s},
        {u"25"_s, {}, u"7"_s, {}, u"0000000000000000000007"_s, u"0000000000000000000007"_s},
        {u"0"_s, u"LIB"_s, u"7"_s, u"-X"_s, u"LIB-X"_s, u""_s},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.id.toStdString());
        init::prefsdictionary.setValue(u"serialdigits"_s, test.digits);
        setCounter(test.prefix, test.body, test.suffix);
        // Asking for the ID does not use it up. The counter is written back padded, in memory and
        // in the preferences, but keeps its number: "42" becomes "000042", not "000043". Advancing
        // is a separate step, serialinc().
        EXPECT_EQ(nextgeneratedid(RecordKind::Item).valueOr(QString()), test.id);
        EXPECT_EQ(nextitembody, test.padded);
        EXPECT_EQ(init::prefsdictionary.text(u"itemserialstart"_s), test.padded);
    }
}

// The counter wraps within its width, so "999999" is followed by "000000". An empty counter counts
// as zero and goes to "000001". A width of 30 meets the same upper limit as the 25 in the test of
// generated IDs.
TEST_P(RecordWriteTest, CountersAdvanceByOneWithinTheirWidth) {
    struct Case {
        QString digits, body, next;
    } const cases[] = {
        {u"6"_s, u"000009"_s, u"000010"_s},
        {u"6"_s, u"999999"_s, u"000000"_s},
        {u"30"_s, u"5"_s, u"0000000000000000000006"_s},
        {u"6"_s, u""_s, u"000001"_s},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.body.toStdString());
        init::prefsdictionary.setValue(u"serialdigits"_s, test.digits);
        nextuserbody = test.body;
        serialinc(u"user");
        EXPECT_EQ(nextuserbody, test.next);
        EXPECT_EQ(init::prefsdictionary.text(u"userserialstart"_s), test.next);
    }
    // The counter gets a known value first, so that a wrong advance would show as "000004".
    nextlocbody = u"000003"_s;
    serialinc(u"location");  // not a counter's word
    EXPECT_EQ(nextlocbody, u"000003");
}

// Making a new record only fills the page. The row is inserted later by desk::dbaddrecord(), which
// is also where the counter moves on.
TEST_P(RecordWriteTest, ANewItemGetsTheNextFreeIdAndTheNewItemDefaults) {
    insert(u"items"_s, u"000007"_s);
    insert(u"items"_s, u"000008"_s);
    setCounter({}, u"7"_s, {});
    // Leftovers of a record shown before: a status, a holder and a picture. The new record has to
    // replace or clear them, or they would be stored with it.
    type("Itemfield", 7, u"OUT"_s);
    type("Itemfield", 12, u"U1"_s);
    CurrentPicture.load(QImage(4, 4, QImage::Format_RGB32));

    desk::addnewrecord();

    // IDs that the table holds already are passed over, never offered again.
    EXPECT_EQ(text("Itemfield", 0), u"000009");
    // The counter stops at the ID on offer, not one past it. 000007 and 000008 are taken, so it
    // moves to 000009 and waits there until that ID is really added.
    EXPECT_EQ(nextitembody, u"000009");
    EXPECT_EQ(text("Itemfield", 7), u"NEW");
    EXPECT_EQ(text("Itemfield", 12), u"");
    EXPECT_EQ(text("Itemfield", 29), u"1");
    EXPECT_EQ(text("Itemfield", 15), u"0");
    EXPECT_EQ(text("Itemfield", 13), kToday);
    EXPECT_EQ(text("Itemfield", 14), kNow);
    EXPECT_EQ(text("ScreenText", 26), u"Created: "_s + kToday);
    EXPECT_TRUE(CurrentPicture.isNull());
    EXPECT_EQ(window().TabPanel1().value(), int(ui::MainWindow::ItemPage));
    EXPECT_TRUE(responder_.messages().isEmpty());
    EXPECT_EQ(ids(u"items"_s), (QStringList{u"000007"_s, u"000008"_s}));  // nothing inserted yet

    // On a page that is no record page nothing happens.
    window().TabPanel1().setValue(ui::MainWindow::HomePage);
    // The counter is compared again because a second new item would be the likeliest trace of a
    // call that should have done nothing.
    desk::addnewrecord();
    EXPECT_EQ(nextitembody, u"000009");
}

// After an import of numbered items the next new item gets the first number the table does not
// hold, however long the run of taken ones; the database says where the run ends.
TEST_P(RecordWriteTest, ANewItemAfterARunOfTakenNumbersGetsTheFirstFreeOne) {
    struct Case {
        const char* name;
        int taken;           // 000001 to this one
        QStringList others;  // IDs added to them
        QString missing;     // one of them deleted
        QString counter;
        QString id;
    } const cases[] = {
        {"1,500 imported", 1500, {}, {}, u"000001"_s, u"001501"_s},
        {"a gap in the run", 1500, {}, u"000777"_s, u"000001"_s, u"000777"_s},
        {"IDs of other lengths among them",
         1500,
         {u"0007770"_s, u"00077"_s, u"LIB000777"_s},
         u"000777"_s,
         u"000001"_s,
         u"000777"_s},
        {"taken to the last number, free before the counter",
         0,
         {u"999998"_s, u"999999"_s, u"000000"_s},
         {},
         u"999998"_s,
         u"000001"_s},
        // Last: a delete of its 100,000 rows notes each for the search index, and the one below is
        // enough.
        {"100,000 imported", 100000, {}, {}, u"000001"_s, u"100001"_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        execute(init::itemsbase, u"delete from items"_s);
        if (test.taken > 0) ambrel::testing::numberedItems(1, test.taken);
        for (const QString& id : test.others) insert(u"items"_s, id);
        if (!test.missing.isEmpty())
            execute(init::itemsbase, u"delete from items where itemfield0 = ?"_s, {test.missing});
        setCounter({}, test.counter, {});
        responder_.clear();
        // Selected again for each case, since a refused new item leaves the item page for the main
        // screen.
        window().TabPanel1().setValue(ui::MainWindow::ItemPage);
        desk::addnewrecord();
        EXPECT_EQ(text("Itemfield", 0), test.id);
        EXPECT_EQ(nextitembody, test.id);
        EXPECT_EQ(window().TabPanel1().value(), int(ui::MainWindow::ItemPage));
        EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'\n').toStdString();
    }

    // Every number of the width taken: no new item, and the message says why, not "update".
    init::prefsdictionary.setValue(u"serialdigits"_s, u"1"_s);
    execute(init::itemsbase, u"delete from items"_s);
    for (int n = 0; n <= 9; ++n) insert(u"items"_s, QString::number(n));
    // With one digit there are ten numbers, all held. The search from 4 has to pass 9, go on from
    // 0 and stop when it is back at 4 instead of circling for ever. The message names 4, the
    // number it began with.
    setCounter(u""_s, u"4"_s, {});
    desk::addnewrecord();
    EXPECT_EQ(responder_.messages(),
              QStringList{u"No new item was made: its next number, 4, is held by another item already. Please "
                          u"check serial number settings."_s});
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
}

// A million numbered items: the first free number is found by counting, not by trying each.
TEST_P(RecordWriteTest, ANewItemAfterAMillionNumberedItems) {
    // Six digits give 1,000,000 numbers, and 000000 to 999998 are taken, so 999999 is the only one
    // free and lies at the far end from the counter.
    ambrel::testing::numberedItems(0, 999998);
    setCounter({}, u"000001"_s, {});
    std::size_t statements = 0;
    // Every statement sent is counted. Trying the IDs one after another would need close to a
    // million, so the bound of 100 tells the two ways apart with room to spare.
    databaseutils::setStatementTrace([&statements](const QString&) { ++statements; });
    desk::addnewrecord();
    // The hook holds a reference to a local variable, so it has to be taken off before the test
    // returns.
    databaseutils::setStatementTrace({});
    EXPECT_EQ(text("Itemfield", 0), u"999999");
    EXPECT_LT(statements, 100u);
}

// With newrec set, desk::addnewrecord() does not wait for the operator: it fills the page and
// inserts the row in the same call.
TEST_P(RecordWriteTest, MultiItemEntryAddsEachNewItemAtOnceAtItsChosenLocation) {
    setCounter(u"M"_s, u"1"_s, {});
    struct Case {
        QString gloc;
        QString id, location;
    } const cases[] = {
        {u"mode"_s, u"M000001"_s, u""_s},  // no location chosen yet: "mode" is never stored
        {u"L7"_s, u"M000002"_s, u"L7"_s},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.id.toStdString());
        ui::recordPageState(window()).gloc = test.gloc;
        // The call resets newrec to 0, so it must be set anew for each item.
        ui::recordPageState(window()).newrec = 1;
        desk::addnewrecord();
        EXPECT_EQ(ui::recordPageState(window()).newrec, 0);
        EXPECT_EQ(stored(u"items"_s, test.id, 35), test.location);
        EXPECT_EQ(stored(u"items"_s, test.id, 7), u"NEW");
    }
    // Both IDs were generated and used, so the counter moved from 1 to 3 and the item count rose
    // by two.
    EXPECT_EQ(nextitembody, u"000003");
    EXPECT_EQ(init::numitems, 2);
}

// Some fields are decided by the add and not by the page: the status becomes NEW although IN was
// typed, and the text typed into field 28 gives way to the stamp. Empty units are stored as "1".
// The marker "M" is set only above one unit, so 1.5 gets it while 0 and 1 do not.
TEST_P(RecordWriteTest, AnAddedItemTakesThePageWithItsStatusStampsAndUnits) {
    setCounter({}, u"000001"_s, {});
    struct Case {
        QString id, units, storedUnits, marker;
    } const cases[] = {
        {u"Q'1"_s, u""_s, u"1"_s, u""_s},  // apostrophes stay, in the key as in the other fields
        {u"U1"_s, u"1"_s, u"1"_s, u""_s},  {u"U0"_s, u"0"_s, u"0"_s, u""_s},
        {u"U3"_s, u"3"_s, u"3"_s, u"M"_s}, {u"U15"_s, u"1.5"_s, u"1.5"_s, u"M"_s},
    };
    int count = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.id.toStdString());
        type("Itemfield", 0, test.id);
        type("Itemfield", 1, u"O'Brien's saw"_s);
        type("Itemfield", 7, u"IN"_s);
        type("Itemfield", 28, u"not a stamp"_s);
        type("Itemfield", 29, test.units);
        desk::dbaddrecord(u"items");
        // The rows are added through the desk, so init::numitems follows them. Rows put in with
        // insert() are not counted.
        EXPECT_EQ(init::numitems, ++count);
        EXPECT_EQ(currentitemdbindex, test.id);
        EXPECT_EQ(stored(u"items"_s, test.id, 1), u"O'Brien's saw");
        EXPECT_EQ(stored(u"items"_s, test.id, 7), u"NEW");
        EXPECT_EQ(stored(u"items"_s, test.id, 13), kToday);
        EXPECT_EQ(stored(u"items"_s, test.id, 14), kNow);
        EXPECT_EQ(stored(u"items"_s, test.id, 28), kToday + u'|' + kNow);
        EXPECT_EQ(stored(u"items"_s, test.id, 29), test.storedUnits);
        EXPECT_EQ(stored(u"items"_s, test.id, 30), test.marker);
    }
    EXPECT_EQ(nextitembody, u"000001");  // no generated ID was used
    // The picture store is called once for each of the five items added.
    EXPECT_EQ(pictures_.log.size(), 5);
    EXPECT_TRUE(settingsSaved());
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
}

// The counter moves on only because the ID stored is the one it generated. Compare the items added
// under typed IDs, which leave their counter where it was.
TEST_P(RecordWriteTest, UsersAndLocationsAreAddedWithTheirStampsAndTheGeneratedIdAdvancesItsCounter) {
    nextuserbody = u"000005"_s;
    window().TabPanel1().setValue(ui::MainWindow::UserPage);
    desk::addnewrecord();
    ASSERT_EQ(text("Userfield", 0), u"000005");
    type("Userfield", 2, u"Ann"_s);
    type("Userfield", 10, u"hidden"_s);
    desk::dbaddrecord(u"users");
    // Reading the clock after the add still gives the stored value, because the tests' clock
    // stands still.
    const QString seconds = platform::secondsText(platform::now());
    EXPECT_EQ(stored(u"users"_s, u"000005"_s, 2), u"Ann");
    EXPECT_EQ(stored(u"users"_s, u"000005"_s, 10), kToday + u'|' + kNow);
    EXPECT_EQ(stored(u"users"_s, u"000005"_s, 21), kToday);
    EXPECT_EQ(stored(u"users"_s, u"000005"_s, 22), kNow);
    EXPECT_EQ(stored(u"users"_s, u"000005"_s, 23), seconds);
    EXPECT_EQ(nextuserbody, u"000006");
    EXPECT_EQ(init::prefsdictionary.text(u"userserialstart"_s), u"000006");

    // The location's fields share the Userfield controls, starting at index 75. Control 75 is
    // column 0, the ID, and control 92 is column 92 - 75 = 17.
    type("Userfield", 75, u"L1"_s);
    type("Userfield", 92, u"Top shelf"_s);
    desk::dbaddrecord(u"locations");
    EXPECT_EQ(stored(u"locations"_s, u"L1"_s, 17), u"Top shelf");
    EXPECT_EQ(stored(u"locations"_s, u"L1"_s, 18), kToday + u'|' + kNow);
    EXPECT_EQ(stored(u"locations"_s, u"L1"_s, 23), seconds);
    EXPECT_EQ(init::numlocations, 1);
}

// A taken ID is refused with a message and a blank one silently. In both cases the program returns
// to the main screen, the count stays as it was and the preferences file is there.
TEST_P(RecordWriteTest, AnAddOfAnIdThatIsTakenOrBlankIsRefusedAndOverwritesNothing) {
    insert(u"items"_s, u"A1"_s, {{1, u"Original"_s}});
    // Set by hand, as insert() writes the row past the program's own count.
    init::numitems = 1;
    const QString taken =
        u"Duplicated number for item. Could not update record.  Please check serial number settings."_s;
    struct Case {
        QString id;
        QStringList messages;
    } const cases[] = {{u"A1"_s, {taken}}, {u"   "_s, {}}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.id.toStdString());
        responder_.clear();
        window().TabPanel1().setValue(ui::MainWindow::ItemPage);
        type("Itemfield", 0, test.id);
        type("Itemfield", 1, u"Replacement"_s);
        desk::dbaddrecord(u"items");
        EXPECT_EQ(responder_.messages(), test.messages);
        EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
        EXPECT_EQ(init::numitems, 1);
        EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), u"Original");
        EXPECT_TRUE(settingsSaved());
    }
}

// The existence check finds the ID free, so only the table's key can stop the insert. The failed
// add must leave no trace: no count, no picture, and the counter still at 000004, although the
// page's ID was the generated one.
TEST_P(RecordWriteTest, AnInsertRefusedForATakenKeyOverwritesNothingAndUsesNoGeneratedId) {
    setCounter({}, u"000004"_s, {});
    type("Itemfield", 0, u"000004"_s);
    type("Itemfield", 1, u"Mine"_s);
    // Another program adds the same ID between the existence check and the insert.
    bool inside = false;
    databaseutils::setStatementTrace([&](const QString& statement) {
        // The hook's own insert is traced too and begins with the same words. Without the flag the
        // hook would call itself without end.
        if (inside || !statement.startsWith(u"insert into items")) return;
        inside = true;
        insert(u"items"_s, u"000004"_s, {{1, u"Theirs"_s}});
        inside = false;
    });
    desk::dbaddrecord(u"items");
    databaseutils::setStatementTrace({});

    ASSERT_EQ(responder_.messages().size(), 1);
    // Only the beginning is compared; what follows the line break is left open.
    EXPECT_TRUE(responder_.messages().first().startsWith(
        u"Duplicated ID number. Could not add record. Please check serial number settings.\n"))
        << responder_.messages().first().toStdString();
    EXPECT_EQ(stored(u"items"_s, u"000004"_s, 1), u"Theirs");
    EXPECT_EQ(init::numitems, 0);
    EXPECT_EQ(nextitembody, u"000004");
    EXPECT_TRUE(pictures_.log.isEmpty());
}

// A save keeps the creation stamp (column 28 of an item, column 10 of a user) and renews the date
// of the last change (column 13, column 21). An item's text in column 8 moves to column 36 and
// leaves column 8 empty.
TEST_P(RecordWriteTest, ASaveWritesThePageOverItsRowButNeverTheMoneyBoxBalance) {
    insert(u"items"_s, u"A'1"_s,
           {{1, u"Saw"_s}, {8, u"Old notes"_s}, {28, u"01/01/2025|08:00"_s}, {29, u"5"_s}, {30, u"M"_s}});
    insert(u"users"_s, u"U1"_s, {{2, u"Ann"_s}, {10, u"02/02/2025|09:00"_s}, {24, u"12.50"_s}});
    desk::dbitemgoto(u"A'1"_s, u"items", 0);
    type("Itemfield", 1, u"Ann's saw"_s);
    type("Itemfield", 29, u"1"_s);
    desk::dbupdate(u"items");
    EXPECT_EQ(stored(u"items"_s, u"A'1"_s, 1), u"Ann's saw");
    EXPECT_EQ(stored(u"items"_s, u"A'1"_s, 8), u"");
    EXPECT_EQ(stored(u"items"_s, u"A'1"_s, 36), u"Old notes");
    EXPECT_EQ(stored(u"items"_s, u"A'1"_s, 13), kToday);
    EXPECT_EQ(stored(u"items"_s, u"A'1"_s, 28), u"01/01/2025|08:00");
    EXPECT_EQ(stored(u"items"_s, u"A'1"_s, 29), u"1");
    EXPECT_EQ(stored(u"items"_s, u"A'1"_s, 30), u"M");  // units at or below 1 leave the marker

    desk::dbitemgoto(u"U1"_s, u"users", 0);
    type("Userfield", 3, u"Smith"_s);
    // The balance on the page may be out of date, so the save leaves column 24 alone. Writing the
    // page's 0.00 would wipe out the 12.50 in the row.
    type("Userfield", 24, u"0.00"_s);  // a page opened before a deposit elsewhere
    desk::dbupdate(u"users");
    EXPECT_EQ(stored(u"users"_s, u"U1"_s, 3), u"Smith");
    EXPECT_EQ(stored(u"users"_s, u"U1"_s, 10), u"02/02/2025|09:00");
    EXPECT_EQ(stored(u"users"_s, u"U1"_s, 24), u"12.50");
    EXPECT_EQ(stored(u"users"_s, u"U1"_s, 21), kToday);
    // A save over an existing row is no add, so the count of users does not move.
    EXPECT_EQ(init::numusers, 0);
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
    EXPECT_TRUE(responder_.questions().isEmpty());
}

// A record shown and saved without a change is stored as it was: a word's "Â" is no stray byte.
TEST_P(RecordWriteTest, ARecordShownAndSavedUnchangedIsStoredUnchanged) {
    // Removing "Â" as a stray byte would turn "CÂBLE" into "CBLE" and "Âge" into "ge", and the
    // next save would make the loss permanent.
    insert(u"items"_s, u"A1"_s, {{1, u"CÂBLE RJ45"_s}, {2, u"Âge"_s}});
    insert(u"users"_s, u"U1"_s, {{2, u"João"_s}, {3, u"Câmara"_s}});
    desk::dbitemgoto(u"A1"_s, u"items", 0);
    desk::dbupdate(u"items");
    EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), u"CÂBLE RJ45");
    EXPECT_EQ(stored(u"items"_s, u"A1"_s, 2), u"Âge");
    desk::dbitemgoto(u"U1"_s, u"users", 0);
    desk::dbupdate(u"users");
    EXPECT_EQ(stored(u"users"_s, u"U1"_s, 2), u"João");
    EXPECT_EQ(stored(u"users"_s, u"U1"_s, 3), u"Câmara");
}

// Another client (a booking at another desk, the web, a script, an edit at another desk) changes the
// item while its page is open here: the save writes only the fields typed here, and asks before it
// writes one that the other client changed too. Yes writes the page's text; No keeps theirs and
// shows it on the page.
TEST_P(RecordWriteTest, ASaveWritesOnlyWhatWasTypedAndAsksBeforeOverwritingAnotherClientsChange) {
    // The question sets the value the page loaded against the one in the row now, so the typed
    // "LOST" and "4" do not appear in it. Due date and holder changed as well but are not
    // mentioned, as nobody typed into them here.
    const QString asked =
        u"This record was changed elsewhere while it was open here: \"IN\" is now \"OUT\"; \"1\" is "
        "now \"0\". Are you sure you wish to overwrite it with your changes"_s;
    struct Row {
        const char* name;
        QMap<int, QString> typed;
        std::optional<platform::Answer> answer;
        // In the order of columns 1, 7, 9, 12, 29 and 30, as they are read back below.
        QList<std::optional<QString>> stored;  // description, status, due back, holder, stock, marker
        // With only the name typed the page goes on showing the loaded IN although the row says
        // OUT. Only a No brings the other client's value onto the page.
        QString statusShown;
    };
    const Row table[] = {
        {"only the name typed",
         {{1, u"Big saw"_s}},
         std::nullopt,
         {u"Big saw"_s, u"OUT"_s, u"01/01/2030"_s, u"U1"_s, u"0"_s, u""_s},
         u"IN"_s},
        {"the status and stock typed as well, written over",
         {{1, u"Big saw"_s}, {7, u"LOST"_s}, {29, u"4"_s}},
         platform::Answer::Yes,
         {u"Big saw"_s, u"LOST"_s, u"01/01/2030"_s, u"U1"_s, u"4"_s, u"M"_s},
         u"LOST"_s},
        {"the status and stock typed as well, kept as booked",
         {{1, u"Big saw"_s}, {7, u"LOST"_s}, {29, u"4"_s}},
         platform::Answer::No,
         {u"Big saw"_s, u"OUT"_s, u"01/01/2030"_s, u"U1"_s, u"0"_s, u""_s},
         u"OUT"_s},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        execute(init::itemsbase, u"delete from items"_s);
        insert(u"items"_s, u"A1"_s, {{1, u"Saw"_s}, {7, u"IN"_s}, {29, u"1"_s}, {30, u""_s}});
        desk::dbitemgoto(u"A1"_s, u"items", 0);
        // Written straight to the database after the page was loaded, so the page's copy knows
        // nothing of it.
        execute(
            init::itemsbase,
            u"update items set itemfield7 = 'OUT', itemfield9 = '01/01/2030', itemfield12 = 'U1', itemfield29 = '0' "
            "where itemfield0 = 'A1'"_s);
        for (auto [field, text] : row.typed.asKeyValueRange()) type("Itemfield", field, text);
        if (row.answer) responder_.answer(*row.answer);
        EXPECT_EQ(desk::dbupdate(u"items"), desk::PageWrite::Written);
        EXPECT_EQ(responder_.questions(), row.answer ? QStringList{asked} : QStringList());
        QList<std::optional<QString>> stored;
        // The local list hides the fixture's method of the same name, hence the explicit this.
        for (int column : {1, 7, 9, 12, 29, 30}) stored.append(this->stored(u"items"_s, u"A1"_s, column));
        EXPECT_EQ(stored, row.stored);
        EXPECT_EQ(text("Itemfield", 7), row.statusShown);
    }
    // Saved again unchanged, the page writes nothing at all.
    execute(init::itemsbase, u"update items set itemfield7 = 'IN', itemfield13 = '' where itemfield0 = 'A1'"_s);
    desk::dbupdate(u"items");
    EXPECT_EQ(stored(u"items"_s, u"A1"_s, 7), u"IN");
    EXPECT_EQ(stored(u"items"_s, u"A1"_s, 13), u"");
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
}

// Where the back end compares IDs without letter case (MySQL), an ID typed in other letters names
// the record the page loaded: the save writes what was typed and keeps another client's change.
TEST_P(RecordWriteTest, AnIdTypedInOtherLettersKeepsThePagesCopyOfItsRecord) {
    // The other back end treats "a1" and "A1" as two records, so there the save would be one under
    // an unknown ID.
    if (GetParam() != Backend::MySql) GTEST_SKIP() << "IDs in other letters name other records here";
    insert(u"items"_s, u"A1"_s, {{1, u"Saw"_s}, {7, u"IN"_s}});
    desk::dbitemgoto(u"A1"_s, u"items", 0);
    execute(init::itemsbase, u"update items set itemfield7 = 'OUT' where itemfield0 = 'A1'"_s);
    type("Itemfield", 0, u"a1"_s);
    type("Itemfield", 1, u"Big saw"_s);
    EXPECT_EQ(desk::dbupdate(u"items"), desk::PageWrite::Written);
    EXPECT_TRUE(responder_.questions().isEmpty()) << responder_.questions().join(u"; ").toStdString();
    // There is still one row, and its key now has the letters as typed.
    EXPECT_EQ(ids(u"items"_s), QStringList{u"a1"_s});
    EXPECT_EQ(stored(u"items"_s, u"a1"_s, 1), u"Big saw");
    EXPECT_EQ(stored(u"items"_s, u"a1"_s, 7), u"OUT");
}

// The program's own move of the item on the page (the location picker, "Set An Item's Location")
// reaches the page and what the page loaded: the operator's later edit of the location is no clash
// with another client's, and an edit of another field writes no older location.
TEST_P(RecordWriteTest, AMoveOfTheItemOnThePageIsNoChangeElsewhere) {
    insert(u"locations"_s, u"L1"_s, {{1, u"Shop"_s}});
    insert(u"locations"_s, u"L2"_s, {{1, u"Shed"_s}});
    struct Row {
        const char* name;
        QMap<int, QString> typed;
        QString location;  // stored afterwards
    } const table[] = {
        {"another field typed", {{1, u"Big saw"_s}}, u"L2"_s},
        {"the location typed", {{35, u"L1"_s}}, u"L1"_s},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        execute(init::itemsbase, u"delete from items"_s);
        insert(u"items"_s, u"A1"_s, {{1, u"Saw"_s}, {35, u"L1"_s}});
        desk::dbitemgoto(u"A1"_s, u"items", 0);
        // For a change of location the control named "userid" holds the ID of the location and
        // "itemid" that of the item.
        type("userid", platform::kNoIndex, u"L2"_s);
        type("itemid", platform::kNoIndex, u"A1"_s);
        ASSERT_TRUE(desk::dbchangelocation());
        EXPECT_EQ(text("Itemfield", 35), u"L2");
        for (auto [field, text] : row.typed.asKeyValueRange()) type("Itemfield", field, text);
        EXPECT_EQ(desk::dbupdate(u"items"), desk::PageWrite::Written);
        EXPECT_EQ(stored(u"items"_s, u"A1"_s, 35), row.location);
        EXPECT_TRUE(responder_.questions().isEmpty()) << responder_.questions().join(u"; ").toStdString();
    }
}

// Another client deletes the record between the existence check and the save: the save says so and
// adds nothing. A save that leaves the row as it was (which MySQL counts as no row changed: the
// stamps of the same minute, a field typed back as it was) is a save all the same.
TEST_P(RecordWriteTest, ASaveWhoseRowWasDeletedMeanwhileIsNotReportedAsWritten) {
    struct Case {
        const char* name;
        QString typed;  // into the make, stored as "Acme " and shown trimmed
        bool deletedMeanwhile;
        bool saved;
        QStringList ids;
    } const cases[] = {
        {"the stored text typed back", u"Acme "_s, false, true, {u"A1"_s}},
        {"deleted by another client", u"Bosch"_s, true, false, {}},
    };
    insert(u"items"_s, u"A1"_s, {{1, u"Saw"_s}, {2, u"Acme "_s}});
    desk::dbitemgoto(u"A1"_s, u"items", 0);
    // A first save brings the row's stamps to the current minute. The clock stands still, so the
    // next save has nothing new to stamp and really leaves the row as it was.
    type("Itemfield", 1, u"Big saw"_s);
    ASSERT_EQ(desk::dbupdate(u"items"), desk::PageWrite::Written);
    // The order matters: the second case deletes the row that the first one still needs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder_.clear();
        type("Itemfield", 2, c.typed);
        bool inside = false;
        databaseutils::setStatementTrace([&](const QString& statement) {
            // Before the save's own read of the row, which holds it until the save ends.
            if (!c.deletedMeanwhile || inside || !statement.startsWith(u"select * from items")) return;
            // The flag is not reset, so the row is deleted once, at the first read that the save
            // makes.
            inside = true;
            execute(init::itemsbase, u"delete from items where itemfield0 = 'A1'"_s);
        });
        desk::dbupdate(u"items");
        databaseutils::setStatementTrace({});
        EXPECT_EQ(ids(u"items"_s), c.ids);
        if (c.saved) {
            EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
            EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), u"Big saw");
        } else {
            EXPECT_EQ(responder_.messages(),
                      QStringList{u"This record no longer exists: it was deleted elsewhere. The changes were not "
                                  "saved; save again to add it as a new record."_s});
        }
    }
}

// The cases build on each other: the Yes to a new record adds A3, which is why A3 is in the list
// of the last case. A No to overwriting leaves the edits pending, whereas a No to adding a new
// record counts as settled, and the save reports Written although no row was added.
TEST_P(RecordWriteTest, ASaveUnderTheIdOfAnotherRecordOrOfNoneAsksFirst) {
    insert(u"items"_s, u"A1"_s, {{1, u"First"_s}});
    insert(u"items"_s, u"A2"_s, {{1, u"Second"_s}});
    const QString overwrite = u"Another record has the ID A2. Are you sure you wish to overwrite it with this one"_s;
    const QString addNew = u"Are you sure you wish to add a new record"_s;
    struct Case {
        const char* name;
        QString id;
        bool yes;
        QString question;
        QStringList ids;
        QString second;
        bool settled;  // the page's edits are no longer pending
    } const cases[] = {
        {"another record's ID, No", u"A2"_s, false, overwrite, {u"A1"_s, u"A2"_s}, u"Second"_s, false},
        {"an ID of no record, No", u"A3"_s, false, addNew, {u"A1"_s, u"A2"_s}, u"Second"_s, true},
        {"an ID of no record, Yes", u"A3"_s, true, addNew, {u"A1"_s, u"A2"_s, u"A3"_s}, u"Second"_s, true},
        {"another record's ID, Yes", u"A2"_s, true, overwrite, {u"A1"_s, u"A2"_s, u"A3"_s}, u"Edited"_s, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        responder_.clear();
        // Each case starts from A1 as stored, which drops the edits the case before left on the
        // page.
        desk::dbitemgoto(u"A1"_s, u"items", 0);
        type("Itemfield", 0, test.id);
        type("Itemfield", 1, u"Edited"_s);
        responder_.answer(test.yes ? platform::Answer::Yes : platform::Answer::No);
        EXPECT_EQ(desk::dbupdate(u"items") == desk::PageWrite::Written, test.settled);
        EXPECT_EQ(responder_.questions(), QStringList{test.question});
        EXPECT_TRUE(responder_.messages().isEmpty());
        EXPECT_EQ(ids(u"items"_s), test.ids);
        // The save goes to the ID on the page, so the record the page was loaded from keeps its
        // text even when the answer is Yes.
        EXPECT_EQ(stored(u"items"_s, u"A1"_s, 1), u"First");
        EXPECT_EQ(stored(u"items"_s, u"A2"_s, 1), test.second);
    }
    EXPECT_EQ(currentitemdbindex, u"A2");
}

TEST_P(RecordWriteTest, ASaveStoresOrRemovesThePictureOnlyWhenThePageChangedIt) {
    insert(u"items"_s, u"P1"_s);
    // These bytes are no JPEG, so the page shows no picture although one is stored. An empty
    // picture on the page therefore cannot by itself mean that the stored one should be removed.
    storePicture(RecordKind::Item, u"P1"_s, QByteArray(200, 'x'));  // stored, but no picture to read
    desk::dbitemgoto(u"P1"_s, u"items", 0);
    ASSERT_TRUE(CurrentPicture.isNull());
    desk::dbupdate(u"items");
    EXPECT_TRUE(pictures_.log.isEmpty());

    // Setting a picture stores it and clearing it removes it. The last save finds no further
    // change, so these three saves leave two entries in the log. The leading 0 is the number of
    // the item kind.
    CurrentPicture = QImage(8, 8, QImage::Format_RGB32);
    desk::dbupdate(u"items");
    CurrentPicture = QImage();
    desk::dbupdate(u"items");
    desk::dbupdate(u"items");
    EXPECT_EQ(pictures_.log, (QStringList{u"0 P1 stored"_s, u"0 P1 removed"_s}));
}

// The clone copies what describes the item and resets what belongs to the single piece: status,
// due date, holder and location, with field 15 back to 0 and the units to 1. Column 10 is copied
// as it is.
TEST_P(RecordWriteTest, ACloneSavesTheItemFirstAndIsAddedUnderTheNextIdInStockAndFree) {
    insert(u"items"_s, u"A1"_s,
           {{1, u"Drill"_s},
            {7, u"OUT"_s},
            {9, u"20/12/2026"_s},
            {10, u"01/12/2026"_s},
            {12, u"U1"_s},
            {15, u"4"_s},
            {29, u"7"_s},
            {35, u"L1"_s}});
    storePicture(RecordKind::Item, u"A1"_s, ambrel::testing::jpegBytes());
    desk::dbitemgoto(u"A1"_s, u"items", 0);
    type("Itemfield", 2, u"Makita"_s);  // an edit not saved yet
    // Marks the page as having unsaved edits. The clone saves them to A1 first, so "Makita" has to
    // appear in both rows.
    ui::recordPageState(window()).update = 1;
    setCounter(u"EQ-"_s, u"41"_s, {});

    desk::cloneitemonscreen();

    EXPECT_EQ(text("Itemfield", 0), u"EQ-000041");
    EXPECT_EQ(stored(u"items"_s, u"A1"_s, 2), u"Makita");
    // The original stays booked out: only the copy is set to NEW.
    EXPECT_EQ(stored(u"items"_s, u"A1"_s, 7), u"OUT");
    struct Column {
        int number;
        QString value;
    } const expected[] = {{1, u"Drill"_s}, {2, u"Makita"_s}, {7, u"NEW"_s}, {9, u""_s},  {10, u"01/12/2026"_s},
                          {12, u""_s},     {15, u"0"_s},     {29, u"1"_s},  {35, u""_s}, {28, kToday + u'|' + kNow}};
    for (const Column& column : expected) {
        EXPECT_EQ(stored(u"items"_s, u"EQ-000041"_s, column.number), column.value) << column.number;
    }
    EXPECT_EQ(text("ScreenText", 26), u"Created: "_s + kToday);
    // The clone used the generated ID, so the counter goes from 41 to 42, in memory and in the
    // preferences.
    EXPECT_EQ(nextitembody, u"000042");
    EXPECT_EQ(init::prefsdictionary.text(u"itemserialstart"_s), u"000042");
    // Only the copy's picture is written. Saving A1 first stores none, as its picture had not
    // changed.
    EXPECT_EQ(pictures_.log, QStringList{u"0 EQ-000041 stored"_s});
    // The save before cloning runs through the record pages' own updateornot(), and exactly once.
    EXPECT_EQ(log_.calls.count(u"updateornot"_s), 1);
}

// Every test above runs once per back end, and the test's name carries the back end's name.
INSTANTIATE_TEST_SUITE_P(Backends, RecordWriteTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace

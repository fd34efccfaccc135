// The record import on every back end, from fixture files, checked record by record: every column
// that a record ends up holding is listed, so a value in a wrong column shows.
#include "ImportTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/TestDatabases.h"

#include <QFile>

namespace ambrel::testing {
namespace {

using namespace Qt::StringLiterals;
using importstuff::ImportRequest;
using importstuff::SkippedRecord;
using Columns = QMap<int, QString>;

// Gives these tests a suite of their own, so that the instantiation at the end runs them once per
// back end and leaves other tests built on ImportTest alone.
class RecordImport : public ImportTest {};

// The date and time expected in columns 13 and 14 of an item the import has stamped; both must
// agree with the test clock, which setNow moves.
QString today() { return u"16/12/2026"_s; }
QString now() { return u"10:00"_s; }

TEST_P(RecordImport, ItemsThroughEveryColumnOfTheMap) {
    const auto report = import(
        {.table = u"items"_s, .path = fixture(u"items-every-column.csv"_s), .skipFirstLine = true}, identityMap(25));
    EXPECT_EQ(report.inserted, 4);
    EXPECT_EQ(report.updated, 1);  // the later record of A100
    // Record 1 takes two lines; the line of column names is no record.
    EXPECT_EQ(report.skipped, (QList<SkippedRecord>{{3, u"empty ID"_s, 5}}));
    EXPECT_FALSE(report.stopped.has_value());
    EXPECT_EQ(report.records, 6);
    // The running count of items grows by the new records alone; the second record of A100 changes
    // an item already counted.
    EXPECT_EQ(init::numitems, 4);

    EXPECT_EQ(ids(u"items"_s), (QStringList{u"A100"_s, u"A101"_s, u"A103"_s, u"A104"_s}));
    // A holder makes the status "OUT"; an empty one leaves the file's status.
    EXPECT_EQ(stored(u"items"_s, u"A100"_s), (Columns{{0, u"A100"_s},
                                                      {1, u"Monitor 27"_s},
                                                      {2, u"Acme"_s},
                                                      {3, u"M24"_s},
                                                      {4, u"Black"_s},
                                                      {5, u"SN1"_s},
                                                      {6, u"01/02/2020"_s},
                                                      {7, u"IN"_s},
                                                      {13, today()},
                                                      {14, now()},
                                                      {16, u"IT"_s},
                                                      {19, u"c1"_s},
                                                      {20, u"c2"_s},
                                                      {21, u"c3"_s},
                                                      {22, u"c4"_s},
                                                      {23, u"c5"_s},
                                                      {24, u"c6"_s},
                                                      {25, u"c7"_s},
                                                      {29, u"3"_s},
                                                      {31, u"199.99"_s},
                                                      {32, u"120.00"_s},
                                                      {35, u"LOC1"_s},
                                                      {36, u"Line one\r\nline two"_s}}));
    // This item shows the holder rule: U1 in column 12 goes with "OUT" in column 7. The inch mark
    // and the apostrophe must come through both the file's quoting and the database statement
    // unharmed.
    EXPECT_EQ(stored(u"items"_s, u"A101"_s), (Columns{{0, u"A101"_s},
                                                      {1, u"Monitor 24\""_s},
                                                      {2, u"Acme's"_s},
                                                      {7, u"OUT"_s},
                                                      {9, u"05/12/2008"_s},
                                                      {10, u"05/12/2008"_s},
                                                      {11, u"09:30"_s},
                                                      {12, u"U1"_s},
                                                      {13, today()},
                                                      {14, now()}}));
    // A103 ends up with its ID alone: no status is made up, and columns 13 and 14 stay empty,
    // unlike those of A104 below.
    EXPECT_EQ(stored(u"items"_s, u"A103"_s), (Columns{{0, u"A103"_s}}));
    EXPECT_EQ(stored(u"items"_s, u"A104"_s),
              (Columns{{0, u"A104"_s}, {1, u"Caf\u00e9 table"_s}, {7, u"Lost"_s}, {13, today()}, {14, now()}}));
}

TEST_P(RecordImport, TheSameFileAgainChangesAndCountsNothing) {
    const ImportRequest users{.table = u"users"_s, .path = fixture(u"users.csv"_s)};
    const auto first = import(users, identityMap(18));
    EXPECT_EQ(first.inserted, 3);
    // The fixture without its second record of A100: a file that names an ID twice writes both.
    QFile fixtureFile(fixture(u"items-every-column.csv"_s));
    ASSERT_TRUE(fixtureFile.open(QIODevice::ReadOnly));
    QByteArray bytes = fixtureFile.readAll();
    // The cut goes by length alone, 22 bytes with the line end. The fixture must therefore end in
    // exactly this record; another last line would leave a broken file here without any error.
    bytes.chop(qsizetype(qstrlen("A100,Monitor 27,Acme\r\n")));
    writeFile(u"items.csv"_s, bytes);
    const ImportRequest items{.table = u"items"_s, .path = path(u"items.csv"_s), .skipFirstLine = true};
    std::ignore = import(items, identityMap(25));
    // The rows and the count after the first run are what the second run is held against.
    const QStringList itemRows = tableRows(init::itemsbase, u"items"_s);
    const QStringList userRows = tableRows(init::userbase, u"users"_s);
    const int counted = init::numitems;

    // The clock moves on before the second run, so an item that was written again would carry a
    // new date and time in columns 13 and 14 and show up in the comparison of rows, even if all
    // its other values were the same.
    setNow(QDateTime(QDate(2027, 1, 2), QTime(11, 30)));
    const auto again = import(users, identityMap(18));
    // Neither count can be below zero, so a sum of zero means that both are.
    EXPECT_EQ(again.inserted + again.updated, 0);
    EXPECT_EQ(again.unchanged, 3);
    const auto itemsAgain = import(items, identityMap(25));
    EXPECT_EQ(itemsAgain.inserted, 0);
    // The count must stand still too: adding records that were already there would let it drift
    // from the table with each repeated import.
    EXPECT_EQ(init::numitems, counted);
    EXPECT_EQ(tableRows(init::itemsbase, u"items"_s), itemRows);
    EXPECT_EQ(tableRows(init::userbase, u"users"_s), userRows);
}

TEST_P(RecordImport, UsersAndLocationsThroughTheirMaps) {
    const auto users = import({.table = u"users"_s, .path = fixture(u"users.csv"_s)}, identityMap(18));
    // The empty line has no ID.
    EXPECT_EQ(users.skipped, (QList<SkippedRecord>{{3, u"empty ID"_s, 4}}));
    EXPECT_EQ(init::numusers, 3);
    EXPECT_EQ(stored(u"users"_s, u"U1"_s), (Columns{{0, u"U1"_s},
                                                    {1, u"Ms"_s},
                                                    {2, u"Ann"_s},
                                                    {3, u"O'Hara"_s},
                                                    {4, u"Manager"_s},
                                                    {5, u"Acme"_s},
                                                    {8, u"Block A"_s},
                                                    {9, u"1 High St"_s},
                                                    {11, u"Town"_s},
                                                    {12, u"County"_s},
                                                    {13, u"AB1 2CD"_s},
                                                    {14, u"UK"_s},
                                                    {15, u"0111"_s},
                                                    {16, u"0222"_s},
                                                    {17, u"0333"_s},
                                                    {18, u"ann@example.org"_s},
                                                    {19, u"Staff"_s},
                                                    {20, u"Two\r\nlines"_s}}));
    EXPECT_EQ(stored(u"users"_s, u"U2"_s), (Columns{{0, u"U2"_s}, {1, u"Mr"_s}, {2, u"Bob"_s}}));
    // Everything between the ID and the notes is empty for U3, so a value that slipped by one
    // column would show here at once.
    EXPECT_EQ(stored(u"users"_s, u"U3"_s), (Columns{{0, u"U3"_s}, {20, u"Only notes"_s}}));

    const auto locations = import({.table = u"locations"_s, .path = fixture(u"locations.csv"_s)}, identityMap(18));
    EXPECT_EQ(locations.inserted, 2);
    // Each of the 17 columns after the ID gets a value of its own, so two swapped columns cannot
    // pass unseen. The list starts at column 1, hence the column - 1 in the loop: "x13" belongs in
    // column 13.
    Columns l1{{0, u"L1"_s}};
    const QStringList values{u"Store"_s,  u"R1"_s,   u"S2"_s,     u"P3"_s,  u"Acme"_s, u"Block"_s,
                             u"Street"_s, u"Town"_s, u"County"_s, u"PC"_s,  u"UK"_s,   u"Notes"_s,
                             u"x13"_s,    u"x14"_s,  u"x15"_s,    u"x16"_s, u"x17"_s};
    for (int column = 1; column <= 17; ++column) l1.insert(column, values.at(column - 1));
    EXPECT_EQ(stored(u"locations"_s, u"L1"_s), l1);
    // The comma inside the quoted name must not split it into two columns.
    EXPECT_EQ(stored(u"locations"_s, u"L2"_s), (Columns{{0, u"L2"_s}, {1, u"Shelf, top"_s}}));
}

TEST_P(RecordImport, GeneratedIdsPassOverRecordsThatHoldThem) {
    // Holds the number that the second generated ID would take. The counter starts at 41, so the
    // first record gets IT000041, 42 is passed over as taken, and the second record gets IT000043.
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values ('IT000042', 'keep')"_s);
    datastore::nextitemprefix = u"IT"_s;
    datastore::nextitembody = u"41"_s;
    init::prefsdictionary.setValue(u"serialdigits"_s, u"6"_s);
    writeFile(u"gen.csv"_s, "first\nsecond\n");
    // A "B" as the source of the ID row asks for a generated ID; the file's only column goes to
    // the description.
    const auto report = import({.table = u"items"_s, .path = path(u"gen.csv"_s)}, {.sources = {u"B"_s, u"1"_s}});
    EXPECT_EQ(report.inserted, 2);
    EXPECT_EQ(stored(u"items"_s, u"IT000041"_s).value(1), u"first"_s);
    // The record that already held the number must keep its own text; a generated ID may not
    // overwrite it.
    EXPECT_EQ(stored(u"items"_s, u"IT000042"_s).value(1), u"keep"_s);
    EXPECT_EQ(stored(u"items"_s, u"IT000043"_s).value(1), u"second"_s);
    // The counter ends on the number after the last one used, filled to the six digits set above.
    // It is kept both in memory and in the preferences, and the two must agree.
    EXPECT_EQ(datastore::nextitembody, u"000044"_s);
    EXPECT_EQ(init::prefsdictionary.text(u"itemserialstart"_s), u"000044"_s);
}

TEST_P(RecordImport, IdsFilledWithZerosAndRecordsWithoutAnIdSkipped) {
    writeFile(u"ids.csv"_s, "123,a\n12345678,b\nAB-7,c\n,d\n\nshort\n");
    const auto report =
        import({.table = u"items"_s, .path = path(u"ids.csv"_s), .idWidth = 6}, {.sources = {u"1"_s, u"2"_s}});
    // With a width of 6, "123" is filled from the left to "000123", while "12345678" keeps its
    // last six characters, "345678". Letters and signs are filled in the same way, and "short" is
    // imported although it lacks the second field.
    EXPECT_EQ(ids(u"items"_s), (QStringList{u"000123"_s, u"00AB-7"_s, u"0short"_s, u"345678"_s}));
    // An empty ID is never filled into 000000, which would merge every such record into one.
    EXPECT_EQ(report.skipped, (QList<SkippedRecord>{{4, u"empty ID"_s, 4}, {5, u"empty ID"_s, 5}}));

    writeFile(u"short.csv"_s, "A1,x,y\nA2\nA3,z,w\n");
    // The ID comes from the third field and column 1 from the first, so "A1,x,y" becomes record
    // "y" holding "A1". "A2" has one field and thus no ID to offer.
    const auto shortOne = import({.table = u"users"_s, .path = path(u"short.csv"_s)}, {.sources = {u"3"_s, u"1"_s}});
    // A record without the ID's field is skipped and counted; the run goes on.
    EXPECT_EQ(shortOne.skipped, (QList<SkippedRecord>{{2, u"no field 3 for the ID (the record has 1)"_s, 2}}));
    EXPECT_EQ(ids(u"users"_s), (QStringList{u"w"_s, u"y"_s}));
    EXPECT_EQ(stored(u"users"_s, u"w"_s), (Columns{{0, u"w"_s}, {1, u"A3"_s}}));
}

TEST_P(RecordImport, NamesTurnedAndDatesConverted) {
    writeFile(u"names.csv"_s, "A1,John Smith,3311280000\n");
    // Name order 1 turns "John Smith" into "Smith, John". The date conversion is chosen by its
    // full text, so that text has to match the wizard's choice to the letter.
    importstuff::ColumnMap map{.sources = {u"1"_s, u"2"_s},
                               .targets = identityMap(25).targets,
                               .nameOrder = 1,
                               .dateConversion = u"UK dd/mm/yy -> US mm/dd/yy dates"_s};
    while (map.sources.size() < 22) map.sources << u"B"_s;
    // The filling with "B" up to 22 entries puts this source in row 22, whose target is 40. The
    // value lands in column 9 of the item.
    map.sources << u"3"_s;  // due back
    std::ignore = import({.table = u"items"_s, .path = path(u"names.csv"_s)}, map);
    const Columns item = stored(u"items"_s, u"A1"_s);
    EXPECT_EQ(item.value(1), u"Smith, John"_s);
    EXPECT_EQ(item.value(9), u"12/05/2008"_s);
}

TEST_P(RecordImport, AnItemOnLoanKeepsItsStatusAndHolder) {
    // A1 is out to U1 and has a row in curlist, the list of current loans; A2 is in and has none.
    // The file then tries to set A1 to "IN" and to clear its holder.
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield7, itemfield12) values ('A1', 'OUT', 'U1')"_s);
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield7) values ('A2', 'IN')"_s);
    execute(init::logbase, u"insert into curlist (itemid, userid) values ('A1', 'U1')"_s);
    writeFile(u"loan.csv"_s, "A1,New desc,IN,\nA2,Other,,\n");
    importstuff::ColumnMap map{.sources = {u"1"_s, u"2"_s}, .targets = identityMap(25).targets};
    while (map.sources.size() < 9) map.sources << u"B"_s;
    // Sources are matched to targets by position, so the "B" entries before this one matter: they
    // bring it to row 9, the status, and the next filling brings the holder to row 21.
    map.sources << u"3"_s;  // status
    while (map.sources.size() < 21) map.sources << u"B"_s;
    map.sources << u"4"_s;  // holder
    std::ignore = import({.table = u"items"_s, .path = path(u"loan.csv"_s)}, map);
    // The new description is taken, while the file's "IN" and its empty holder are not. Columns 13
    // and 14 stay empty as well, since the status was not set by this import.
    EXPECT_EQ(stored(u"items"_s, u"A1"_s), (Columns{{0, u"A1"_s}, {1, u"New desc"_s}, {7, u"OUT"_s}, {12, u"U1"_s}}));
    // An item that no loan holds: its empty status is stored, and no "NEW" is made up for it.
    EXPECT_EQ(stored(u"items"_s, u"A2"_s), (Columns{{0, u"A2"_s}, {1, u"Other"_s}, {13, today()}, {14, now()}}));
}

TEST_P(RecordImport, IdsAreComparedAsTheBackEndComparesThem) {
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values ('A1', 'old')"_s);
    writeFile(u"case.csv"_s, "a1,new\nB2,other\n");
    const auto report = import({.table = u"items"_s, .path = path(u"case.csv"_s)}, {.sources = {u"1"_s, u"2"_s}});
    // What counts as the same ID is decided by the database, so the import has to agree with it: a
    // new record where the key already matches would collide with the old one.
    if (backend() == Backend::Embedded) {
        // The embedded files tell letter case apart: "a1" is a record of its own.
        EXPECT_EQ(report.inserted, 2);
        EXPECT_EQ(stored(u"items"_s, u"A1"_s).value(1), u"old"_s);
    } else {
        EXPECT_EQ(report.inserted, 1);
        EXPECT_EQ(report.updated, 1);
        // On these back ends "a1" finds the record "A1" and changes it, so asking for "A1" gives
        // the new text whichever spelling the key now has.
        EXPECT_EQ(stored(u"items"_s, u"A1"_s).value(1), u"new"_s);
    }
    EXPECT_EQ(stored(u"items"_s, u"B2"_s).value(1), u"other"_s);
}

TEST_P(RecordImport, LookupModeHandsEachIdToTheLookup) {
    execute(init::itemsbase, u"insert into items (itemfield0) values ('9780000000002')"_s);
    writeFile(u"codes.csv"_s, "9780000000001,ignored\n9780000000002\nUNKNOWN\nSTOP\nAFTER\n");
    QStringList looked;
    // The lookup writes the items it finds; the caller stops the run at "STOP".
    const auto lookup = [&](const QString& code) {
        // Noted before any decision, so the list also shows the code that stopped the run and
        // proves that "AFTER" was not handed over.
        looked << code;
        if (code == u"STOP") return false;
        // The item put in above has nothing but its ID, yet stored() returns that ID in column 0,
        // so it is not empty and no second insert is tried.
        if (code != u"UNKNOWN" && stored(u"items"_s, code).isEmpty()) {
            execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, 'Found')"_s, {code});
        }
        // Returning true says only that the run may go on. "UNKNOWN" gets true as well, and the
        // import itself finds that no such item exists and reports it as skipped.
        return true;
    };
    const importstuff::ColumnMap map{.sources = {u"1"_s, u"2"_s}};
    const auto report = importstuff::dbimport2({.table = u"items"_s, .path = path(u"codes.csv"_s), .lookupMode = true},
                                               {.columnMap = [map] { return map; }, .lookup = lookup});
    EXPECT_EQ(looked, (QStringList{u"9780000000001"_s, u"9780000000002"_s, u"UNKNOWN"_s, u"STOP"_s}));
    // The first code had no item before the lookup and counts as new; the second had one and
    // counts as updated, although the lookup wrote nothing to it.
    EXPECT_EQ(report.inserted, 1);
    EXPECT_EQ(report.updated, 1);
    EXPECT_EQ(report.skipped, (QList<SkippedRecord>{{3, u"not found by the internet lookup"_s, 3}}));
    ASSERT_TRUE(report.stopped.has_value());
    EXPECT_EQ(report.stopped->record, 4);
    // No mapped value reaches the item: the lookup writes it.
    EXPECT_EQ(stored(u"items"_s, u"9780000000001"_s).value(1), u"Found"_s);
    // One item was added by the run. The other was put in by plain SQL, which does not touch this
    // count.
    EXPECT_EQ(init::numitems, 1);
}

// The Control key is looked at after every record: the record just handled stays written, and so
// does every one before it; the progress text comes every 50 records and at the end.
TEST_P(RecordImport, ACancelAfterAnyRecordKeepsWhatWasHandled) {
    QByteArray file;
    // Starting at 1001 gives each ID the same length, so their order as text is the order of the
    // file and record 73 is C1073.
    for (int n = 1; n <= 120; ++n) file += "C" + QByteArray::number(1000 + n) + ",Chair\n";
    writeFile(u"chairs.csv"_s, file);
    const importstuff::ColumnMap map{.sources = {u"1"_s, u"2"_s}};
    QStringList progress;
    // Counts the questions and answers yes at the 73rd. As there is one question for each record,
    // this cancels after record 73, between two progress steps.
    int asked = 0;
    const auto report =
        importstuff::dbimport2({.table = u"items"_s, .path = path(u"chairs.csv"_s)},
                               {.columnMap = [map] { return map; },
                                .progress = [&progress](const QString& text) { progress << text.section(u' ', -1); },
                                .cancelRequested = [&asked] { return ++asked == 73; }});
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.records, 73);
    EXPECT_EQ(report.inserted, 73);
    EXPECT_EQ(ids(u"items"_s).size(), 73);
    EXPECT_EQ(ids(u"items"_s).last(), u"C1073"_s);
    EXPECT_EQ(init::numitems, 73);
    // The cancelled run reports 50 and nothing for 73: the closing progress text belongs to a run
    // that reaches the end of the file.
    EXPECT_EQ(progress, QStringList{u"50"_s});

    progress.clear();
    // With the table emptied, the second run finds all 120 records new; left in place, the first
    // 73 would count as unchanged.
    execute(init::itemsbase, u"delete from items"_s);
    const auto whole =
        importstuff::dbimport2({.table = u"items"_s, .path = path(u"chairs.csv"_s)},
                               {.columnMap = [map] { return map; },
                                .progress = [&progress](const QString& text) { progress << text.section(u' ', -1); }});
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.inserted, 120);
    // The last word of each progress text is the number of records. 120 is no multiple of 50, so
    // its entry can only come from the end of the run.
    EXPECT_EQ(progress, (QStringList{u"50"_s, u"100"_s, u"120"_s}));
}

// Any TEST_P added to this suite runs on all three back ends, so its expectations must hold for
// each or branch on backend(), as the test of letter case does.
INSTANTIATE_TEST_SUITE_P(Backends, RecordImport, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         backendParamName);

}  // namespace
}  // namespace ambrel::testing

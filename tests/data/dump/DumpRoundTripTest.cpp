// A filled database set goes through the upgrade dump into a new installation on every back end
// and arrives whole, table by table and row by row.
#include "data/BackendTest.h"
#include "data/TestDatabases.h"

#include "core/Init.h"
#include "data/SqlDialect.h"
#include "data/dump/DumpExport.h"
#include "data/dump/DumpFiles.h"
#include "data/dump/DumpImport.h"
#include "platform/Text.h"

#include <QDir>

namespace {

using namespace ambrel;
using namespace ambrel::databaseutils;
using ambrel::testing::Backend;
using ambrel::testing::BackendTest;
using ambrel::testing::execute;
using ambrel::testing::Installation;
using ambrel::testing::tableRows;

// The set of an earlier installation: pictures, notes of several lines, prices in pounds and
// dollars, apostrophes and commas, NULLs, and enough items for the progress messages.
void fillSet() {
    // One statement serves all the item rows, so each call has to bind six values in this order.
    const QString items = QStringLiteral(
        "insert into items (itemfield0, itemfield1, itemfield7, itemfield31, itemfield32, itemfield36) "
        "values (?, ?, ?, ?, ?, ?)");
    // The note uses all three kinds of line break. A dump separates its rows with carriage
    // returns, so breaks inside a value must come through without splitting the row. The two
    // prices carry different currency signs.
    execute(init::itemsbase, items,
            {QStringLiteral("ITEM001"), QStringLiteral("Projector"), QStringLiteral("OUT"), QStringLiteral("£12.50"),
             QStringLiteral("$5"), QStringLiteral("Line one\rLine two\nLine three\r\nLine four")});
    // The ID begins with a zero, which would be lost if it were handled as a number. The title
    // holds an apostrophe and a comma, both of which have a meaning in the dump. The last two
    // values set an empty string beside a NULL.
    execute(init::itemsbase, items,
            {QStringLiteral("0306406152"), QStringLiteral("O'Neil's book, 2nd ed."), QStringLiteral("IN"),
             QStringLiteral("12.00"), QStringLiteral(""), QVariant()});
    // Here the NULL and the empty string fall in other columns than in the row before.
    execute(init::itemsbase, items,
            {QStringLiteral("ITEM003"), QVariant(), QStringLiteral("NEW"), QStringLiteral("£0.99"),
             QStringLiteral("£0.50"), QStringLiteral("")});
    // With the three rows above this makes 3 + 55 = 58 items, the number that the messages and
    // numitems are compared with below. For n = 7 the ID is GEN007 and the price 1.07.
    for (int n = 1; n <= 55; ++n) {
        execute(init::itemsbase, items,
                {QStringLiteral("GEN%1").arg(n, 3, 10, QChar(u'0')), QStringLiteral("Generated %1").arg(n),
                 QStringLiteral("IN"), QStringLiteral("1.%1").arg(n, 2, 10, QChar(u'0')), QVariant(), QVariant()});
    }
    // A count file's run, and the entry it wrote, so that the same file run at the new installation
    // writes nothing twice.
    execute(init::itemsbase,
            QStringLiteral("insert into stockruns (run, file, name, began, desk, ended) values (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("f0.1"), QStringLiteral("f0"), QStringLiteral("counts.txt"), QStringLiteral("3880000000"),
             QStringLiteral("desk1 (/home/ambrel)"), QVariant()});
    // Refers to the run f0.1 entered just before; its place value has a line feed in the middle.
    execute(init::itemsbase, QStringLiteral("insert into stockentries (mark, run, place, outcome) values (?, ?, ?, ?)"),
            {QStringLiteral("c00000001aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), QStringLiteral("f0.1"),
             QStringLiteral("count+\n0"), QStringLiteral("W")});
    // Used for the item and the user pictures alike, as both embedded databases call the table
    // Pictures. No location gets a picture, so that table goes through the dump empty.
    const QString pictures = QStringLiteral("insert into Pictures (ID, Picture) values (?, ?)");
    execute(init::itemsbase, pictures, {QStringLiteral("ITEM001"), ambrel::testing::samplePng()});
    execute(init::itemsbase, pictures, {QStringLiteral("ITEM003"), ambrel::testing::everyByte()});

    const QString users = QStringLiteral(
        "insert into users (userfield0, userfield1, userfield2, userfield3, userfield9, userfield20, userfield24) "
        "values (?, ?, ?, ?, ?, ?, ?)");
    // A pound sign stands both inside a note of two lines and in an amount. In the expected rows,
    // imported() asks column by column which of them loses it.
    execute(init::userbase, users,
            {QStringLiteral("U1"), QStringLiteral("Mrs"), QStringLiteral("Anne"), QStringLiteral("O'Neil"),
             QStringLiteral("1 High St\r\nFlat 2"), QStringLiteral("Owes £3\rSince May"), QStringLiteral("£10.00")});
    execute(init::userbase, users,
            {QStringLiteral("U2"), QStringLiteral("Mr"), QStringLiteral("Bob"), QStringLiteral("Smith"), QVariant(),
             QVariant(), QVariant()});
    execute(init::userbase, pictures, {QStringLiteral("U1"), ambrel::testing::samplePng()});

    // The comma in the name must not be taken for the end of the field.
    execute(init::locbase, QStringLiteral("insert into locations (locfield0, locfield1) values (?, ?)"),
            {QStringLiteral("L1"), QStringLiteral("Store room, back")});

    const QString log = QStringLiteral(
        "insert into log (date, time, seconds, itemid, userid, username, status, dispnum, units, price, discount, "
        "tax, serial) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    execute(
        init::logbase, log,
        {QStringLiteral("16/12/2026"), QStringLiteral("10:00"), QStringLiteral("3880000000"), QStringLiteral("ITEM001"),
         QStringLiteral("U1"), QStringLiteral("Anne O'Neil"), QStringLiteral("OUT"), QStringLiteral("D1"), 1,
         QStringLiteral("£12.50"), QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("")});
    // The entry before binds a number for the units and an empty serial; this one has NULL for
    // both, and for discount and tax, so the two log rows cover either form of a missing value.
    execute(init::logbase, log,
            {QStringLiteral("16/12/2026"), QStringLiteral("10:05"), QStringLiteral("3880000300"),
             QStringLiteral("ITEM003"), QStringLiteral("U2"), QStringLiteral("Bob Smith"), QStringLiteral("IN"),
             QStringLiteral("D2"), QVariant(), QStringLiteral("$5"), QVariant(), QVariant(), QVariant()});
    execute(
        init::logbase,
        QStringLiteral("insert into transdata (dispnum, data1, data2, data3, data4, data) values (?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("D1"), QStringLiteral("Receipt"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
         QStringLiteral("Total £12.50\rPaid\nThanks")});
    execute(init::logbase,
            QStringLiteral("insert into curlist (date, time, seconds, itemid, userid, username, status, dispnum, "
                           "units, serial) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("16/12/2026"), QStringLiteral("10:00"), QStringLiteral("3880000000"),
             QStringLiteral("ITEM001"), QStringLiteral("U1"), QStringLiteral("Anne O'Neil"), QStringLiteral("OUT"),
             QStringLiteral("D1"), 1, QStringLiteral("SN-1")});
    execute(
        init::logbase,
        QStringLiteral("insert into loclist (date, time, seconds, itemid, locid, username) values (?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("15/12/2026"), QStringLiteral("09:00"), QStringLiteral("3879910000"), QStringLiteral("ITEM001"),
         QStringLiteral("L1"), QStringLiteral("Anne O'Neil")});
    execute(
        init::logbase,
        QStringLiteral("insert into complist (date, time, seconds, masteritemid, itemid, username, itename) "
                       "values (?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("15/12/2026"), QStringLiteral("09:00"), QStringLiteral("3879910000"), QStringLiteral("ITEM001"),
         QStringLiteral("GEN001"), QStringLiteral("Anne O'Neil"), QStringLiteral("Lens cap")});
    execute(
        init::logbase,
        QStringLiteral("insert into reservelist (date, time, seconds, itemid, userid, username, status, dispnum, "
                       "units) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("20/12/2026"), QStringLiteral("12:00"), QStringLiteral("3880345600"), QStringLiteral("ITEM003"),
         QStringLiteral("U2"), QStringLiteral("Bob Smith"), QStringLiteral("RES"), QStringLiteral(""), 2});
    // The units are bound as numbers, not as text. Both 12.5 and -3.25 have an exact binary form,
    // so they can be compared without rounding, and the second covers a negative amount.
    const QString deposit = QStringLiteral("insert into depositlist (date, time, userid, units) values (?, ?, ?, ?)");
    execute(init::logbase, deposit,
            {QStringLiteral("16/12/2026"), QStringLiteral("10:00"), QStringLiteral("U1"), 12.5});
    execute(init::logbase, deposit,
            {QStringLiteral("16/12/2026"), QStringLiteral("10:30"), QStringLiteral("U1"), -3.25});
}

// A table of a role, and the name it has in a dialect.
struct RoleTable {
    // Points at the name instead of copying it, so what is read is the name in force when the
    // table is looked at, not when the list was built.
    const QString* database;
    // Left empty for a picture table, whose name depends on the dialect and is worked out by
    // nameIn.
    QString table;
    // -1 marks an ordinary table; 0, 1 and 2 stand for the pictures of items, users and locations.
    int pictureKind = -1;

    // The same entry can give different names for the two installations: kind 1 is "Pictures" in
    // the embedded databases but "Picturesu" on an ODBC source.
    QString nameIn(const SqlDialect& dialect) const {
        return pictureKind < 0 ? table : pictureTable(pictureKind, dialect).name;
    }
};

// The tables whose rows are compared one by one. The others in the dump, among them stockruns and
// stockentries, are checked through the counts in the messages alone, so a table that needs its
// content compared has to be added here.
QList<RoleTable> everyTable() {
    QList<RoleTable> tables = {{&init::itemsbase, QStringLiteral("items")},   {&init::itemsbase, QString(), 0},
                               {&init::userbase, QStringLiteral("users")},    {&init::userbase, QString(), 1},
                               {&init::locbase, QStringLiteral("locations")}, {&init::locbase, QString(), 2}};
    for (const char* table : {"log", "transdata", "curlist", "loclist", "complist", "reservelist", "depositlist"}) {
        tables.append({&init::logbase, QString::fromLatin1(table)});
    }
    return tables;
}

// The rows as the import stores them: the price columns lose their currency signs.
QStringList imported(const QString& table, QStringList rows) {
    // A row is text of the form column=value|column=value. It is split at the bars, the part
    // before the first equals sign is taken as the column name, and the pieces are joined again. A
    // price column holding £12.50 thus becomes 12.50, while other columns stay as they are.
    for (QString& row : rows) {
        QStringList values = row.split(u'|');
        for (QString& value : values) {
            if (priceColumn(table, value.section(u'=', 0, 0))) {
                value.remove(u'£');
                value.remove(u'$');
            }
        }
        row = values.join(u'|');
    }
    // Taking out a sign can move a row: "£1" sorts after "2", but "1" sorts before it. The lists
    // are compared in order, so they are sorted again.
    rows.sort();
    return rows;
}

// How the import names the picture table of a record type that it filled from the dump's
// "Pictures".
QString picturesInto(int kind, const SqlDialect& dialect) {
    // Gives "Pictures" where the target uses that name too, and otherwise a text such as "Pictures
    // into Picturesu".
    const QString name = pictureTable(kind, dialect).name;
    return platform::sameText(name, u"Pictures") ? name : QStringLiteral("Pictures into ") + name;
}

using DumpRoundTripTest = BackendTest;

// Fills an embedded installation in a folder of its own, dumps it, switches to the back end under
// test and imports there. It then compares messages, counts and rows, and runs the import again to
// show that nothing changes.
TEST_P(DumpRoundTripTest, ADumpedSetArrivesWholeInANewInstallationAndIsNotImportedTwice) {
    // Taken before the source is applied, because that replaces the current settings and this is
    // the way back to the back end under test.
    const Installation target = Installation::current();
    // Names the data location alone, so the other settings keep their defaults and the source is
    // the same for each back end. The slash at the end belongs to the location.
    const Installation source{.datalocation = path(QStringLiteral("earlier")) + u'/'};
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("earlier"))));
    source.apply();
    ambrel::testing::setUpDatabases();
    // Has to come after the source is applied and its databases are made, since the inserts go to
    // whichever installation is current.
    fillSet();
    platform::tell(exportforimport());
    const QString dumped =
        QStringLiteral(
            "Export Databases For Upgrade finished.\n"
            "%1: items 58 rows written; Pictures 2 rows written; bookeditems 0 rows written; stockmarks 0 rows "
            "written; changeditems 0 rows written; stockruns 1 row written; stockentries 1 row written\n"
            "%2: users 2 rows written; Pictures 1 row written; bookedusers 0 rows written; changedusers 0 rows "
            "written\n"
            "%3: log 2 rows written; transdata 1 row written; curlist 1 row written; loclist 1 row "
            "written; complist 1 row written; reservelist 1 row written; depositlist 2 rows written; pendingitems 0 "
            "rows written; dispnumber 0 rows written; pendingchanges 0 rows written; logmarks 0 rows written\n"
            "%4: locations 1 row written; Pictures 0 rows written")
            .arg(init::itemsbase, init::userbase, init::logbase, init::locbase);
    // Stops the test if the dump is not as expected, since the comparisons after it would say
    // nothing. Tables without rows are listed too, with a count of 0.
    ASSERT_EQ(responder_.messages(), QStringList{dumped});
    responder_.clear();

    // From here on the new installation is current, with databases of its own that do not hold the
    // filled set.
    target.apply();
    ambrel::testing::setUpDatabases();
    // Set before the call, because checkforupdate asks its question while it runs.
    responder_.answerYes();
    platform::tell(checkforupdate(platform::decide));
    // Fetched while the target is current. The loop below goes on using it for the target's names
    // after it has switched to the source, where current() is called afresh.
    const SqlDialect& dialect = SqlDialect::current();
    const QString arrived =
        QStringLiteral(
            "Import Upgrade Databases finished.\n"
            "%1: items 58 rows imported; %5 2 rows imported; bookeditems 0 rows imported; stockmarks 0 rows imported; "
            "changeditems 0 rows imported; stockruns 1 row imported; stockentries 1 row imported\n"
            "%2: users 2 rows imported; %6 1 row imported; bookedusers 0 rows imported; changedusers 0 rows imported\n"
            "%3: log 2 rows imported; transdata 1 row imported; curlist 1 row imported; loclist 1 row imported; "
            "complist 1 row imported; reservelist 1 row imported; depositlist 2 rows imported; pendingitems 0 rows "
            "imported; dispnumber 0 rows imported; pendingchanges 0 rows imported; logmarks 0 rows imported\n"
            "%4: locations 1 row imported; %7 0 rows imported")
            .arg(init::itemsbase, init::userbase, init::logbase, init::locbase, picturesInto(0, dialect),
                 picturesInto(1, dialect), picturesInto(2, dialect));
    EXPECT_EQ(responder_.questions(),
              QStringList{QStringLiteral("Some data exists from a previous version, do you want to import it?")});
    // Guards first() below against an empty list.
    ASSERT_EQ(responder_.messages().size(), 1);
    // A failed EXPECT_TRUE does not show the texts it compared, so the message is printed with it.
    EXPECT_TRUE(platform::sameText(responder_.messages().first(), arrived))
        << responder_.messages().first().toStdString();
    // The counts held in memory must match the imported rows without a restart.
    EXPECT_EQ(init::numitems, 58);
    EXPECT_EQ(init::numusers, 2);
    EXPECT_EQ(init::numlocations, 1);

    // Keyed by database and table, for instance the item database's name, a dot and "Pictures".
    // The table name alone would not do, because several databases can have a table called
    // Pictures.
    QMap<QString, QStringList> rowsAfterImport;
    for (const RoleTable& table : everyTable()) {
        const QString into = table.nameIn(dialect);
        SCOPED_TRACE(into.toStdString());
        // Expected rows are read under the source and actual ones under the target, so each pass
        // switches twice. The target must come last: the second import after the loop runs on
        // whatever is current.
        source.apply();
        const QStringList expected =
            imported(table.table, tableRows(*table.database, table.nameIn(SqlDialect::current())));
        target.apply();
        const QStringList rows = tableRows(*table.database, into);
        rowsAfterImport.insert(*table.database + u'.' + into, rows);
        EXPECT_EQ(rows, expected);
    }

    // Done once: the dump is neither offered nor taken again, and nothing is doubled.
    responder_.clear();
    // Offers the import a second time and expects no question. The next call then asks for the
    // import directly, past the question, and must report each database as already imported.
    platform::tell(checkforupdate(platform::decide));
    EXPECT_EQ(responder_.questions(), QStringList());
    platform::tell(importforimport());
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("Import Upgrade Databases finished.\n%1: already imported\n%2: already "
                                         "imported\n%3: already imported\n%4: already imported")
                              .arg(init::itemsbase, init::userbase, init::logbase, init::locbase)});
    for (const RoleTable& table : everyTable()) {
        const QString into = table.nameIn(dialect);
        // The messages could be right while rows had been doubled, so the tables are read again
        // and compared with what the first import left.
        EXPECT_EQ(tableRows(*table.database, into), rowsAfterImport.value(*table.database + u'.' + into))
            << into.toStdString();
    }
}

// Runs the test once for each target back end; the last argument supplies the name under which
// each run is reported.
INSTANTIATE_TEST_SUITE_P(Backends, DumpRoundTripTest,
                         ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace

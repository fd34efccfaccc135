// The same behaviour on every real back end: the embedded files, MySQL and ODBC.
#include "data/BackendTest.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "data/upgrade/Setup.h"

namespace {

using namespace ambrel;
using namespace ambrel::databaseutils;
using ambrel::testing::Backend;
using ambrel::testing::BackendTest;
using ambrel::testing::describe;
using ambrel::testing::Role;
using ambrel::testing::told;

// Schema lines read "name type", so the part before the first space is the name: "itemid
// varchar(50)" gives "itemid".
QStringList columnNames(const QStringList& lines) {
    QStringList names;
    for (const QString& line : lines) names.append(line.section(u' ', 0, 0));
    return names;
}

// Both ends are included: 0 to 25 gives 26 names. A last number below the first gives an empty
// list.
QStringList numbered(const QString& prefix, int first, int last) {
    QStringList names;
    for (int n = first; n <= last; ++n) names.append(prefix + QString::number(n));
    return names;
}

// A table as an earlier version left it: text columns of the given names.
void createOldTable(const QString& database, const QString& table, const QStringList& columns,
                    const QString& key = {}) {
    OpenDatabase db(database);
    // A failed ASSERT leaves only this helper; the calling test goes on and fails later, where it
    // looks for the table.
    ASSERT_TRUE(db);
    QStringList parts;
    for (const QString& column : columns) {
        // Only the key column is NOT NULL. With the default empty key no column matches, and the
        // primary key clause below is left out as well.
        parts.append(column +
                     (column == key ? QStringLiteral(" varchar(50) NOT NULL") : QStringLiteral(" varchar(50)")));
    }
    if (!key.isEmpty()) parts.append(QStringLiteral("primary key (%1)").arg(key));
    EXPECT_TRUE(datasqlexecute(*db, QStringLiteral("create table %1 (%2)").arg(table, parts.join(u", "))).ok());
    db.close();
}

// The first run must build the layout in silence. The second runs against the finished databases
// with its statements traced, which shows that a normal start leaves a complete layout alone.
TEST_P(BackendTest, SetUpCreatesTheLayoutOfEveryTableAndASecondRunOnlyProbes) {
    // Both globals steer the start code and must be set before initialisedatabasesA is called.
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    EXPECT_TRUE(told(initialisedatabasesA()));
    EXPECT_EQ(responder_.messages(), QStringList());

    // ODBC has one data source for the tables of every role, so a single combined schema is
    // compared. The other back ends keep a database for each role and are checked one by one.
    if (backend() == Backend::Odbc) {
        EXPECT_EQ(describe(liveSchema(Role::Items)), describe(ambrel::testing::expectedOdbcSchema()));
    } else {
        for (Role role : {Role::Items, Role::Users, Role::Locations, Role::Log}) {
            SCOPED_TRACE(databaseOf(role).toStdString());
            EXPECT_EQ(describe(liveSchema(role)), describe(ambrel::testing::expectedSchema(backend(), role)));
            EXPECT_EQ(liveIndexes(role), ambrel::testing::expectedIndexes(backend(), role));
        }
    }
    if (backend() == Backend::Odbc) {
        // The one data source holds the indexes of every database.
        QStringList indexes = ambrel::testing::expectedIndexes(backend(), Role::Items) +
                              ambrel::testing::expectedIndexes(backend(), Role::Users) +
                              ambrel::testing::expectedIndexes(backend(), Role::Log);
        // Joining three lists breaks their order, and the comparison below depends on it.
        indexes.sort();
        EXPECT_EQ(liveIndexes(Role::Log), indexes);
    }

    // Probes of the tables and looks into the catalog, and no change.
    traceStatements();
    EXPECT_TRUE(told(initialisedatabasesA()));
    // Without this check the loop would also pass if nothing had been traced.
    EXPECT_FALSE(traced_.isEmpty());
    for (const QString& statement : traced_) {
        // The prefix is matched in lower case with its space, so a create, alter, insert or update
        // in the second run fails here and is printed.
        EXPECT_TRUE(statement.startsWith(u"select ")) << statement.toStdString();
    }
    EXPECT_EQ(responder_.messages(), QStringList());
}

// Callers rely on the catalog calls of a connection to find out what exists, so both the answer
// for a known table and the answer for an unknown one are fixed here.
TEST_P(BackendTest, AConnectionListsItsOwnTablesAndATablesColumnsInOrder) {
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    ASSERT_TRUE(initialisedatabasesA());
    OpenDatabase db(init::logbase);
    ASSERT_TRUE(db);
    QStringList tables = db->tables();
    // Back ends may differ in the case and order in which they report table names. Lower case and
    // sorting take both out of the comparison.
    for (QString& table : tables) table = table.toLower();
    tables.sort();
    // On ODBC the one source holds every table, and nothing of the server's other databases.
    const QStringList expected = backend() == Backend::Odbc
                                     ? ambrel::testing::expectedOdbcSchema().keys()
                                     : ambrel::testing::expectedSchema(backend(), Role::Log).keys();
    EXPECT_EQ(tables, expected);
    // Unlike the tables, the columns are compared unsorted: their order in the table counts.
    EXPECT_EQ(db->columns(QStringLiteral("curlist")),
              columnNames(ambrel::testing::expectedSchema(backend(), Role::Log).value(QStringLiteral("curlist"))));
    // An unknown table gives an empty list and also sets the connection's error, so a caller has
    // to ask error() to learn why the list is empty.
    EXPECT_EQ(db->columns(QStringLiteral("nosuchtable")), QStringList());
    EXPECT_TRUE(db->error());
    db.close();
}

// Builds old, narrower tables by hand, runs the table set-up on each, then compares the column
// names and reads back a row stored before the change.
TEST_P(BackendTest, TablesOfAnEarlierVersionGainTheirMissingColumns) {
    // The tables need a place to go first: the one data source on ODBC, or three separate
    // databases on the others.
    if (backend() == Backend::Odbc) {
        platform::tell(openODBCdb());
    } else {
        for (const QString& name : {init::itemsbase, init::userbase, init::logbase}) platform::tell(createnewdb(name));
    }
    const QString item = QStringLiteral("itemfield");
    // The old items table has 26 columns, itemfield0 to itemfield25, with itemfield0 as its key.
    // The set-up has to add 11 more, up to itemfield36.
    createOldTable(init::itemsbase, QStringLiteral("items"), numbered(item, 0, 25), item + u'0');
    // Twenty columns and no key; userfield20 to userfield25 have to be added.
    createOldTable(init::userbase, QStringLiteral("users"), numbered(QStringLiteral("userfield"), 0, 19));
    const QStringList logColumns{QStringLiteral("date"),   QStringLiteral("time"),   QStringLiteral("seconds"),
                                 QStringLiteral("itemid"), QStringLiteral("userid"), QStringLiteral("username"),
                                 QStringLiteral("status"), QStringLiteral("dispnum")};
    createOldTable(init::logbase, QStringLiteral("log"), logColumns);
    // This table already has units, so it gains only serial, whereas the log above starts without
    // units and gains six columns.
    createOldTable(init::logbase, QStringLiteral("curlist"), logColumns + QStringList(QStringLiteral("units")));
    {
        // A row from before the change, to prove that adding columns keeps the data. The
        // connection is closed before the set-up alters the table.
        OpenDatabase db(init::itemsbase);
        ASSERT_TRUE(db);
        ASSERT_TRUE(datasqlexecute(*db, QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)"),
                                   {QStringLiteral("A1"), QStringLiteral("Drill")})
                        .ok());
        db.close();
    }
    // Ends the test if the preparation caused a message, so that one found after the calls below
    // can only come from them.
    ASSERT_EQ(responder_.messages(), QStringList());

    // Each call names one existing table, which must be extended in place and not made anew.
    platform::tell(dbcreatetablesB(init::itemsbase, QStringLiteral("items")));
    platform::tell(dbcreatetablesB(init::userbase, QStringLiteral("users")));
    platform::tell(dbcreatetablesB(init::logbase, QStringLiteral("log")));
    platform::tell(dbcreatetablesB(init::logbase, QStringLiteral("curlist")));
    EXPECT_EQ(responder_.messages(), QStringList());

    // MariaDB's record tables gain the generated columns of the record list's sort keys, which
    // "select *" leaves out.
    const auto sortKeys = [&](const QString& table, int cells) {
        // With 6 cells the items table ends in items_sort0 to items_sort5. The other back ends get
        // an empty list, so the same comparison serves all three.
        return backend() == Backend::MySql ? numbered(table + QStringLiteral("_sort"), 0, cells - 1) : QStringList();
    };
    EXPECT_EQ(columnNames(liveSchema(Role::Items).value(QStringLiteral("items"))),
              numbered(item, 0, 36) + sortKeys(QStringLiteral("items"), 6));
    // A user table that lacks columns could not keep what a user's page writes.
    EXPECT_EQ(columnNames(liveSchema(Role::Users).value(QStringLiteral("users"))),
              numbered(QStringLiteral("userfield"), 0, 25) + sortKeys(QStringLiteral("users"), 5));
    // The order matters, since new columns are expected behind the old ones in just this sequence.
    const QStringList added{QStringLiteral("units"), QStringLiteral("price"),  QStringLiteral("discount"),
                            QStringLiteral("tax"),   QStringLiteral("serial"), QStringLiteral("linetax")};
    EXPECT_EQ(columnNames(liveSchema(Role::Log).value(QStringLiteral("log"))), logColumns + added);
    const QStringList curlistAdded{QStringLiteral("units"), QStringLiteral("serial")};
    EXPECT_EQ(columnNames(liveSchema(Role::Log).value(QStringLiteral("curlist"))), logColumns + curlistAdded);
    // No statement of this test creates the pictures table; it has to come from the set-up calls.
    EXPECT_TRUE(liveSchema(Role::Items).contains(QStringLiteral("pictures")));

    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);
    auto rows = datasqlselect(*db, QStringLiteral("select * from items"));
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->eof());
    // The old value is still there, and the column added last is null for a row that was stored
    // before it existed.
    EXPECT_EQ(getfield(rows, u"itemfield1")->stringValue(), QStringLiteral("Drill"));
    EXPECT_TRUE(getfield(rows, u"itemfield36")->isNull());
    db.close();
}

// The log of the version before the till kept each line's tax: the column is added at the next
// start, its rows stay as they were, their line tax empty (their tax of one unit times the units is
// what they meant).
TEST_P(BackendTest, ThePreviousVersionsLogGainsTheLineTaxAndKeepsItsRows) {
    // Only the log is looked at here, so the back ends with separate databases need no more than
    // the log's own.
    if (backend() == Backend::Odbc) {
        platform::tell(openODBCdb());
    } else {
        platform::tell(createnewdb(init::logbase));
    }
    const QStringList previous{QStringLiteral("date"),   QStringLiteral("time"),     QStringLiteral("seconds"),
                               QStringLiteral("itemid"), QStringLiteral("userid"),   QStringLiteral("username"),
                               QStringLiteral("status"), QStringLiteral("dispnum"),  QStringLiteral("units"),
                               QStringLiteral("price"),  QStringLiteral("discount"), QStringLiteral("tax"),
                               QStringLiteral("serial")};
    // Thirteen columns, everything the current log has except linetax.
    createOldTable(init::logbase, QStringLiteral("log"), previous);
    {
        OpenDatabase db(init::logbase);
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            datasqlexecute(*db, QStringLiteral("insert into log (itemid, userid, status, dispnum, units, price, "
                                               "discount, tax) values ('A100', 'U1', 'OUT', '3', '100', '3.99', "
                                               "'0.00', '0.70')")));
    }
    platform::tell(dbcreatetablesB(init::logbase, QStringLiteral("log")));
    EXPECT_EQ(responder_.messages(), QStringList());
    // The new column must stand last, with the thirteen old ones in their former order before it.
    EXPECT_EQ(columnNames(liveSchema(Role::Log).value(QStringLiteral("log"))),
              previous + QStringList{QStringLiteral("linetax")});
    OpenDatabase db(init::logbase);
    ASSERT_TRUE(db);
    auto rows = datasqlselect(*db, QStringLiteral("select itemid, units, price, tax, linetax from log"));
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->eof());
    // Values are read by position from 1 in the order of the select: itemid is 1 and linetax is 5.
    // The prices are compared as text, so "0.70" must not come back as "0.7".
    EXPECT_EQ(
        (QStringList{rows->value(1).toString(), rows->value(2).toString(), rows->value(3).toString(),
                     rows->value(4).toString()}),
        (QStringList{QStringLiteral("A100"), QStringLiteral("100"), QStringLiteral("3.99"), QStringLiteral("0.70")}));
    // The row holds 100 units at a tax of 0.70 each, which makes 70.00 for the line. The set-up
    // must not fill that in; null tells such a row from one whose line tax was recorded.
    EXPECT_TRUE(rows->value(5).isNull());
    rows->close();
    db.close();
}

// Databases of an earlier version, whose booking lists held 30-character IDs and had no indexes, get
// both at the next start without a new set-up, and keep their rows; a start after that changes
// nothing.
TEST_P(BackendTest, AnEarlierVersionsBookingListsAreWidenedAndIndexedAtTheNextStart) {
    // All four databases exist before the start, as the start is to find an installation that is
    // already in use.
    if (backend() == Backend::Odbc) {
        platform::tell(openODBCdb());
    } else {
        for (const QString& name : {init::itemsbase, init::userbase, init::locbase, init::logbase}) {
            platform::tell(createnewdb(name));
        }
    }
    // Only itemid and userid are narrower than the 50 characters of today. The 90 of username is
    // there to show that a column which is already wider is not cut down.
    const QString narrow = QStringLiteral(
        "date varchar(10), time varchar(10), seconds varchar(15), itemid varchar(30), "
        "userid varchar(30), username varchar(90), status varchar(3), units integer");
    {
        OpenDatabase db(init::logbase);
        ASSERT_TRUE(db);
        for (const char* table : {"curlist", "reservelist", "log"}) {
            ASSERT_TRUE(datasqlexecute(*db, QStringLiteral("create table %1 (%2)").arg(QLatin1String(table), narrow)));
        }
        // A loan that must still be there, with its units, after the columns have been widened.
        ASSERT_TRUE(datasqlexecute(*db, QStringLiteral("insert into curlist (itemid, userid, units) values (?, ?, ?)"),
                                   {QStringLiteral("A1"), QStringLiteral("U1"), 2}));
        // The bookkeeping of the bookings without their keys: two desks of that version could make
        // the row that queues the bookings at the same moment, twice.
        ASSERT_TRUE(datasqlexecute(*db, QStringLiteral("create table pendingitems (booking varchar(40), itemid "
                                                       "varchar(50), userid varchar(50), direction varchar(3), "
                                                       "itembefore text, itemafter text, seq integer)")));
        // Two equal rows, which no unique key could accept. They stand for the case in which the
        // start has to do without a key.
        ASSERT_TRUE(
            datasqlexecute(*db, QStringLiteral("insert into pendingitems (booking, seq) values ('sequence', 7), "
                                               "('sequence', 7)")));
        ASSERT_TRUE(
            datasqlexecute(*db, QStringLiteral("create table dispnumber (prefix varchar(30), body varchar(30))")));
        // A single row, so nothing stands in the way of a key on this table, in contrast to
        // pendingitems.
        ASSERT_TRUE(datasqlexecute(*db, QStringLiteral("insert into dispnumber (prefix, body) values ('', '12')")));
    }
    // Ready, not CreateDatabases as in the set-up tests: the changes have to happen on the path of
    // an ordinary start.
    init::initialsetup = init::SetupState::Ready;
    datastore::startingup = true;
    EXPECT_TRUE(told(initialisedatabasesA()));
    // Even the table that cannot get its key must not raise a message.
    EXPECT_EQ(responder_.messages(), QStringList());

    // The indexes, and the keys their rows allow: a table whose rows hold one key twice is left as it
    // was, without a word. The log gets the sort keys of its list, but for its first cell's: this
    // table lacks the transaction number, a column of the first version. The tables that were missing
    // are made with theirs (on ODBC the one source holds the items' and the users' too).
    QStringList made = ambrel::testing::expectedIndexes(backend(), Role::Log)
                           .filter(QRegularExpression(QStringLiteral(
                               "^(curlist |reservelist |dispnumber |pendingchanges |logmarks |log log_sort[1-5] )")));
    if (backend() == Backend::Odbc) {
        made += ambrel::testing::expectedIndexes(backend(), Role::Items) +
                ambrel::testing::expectedIndexes(backend(), Role::Users);
        // The lists were joined, so they are put in order again for the comparison.
        made.sort();
    }
    // The lists must be equal, so an index too many fails as well: one on pendingitems, whose rows
    // clash, or log_sort0, which the pattern above leaves out by accepting only 1 to 5.
    EXPECT_EQ(liveIndexes(Role::Log), made);
    // The embedded files hold a text whatever its declared width.
    const QString keyType =
        backend() == Backend::Embedded ? QStringLiteral("varchar(30)") : QStringLiteral("varchar(50)");
    for (const QString& table : {QStringLiteral("curlist"), QStringLiteral("reservelist"), QStringLiteral("log")}) {
        SCOPED_TRACE(table.toStdString());
        const QStringList columns = liveSchema(Role::Log).value(table);
        // Looks for a whole entry, name and type together, such as "itemid varchar(50)". A column
        // that kept its old width on a server is therefore not found.
        EXPECT_TRUE(columns.contains(QStringLiteral("itemid ") + keyType)) << columns.join(u", ").toStdString();
        EXPECT_TRUE(columns.contains(QStringLiteral("userid ") + keyType)) << columns.join(u", ").toStdString();
        EXPECT_TRUE(columns.contains(QStringLiteral("username varchar(90)"))) << columns.join(u", ").toStdString();
    }
    {
        OpenDatabase db(init::logbase);
        ASSERT_TRUE(db);
        auto loans = datasqlselect(*db, QStringLiteral("select itemid, userid, units from curlist"));
        ASSERT_TRUE(loans);
        ASSERT_FALSE(loans->eof());
        // The units were stored in an integer column and are compared here as the text "2".
        EXPECT_EQ(QStringList({loans->value(1).toString(), loans->value(2).toString(), loans->value(3).toString()}),
                  QStringList({QStringLiteral("A1"), QStringLiteral("U1"), QStringLiteral("2")}));
        loans->close();
    }

    // The same start once more. As pendingitems still holds its two equal rows, a new attempt to
    // give it a key would show up here as a statement that is not a select.
    traceStatements();
    EXPECT_TRUE(told(initialisedatabasesA()));
    for (const QString& statement : traced_) {
        EXPECT_TRUE(statement.startsWith(u"select ")) << statement.toStdString();
    }
}

// Follows values from the bound parameters into the table and back through the record set,
// including null, raw bytes and a connection closed too early for its reader.
TEST_P(BackendTest, StatementsBindTheirValuesAndFieldsAreReadByNameAndPosition) {
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    ASSERT_TRUE(initialisedatabasesA());
    // Set-up is over, so the statements below run outside the starting state.
    datastore::startingup = false;
    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);

    // Quotes, a placeholder mark and letters outside ASCII stay values; none becomes SQL.
    const QString id = QStringLiteral("O'Neil ? Zoë \"1\"");
    const QString description = QStringLiteral("Drill'); drop table items; --");
    // The third value is bound as a number and read back below with integerValue, the first two as
    // text.
    EXPECT_TRUE(
        datasqlexecute(*db, QStringLiteral("insert into items (itemfield0, itemfield1, itemfield29) values (?, ?, ?)"),
                       {id, description, 5})
            .ok());
    // A null QString is bound on purpose; the row B2 is read again further down to see it arrive
    // as null.
    EXPECT_TRUE(datasqlexecute(*db, QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)"),
                               {QStringLiteral("B2"), QString()})
                    .ok());

    auto rows = datasqlselect(
        *db, QStringLiteral("select itemfield0, itemfield1, itemfield29 from items where itemfield0 = ?"), {id});
    ASSERT_TRUE(rows);
    ASSERT_FALSE(rows->eof());
    // Counts the selected columns, not those of the table.
    EXPECT_EQ(rows->fieldCount(), 3);
    EXPECT_EQ(getfield(rows, u"ITEMFIELD1")->stringValue(), description);  // names in any case
    EXPECT_EQ(rows->idxField(1)->stringValue(), id);                       // positions from 1
    EXPECT_EQ(rows->idxField(3)->integerValue(), 5);
    // A field that cannot be given comes back empty: a column outside the select, a position past
    // the third, a record set at its end or no record set at all. Callers can test the result
    // before they use it.
    EXPECT_FALSE(getfield(rows, u"itemfield2"));  // not selected
    EXPECT_FALSE(rows->idxField(4));
    // The id is the table's key, so one row matches and a single step reaches the end.
    rows->moveNext();
    EXPECT_TRUE(rows->eof());
    EXPECT_FALSE(getfield(rows, u"itemfield0"));
    EXPECT_FALSE(getfield(nullptr, u"itemfield0"));

    auto empty =
        datasqlselect(*db, QStringLiteral("select itemfield1 from items where itemfield0 = ?"), {QStringLiteral("B2")});
    ASSERT_TRUE(empty);
    // QString() equals an empty text in a comparison, so the check of stringValue alone could not
    // tell null from empty; isNull does.
    EXPECT_TRUE(getfield(empty, u"itemfield1")->isNull());
    EXPECT_EQ(getfield(empty, u"itemfield1")->stringValue(), QString());

    // Picture bytes come back as they went in.
    const QByteArray picture("\x89PNG\0\x01\xff\x00tail", 12);
    // The length 12 is given with the bytes because they contain zeros. Taken as a plain C string
    // the picture would end after its first four bytes, and the test would miss a back end that
    // cuts at a zero.
    EXPECT_TRUE(
        datasqlexecute(*db, QStringLiteral("insert into Pictures (ID, Picture) values (?, ?)"), {id, picture}).ok());
    auto stored = datasqlselect(*db, QStringLiteral("select Picture from Pictures where ID = ?"), {id});
    ASSERT_TRUE(stored && !stored->eof());
    // The column was created and selected as Picture and is found as picture, since names match in
    // any case.
    EXPECT_EQ(getfield(stored, u"picture")->bytes(), picture);

    // Other clients must see exactly the text that was stored (no trailing NUL, UTF-8).
    if (backend() != Backend::Embedded) {
        // Asks the server for the stored bytes, past the conversion on reading. The ë must be
        // C3AB, its UTF-8 form; EB would mean Latin-1. The row is picked by not being B2, which
        // avoids writing the quotes of the id into the SQL.
        EXPECT_EQ(storedHex(Role::Items, QStringLiteral("select hex(itemfield0) from items where itemfield0 <> 'B2'")),
                  QString::fromLatin1(id.toUtf8().toHex().toUpper()));
        EXPECT_EQ(storedHex(Role::Items, QStringLiteral("select hex(itemfield1) from items where itemfield0 <> 'B2'")),
                  QString::fromLatin1(description.toUtf8().toHex().toUpper()));
    }

    // A record set still open when its connection closes simply ends.
    auto open = datasqlselect(*db, QStringLiteral("select * from items"));
    ASSERT_TRUE(open && !open->eof());
    // Closes the connection itself while the record set still stands on a row. From then on the
    // set must act like one read to its end: eof is true and its fields are empty.
    db->close();
    EXPECT_TRUE(open->eof());
    EXPECT_FALSE(getfield(open, u"itemfield0"));
    EXPECT_EQ(responder_.messages(), QStringList());
}

// Failures are handed to the caller as a result with a reason, and the responder stays without
// messages, so it is up to the caller to show them.
TEST_P(BackendTest, ARefusedQueryOrStatementCarriesTheBackEndsOwnWordsAndShowsNothing) {
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    ASSERT_TRUE(initialisedatabasesA());
    OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);

    // Misspelt on purpose, so that the back end refuses the text itself.
    const Rows refused = datasqlselect(*db, QStringLiteral("selec * from items"));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(db->error());
    EXPECT_FALSE(db->errorMessage().isEmpty());
    // The empty result carries the reason with it, the same words that the connection reports.
    EXPECT_EQ(refused.reason(), db->errorMessage());

    const QString insert = QStringLiteral("insert into items (itemfield0) values (?)");
    EXPECT_TRUE(datasqlexecute(*db, insert, {QStringLiteral("A1")}).ok());
    // The successful insert must clear the error left by the refused query; otherwise a caller
    // would take the old failure for a new one.
    EXPECT_FALSE(db->error());
    // The same id again breaks the primary key of the items table.
    const platform::Status duplicate = datasqlexecute(*db, insert, {QStringLiteral("A1")});
    EXPECT_FALSE(duplicate.ok());
    EXPECT_EQ(duplicate.reason(), db->errorMessage());
    // Each engine has its own number for a duplicate key. ODBC is expected to give 1062 just like
    // MySQL, so the server's code has to come through the driver unchanged.
    const int duplicateKey = backend() == Backend::Embedded ? 1555 : 1062;
    EXPECT_EQ(db->errorCode(), duplicateKey);

    // The caller's next statement still runs.
    EXPECT_TRUE(datasqlexecute(*db, insert, {QStringLiteral("A2")}).ok());
    auto rows = datasqlselect(*db, QStringLiteral("select count(*) from items"));
    ASSERT_TRUE(rows && !rows->eof());
    // A1 and A2 are counted; the refused second A1 left no row behind.
    EXPECT_EQ(rows->idxField(1)->integerValue(), 2);
    EXPECT_EQ(responder_.messages(), QStringList());
    db.close();
}

// TEST_P only defines a test. This line makes the ones above run once for each of the three back
// ends, with backendParamName supplying the name that tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Backends, BackendTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace

// Databases as earlier versions of the program left them (earlier/, made by those versions
// themselves, README.md there), started with this version on every real back end: brought to this
// version's shape, said so in the log, and then booked out and in, reserved, counted and sold
// through; a start after that changes nothing. A start stopped at any of its steps (as a kill
// stops it) leaves databases that the next start finishes. Databases that a later version made are
// used as they are.
#include "data/booking/BookingTest.h"

#include "data/booking/AnotherDesk.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/ExpectedSchema.h"
#include "data/booking/BookingStep.h"
#include "data/booking/MoneyBox.h"
#include "data/booking/PendingItems.h"
#include "data/booking/Reservations.h"
#include "data/records/RecordStore.h"
#include "data/schema/Schema.h"
#include "data/upgrade/DatabaseUpgrade.h"
#include "data/upgrade/Setup.h"
#include "pos/ProductLookup.h"
#include "pos/SaleFinish.h"
#include "stock/StockCounts.h"
#include "support/LogCapture.h"
#include "support/MemoryScreen.h"
#include "support/WaitFor.h"

#include "data/upgrade/SubstringIndexUpkeep.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <array>

namespace ambrel::testing {
namespace {

using namespace Qt::StringLiterals;

const QString kEarlier = QStringLiteral(AMBREL_EARLIER_DATABASES);

// The versions whose databases are kept, what they lacked of this version's tables, the schema
// version they kept, and a change that a start makes to them. All but the last kept the till's
// amounts narrower, which a start widens on a back end that keeps declared widths (the embedded
// files keep none).
struct EarlierVersion {
    QString commit;
    const char* lacked;
    int version;
    QString made;
    // The order of arrival that its reservation of I1 was given.
    QString arrival;
    bool narrowAmounts = true;
};
const QStringList kWidened{u"widened log.price to 20"_s, u"widened log.discount to 20"_s, u"widened log.tax to 20"_s};
const std::array<EarlierVersion, 5> kEarlierVersions{{
    // On MariaDB its substring index is a row for each piece and item, which this version replaces.
    {u"fbb870c"_s,
     "the runs of count and kit files with their entries, and on MariaDB the substring index of lists of the rows "
     "that hold each piece",
     5, u"made the table stockruns"_s, u"1"_s, false},
    {u"d8cb171"_s, "the writes' own marks in the log and the witness of a booking's pending row", 4,
     u"made the table logmarks"_s, u"1"_s, false},
    {u"16da293"_s, "the record changes' own table, which kept them in pendingitems, their marks and the till's widths",
     2, u"made the table pendingchanges"_s, u"1"_s},
    {u"404c304"_s, "the reservations' order of arrival, the till's widths and the schema version", 0,
     u"reservelist.arrival"_s, u"<null>"_s},
    {u"8d4dbcf"_s,
     "ID columns as wide as the keys, the loans' and the queue's indexes, the keys of the bookkeeping, the items' "
     "substring index, the bookings' marks in the items database, the order of arrival, the till's widths and the "
     "schema version",
     0, u"reservelist.arrival"_s, u"<null>"_s},
}};

// The database of a role as the earlier version named it, and as the test names it.
struct Named {
    Role role;
    QString earlier;
    QString* now;
};
std::array<Named, 4> named() {
    return {{{Role::Items, u"ambrelitems"_s, &init::itemsbase},
             {Role::Users, u"ambrelusers"_s, &init::userbase},
             {Role::Locations, u"ambrelloc"_s, &init::locbase},
             {Role::Log, u"ambrellog"_s, &init::logbase}}};
}

QStringList columnNames(const QStringList& lines) {
    QStringList names;
    for (const QString& line : lines) names.append(line.section(u' ', 0, 0));
    return names;
}

class EarlierDatabasesTest : public BookingTest {
protected:
    // Nothing of the databases is held any longer, as after a restart of the program.
    static void restart() {
        databaseutils::resetConnections();
        datastore::PendingItems::reset();
    }
    // The databases that the version left, in place of the test's own.
    void load(const QString& commit) {
        restart();
        const QDir folder(kEarlier + u'/' + commit);
        switch (backend()) {
            case Backend::Embedded:
                for (const Named& database : named()) {
                    const QString target = databaseutils::embeddedPath(*database.now);
                    QFile::remove(target);
                    ASSERT_TRUE(QFile::copy(folder.filePath(u"embedded/"_s + database.earlier + u".amb"_s), target));
                    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
                }
                break;
            case Backend::MySql:
                for (const Named& database : named()) {
                    loadDump(*database.now, folder.filePath(u"mariadb/"_s + database.earlier + u".sql"_s));
                }
                break;
            case Backend::Odbc:
                loadDump(serverDatabase(Role::Log), folder.filePath(u"odbc/ambrelodbc.sql"_s));
                break;
        }
    }
    void loadDump(const QString& database, const QString& dump) {
        ASSERT_TRUE(server_->exec(u"drop database if exists `%1`"_s.arg(database)));
        ASSERT_TRUE(server_->exec(u"create database `%1` character set utf8mb4"_s.arg(database)));
        QProcess client;
        client.setStandardInputFile(dump);
        const QString host = server_->hostAndPort();
        // In the mode that a dump without --compact sets first: the values of generated columns (the
        // sort keys of the record lists) that the dump lists are left to the server to work out.
        client.start(u"mariadb"_s,
                     {u"--no-defaults"_s, u"--init-command=SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'"_s,
                      u"--protocol=TCP"_s, u"--host="_s + host.section(u':', 0, 0),
                      u"--port="_s + host.section(u':', 1), u"--user="_s + server_->user(),
                      u"--password="_s + server_->password(), u"--default-character-set=utf8mb4"_s, database});
        ASSERT_TRUE(client.waitForFinished(60000));
        ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    }

    // The start-up's steps on the databases, as the program takes them at a normal start: the
    // databases made ready, the bookings that a crash interrupted completed, and the substring
    // index's steps taken.
    platform::Status setUp() {
        init::initialsetup = init::SetupState::Ready;
        datastore::startingup = true;
        platform::Status started = databaseutils::initialisedatabasesA();
        datastore::startingup = false;
        return started;
    }
    static platform::Status settle() {
        platform::Status settled = datastore::PendingItems::settle();
        EXPECT_TRUE(waitFor([] { return !databaseutils::substringIndexUpkeepRunning(); }));
        return settled;
    }
    platform::Status start() {
        platform::Status started = setUp();
        if (started) started.note(settle());
        return started;
    }

    // This version's tables, columns and indexes. The embedded files hold a text whatever its
    // declared width, so an earlier version's declared widths stay there.
    void expectTodaysShape() {
        if (backend() == Backend::Odbc) {
            EXPECT_EQ(describe(liveSchema(Role::Log)), describe(expectedOdbcSchema()));
            QStringList indexes = expectedIndexes(backend(), Role::Items) + expectedIndexes(backend(), Role::Users) +
                                  expectedIndexes(backend(), Role::Log);
            indexes.sort();
            EXPECT_EQ(liveIndexes(Role::Log), indexes);
            return;
        }
        for (const Named& database : named()) {
            SCOPED_TRACE(database.now->toStdString());
            const LiveSchema live = liveSchema(database.role);
            const LiveSchema expected = expectedSchema(backend(), database.role);
            if (backend() == Backend::MySql) {
                EXPECT_EQ(describe(live), describe(expected));
            } else {
                EXPECT_EQ(live.keys(), expected.keys());
                for (auto table = expected.cbegin(); table != expected.cend(); ++table) {
                    EXPECT_EQ(columnNames(live.value(table.key())), columnNames(table.value()))
                        << table.key().toStdString();
                }
            }
            EXPECT_EQ(liveIndexes(database.role), expectedIndexes(backend(), database.role));
        }
    }

    QStringList versions(const QString& database) {
        QStringList found;
        for (const QStringList& row : rows(database, u"select part, version from schemaversion order by part"_s)) {
            found.append(row.join(u' '));
        }
        return found;
    }
    void expectVersionsOfToday() {
        const QString version = QString::number(databaseutils::kSchemaVersion);
        if (backend() == Backend::Odbc) {
            EXPECT_EQ(versions(init::logbase), (QStringList{u"items "_s + version, u"locations "_s + version,
                                                            u"log "_s + version, u"users "_s + version}));
            return;
        }
        for (const auto& [database, part] : {std::pair{&init::itemsbase, u"items"_s},
                                             {&init::userbase, u"users"_s},
                                             {&init::locbase, u"locations"_s},
                                             {&init::logbase, u"log"_s}}) {
            EXPECT_EQ(versions(*database), QStringList{part + u' ' + version}) << database->toStdString();
        }
    }

    // A count file of these lines added, with nothing it could not write.
    void count(const QByteArray& lines) {
        const QString counts = path(u"counts.txt"_s);
        QFile file(counts);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines);
        file.close();
        const auto counted = stock::applyCounts(counts, stock::CountDirection::Add, {});
        ASSERT_TRUE(counted) << counted.reason().toStdString();
        EXPECT_EQ(counted->failures, QStringList());
    }

    // The statements of a start's set-up of the databases other than those that only read.
    QStringList changesOfAStart() {
        traceStatements();
        EXPECT_EQ(setUp().messages(), QStringList());
        databaseutils::setStatementTrace({});
        QStringList changes;
        for (const QString& statement : traced_) {
            if (!statement.startsWith(u"select "_s)) changes.append(statement);
        }
        traced_.clear();
        EXPECT_EQ(settle().messages(), QStringList());
        return changes;
    }
};

TEST_P(EarlierDatabasesTest, AreBroughtUpToDateAtTheStartAndThenBookedReservedCountedAndSoldThrough) {
    for (const EarlierVersion& version : kEarlierVersions) {
        SCOPED_TRACE(version.commit.toStdString() + ", without " + version.lacked);
        load(version.commit);
        if (HasFatalFailure()) return;
        responder_.clear();
        {
            LogCapture log;
            EXPECT_EQ(start().messages(), QStringList());
            const QStringList told = log.lines().filter(u"Databases: "_s);
            EXPECT_EQ(told.filter(u"was brought up to date from schema version %1 to "_s.arg(version.version)).size(),
                      4)
                << told.join(u'\n').toStdString();
            EXPECT_EQ(told.filter(version.made).size(), 1) << told.join(u'\n').toStdString();
            EXPECT_EQ(told.filter(u"where this version keeps"_s), QStringList());
            for (const QString& change : kWidened) {
                if (backend() == Backend::Embedded || !version.narrowAmounts) break;
                EXPECT_EQ(told.filter(change).size(), 1) << change.toStdString() << "\n"
                                                         << told.join(u'\n').toStdString();
            }
        }
        expectTodaysShape();
        expectVersionsOfToday();

        // What the earlier version wrote is there as it left it.
        EXPECT_EQ(loansOf(u"I1"_s), QStringList{u"U1 1"_s});
        EXPECT_EQ(rows(init::logbase, u"select userid, arrival from reservelist where itemid = 'I1'"_s),
                  (QList<QStringList>{{u"U2"_s, version.arrival}}));
        EXPECT_EQ(rows(init::userbase, u"select userfield24 from users where userfield0 = 'U1'"_s),
                  (QList<QStringList>{{u"10.00"_s}}));
        EXPECT_EQ(itemColumn(u"I3"_s, u"itemfield35"_s), u"L1"_s);

        // Booked in by its holder, then out to the user who reserved it, whose reservation goes.
        EXPECT_TRUE(datastore::bookinout({.direction = datastore::Direction::In, .itemId = u"I1"_s, .userId = u"U1"_s})
                        .written());
        const datastore::BookingOutcome out = datastore::bookinout(
            {.direction = datastore::Direction::Out, .itemId = u"I1"_s, .userId = u"U2"_s, .dueBack = u"01/01/2031"_s});
        EXPECT_TRUE(out.written()) << out.status.reason().toStdString();
        EXPECT_EQ(loansOf(u"I1"_s), QStringList{u"U2 1"_s});
        // Reserved again, behind the loan, in its order of arrival.
        EXPECT_TRUE(datastore::dbreserve(u"U1"_s, u"I1"_s, [](const platform::Question&) { return true; }).ok());
        const QList<QStringList> queue = rows(init::logbase, u"select userid, arrival from reservelist"_s);
        ASSERT_EQ(queue.size(), 1);
        EXPECT_EQ(queue.first().first(), u"U1"_s);
        EXPECT_NE(queue.first().last(), u"<null>"_s);

        // Counted: four more in stock.
        count("S1,4\n");
        EXPECT_EQ(itemColumn(u"S1"_s, u"itemfield29"_s), u"9"_s);

        // Sold: two to U1 under the sale's number, with its transaction record, at 5,000.00 and 20 %:
        // a tax of one unit of 1,000.00 is no wider than the log's columns.
        execute(init::itemsbase,
                u"update items set itemfield31 = '5000.00', itemfield32 = '1.00-20' where itemfield0 = 'S1'"_s);
        setting(u"bookingmode"_s, 8);
        pos::Sale sale;
        const platform::Result<pos::Product> product = pos::lookupProduct(u"S1"_s);
        ASSERT_TRUE(product) << product.reason().toStdString();
        ASSERT_TRUE(sale.add({.code = u"S1"_s,
                              .description = product->description,
                              .price = product->prices.price,
                              .discount = product->prices.discount,
                              .rate = product->prices.rate,
                              .quantity = 2}));
        const pos::FinishOutcome sold =
            pos::finishSale(sale, {.customer = u"U1"_s, .details = {u"Ann"_s, u"0123"_s, u"J-1"_s, u"77"_s}},
                            {.extendLoan = [](const platform::Question&) { return true; },
                             .takeFromHolder = [](const platform::Question&) { return true; },
                             .reserveBehindOthers = [](const platform::Question&) { return true; }});
        EXPECT_TRUE(sold.finished()) << sold.status.reason().toStdString();
        EXPECT_EQ(itemColumn(u"S1"_s, u"itemfield29"_s), u"7"_s);
        EXPECT_EQ(rows(init::logbase, u"select units, price, tax, linetax from log where dispnum = ?"_s, {sold.number}),
                  (QList<QStringList>{{u"2"_s, u"5000.00"_s, u"1000.00"_s, u"2000.00"_s}}));
        EXPECT_EQ(rows(init::logbase, u"select count(*) from transdata where dispnum = ?"_s, {sold.number}),
                  (QList<QStringList>{{u"1"_s}}));
        setting(u"bookingmode"_s, 0);

        // A deposit beside the one the earlier version made.
        EXPECT_EQ(datastore::dbwithdraw(u"U2"_s, u"5"_s, true).balance, std::optional<QString>(u"5.00"_s));
        EXPECT_EQ(rows(init::logbase, u"select count(*) from depositlist"_s), (QList<QStringList>{{u"2"_s}}));
        EXPECT_EQ(responder_.messages(), QStringList());
        // What the earlier version kept of its changes in pendingitems, complete, has gone with the
        // operations since: an earlier desk that reads every row there as a booking finds none of them.
        EXPECT_EQ(rows(init::logbase,
                       u"select direction from pendingitems where booking <> 'sequence' and "
                       "direction not in ('OUT', 'IN')"_s),
                  QList<QStringList>());

        // The next start finds nothing to do, and says nothing.
        LogCapture quiet;
        EXPECT_EQ(changesOfAStart(), QStringList());
        EXPECT_EQ(quiet.lines().filter(u"Databases: "_s), QStringList());
    }
}

// A start stopped before any one of its changes (a quit passes every catch-all and runs no further
// statement, as a kill would; what a transaction held is rolled back, as the back end does when the
// connection dies) leaves databases that the next start brings to this version's shape, with the
// schema version written only once the shape is complete.
TEST_P(EarlierDatabasesTest, AStartStoppedBeforeAnyOfItsStepsIsFinishedByTheNext) {
    const QString oldest = kEarlierVersions.back().commit;
    load(oldest);
    if (HasFatalFailure()) return;
    const QStringList steps = changesOfAStart();
    ASSERT_GT(steps.size(), 10) << steps.join(u'\n').toStdString();
    ASSERT_TRUE(steps.last().startsWith(u"insert into schemaversion"_s)) << steps.join(u'\n').toStdString();
    for (qsizetype stop = 0; stop < steps.size(); ++stop) {
        SCOPED_TRACE("stopped before " + steps.at(stop).toStdString());
        load(oldest);
        if (HasFatalFailure()) return;
        qsizetype seen = 0;
        databaseutils::setStatementTrace([&](const QString& statement) {
            if (!statement.startsWith(u"select "_s) && seen++ == stop) platform::quit(0);
        });
        platform::runHandler([&] { std::ignore = start(); });
        databaseutils::setStatementTrace({});
        ASSERT_TRUE(platform::quitRequested());
        platform::resetQuitForTests();
        databaseutils::stopSubstringIndexUpkeep();
        // The version is written last: a stopped start leaves the earlier one.
        {
            databaseutils::OpenDatabase db(init::logbase);
            ASSERT_TRUE(db);
            EXPECT_EQ(databaseutils::storedSchemaVersion(*db, u"log"_s).valueOr(-1), 0);
        }

        restart();
        responder_.clear();
        EXPECT_EQ(start().messages(), QStringList());
        expectTodaysShape();
        expectVersionsOfToday();
        EXPECT_EQ(loansOf(u"I1"_s), QStringList{u"U1 1"_s});
    }
}

// Databases that a later version made (a higher schema version) are used as they are: whatever
// this version would add, none of it is made on any road (the start, a booking, a change of a
// balance, a stock count), and the log says why.
TEST_P(EarlierDatabasesTest, DatabasesOfALaterVersionAreUsedAsTheyAreAndNeverChanged) {
    const int later = databaseutils::kSchemaVersion + 1;
    for (const Named& database : named()) {
        execute(*database.now, u"update schemaversion set version = ?"_s, {later});
    }
    execute(init::logbase,
            u"drop index reservelist_item"_s + (backend() == Backend::Embedded ? u""_s : u" on reservelist"_s));
    // Tables of the bookings' bookkeeping that the later version does without.
    execute(init::userbase, u"drop table bookedusers"_s);
    execute(init::itemsbase, u"drop table stockruns"_s);
    restart();
    const QStringList indexes = liveIndexes(Role::Log);

    LogCapture log;
    EXPECT_EQ(changesOfAStart(), QStringList());
    EXPECT_EQ(liveIndexes(Role::Log), indexes);
    const QStringList told = log.lines().filter(u"was made by a later version"_s);
    EXPECT_EQ(told.size(), 4) << log.lines().join(u'\n').toStdString();
    for (const Named& database : named()) {
        EXPECT_EQ(rows(*database.now, u"select distinct version from schemaversion"_s),
                  (QList<QStringList>{{QString::number(later)}}));
    }
    // Nor does a search that meets many rows outside the items' substring index bring them into it:
    // the later version keeps its index its own way.
    execute(init::itemsbase,
            backend() == Backend::Embedded
                ? u"with recursive n(x) as (select 1 union all select x + 1 from n where x < 10000) insert into items "
                  "(itemfield0, itemfield1) select printf('L%05d', x), 'Later item' from n"_s
                : u"insert into items (itemfield0, itemfield1) select concat('L', seq), 'Later item' from "
                  "seq_1_to_10000"_s);
    {
        MemoryScreen screen;
        datastore::setRecordScreen(&screen);
        traceStatements();
        screen.setText(u"Search", datastore::RecordScreen::kSingle, u"Later item"_s);
        EXPECT_TRUE(datastore::dbsearch(u"items").ok());
        EXPECT_TRUE(waitFor([] { return !databaseutils::substringIndexUpkeepRunning(); }));
        databaseutils::setStatementTrace({});
        datastore::setRecordScreen(nullptr);
        EXPECT_EQ(traced_.filter(QRegularExpression(u"^(insert|update|delete|create|alter|drop) "_s)), QStringList());
        traced_.clear();
    }
    // And it serves: a booking, a deposit and a count go through, and make nothing.
    addUser(u"U9"_s);
    addItem(u"A9"_s);
    traceStatements();
    EXPECT_TRUE(
        datastore::bookinout(
            {.direction = datastore::Direction::Out, .itemId = u"A9"_s, .userId = u"U9"_s, .dueBack = u"01/01/2031"_s})
            .written());
    EXPECT_EQ(datastore::dbwithdraw(u"U9"_s, u"5"_s, true).balance, std::optional<QString>(u"5.00"_s));
    count("A9,4\n");
    databaseutils::setStatementTrace({});
    EXPECT_EQ(traced_.filter(QRegularExpression(u"^(create|alter|drop) "_s)), QStringList());
    for (const auto& [database, table] :
         {std::pair{&init::userbase, u"bookedusers"_s}, {&init::itemsbase, u"stockruns"_s}}) {
        databaseutils::OpenDatabase db(*database);
        ASSERT_TRUE(db);
        EXPECT_FALSE(databaseutils::datasqlselect(*db, u"select * from "_s + table).ok()) << table.toStdString();
    }
}

// A schema version that the server refuses to read at a start (the read ended while another
// connection held the table) is no version 0: the database is left as it is, the operator reads
// why, and the next start brings it up to date.
TEST_P(EarlierDatabasesTest, ADatabaseWhoseVersionCannotBeReadIsLeftAsItIs) {
    if (backend() == Backend::Embedded) GTEST_SKIP() << "a held embedded file refuses every statement alike";
    execute(init::logbase, u"drop index reservelist_item on reservelist"_s);
    const QStringList indexes = liveIndexes(Role::Log);
    {
        RefusingTable refusing(serverDatabase(Role::Log), u"schemaversion"_s);
        ASSERT_EQ(refusing.waitUntilHeld(), QString());
        LogCapture log;
        const platform::Status started = setUp();
        EXPECT_FALSE(
            started.messages().filter(u"The schema version of %1 could not be read"_s.arg(init::logbase)).isEmpty())
            << started.reason().toStdString();
        EXPECT_FALSE(log.lines().filter(u"could not be read"_s).isEmpty()) << log.lines().join(u'\n').toStdString();
        EXPECT_GT(refusing.refused(), 0);
    }
    EXPECT_EQ(liveIndexes(Role::Log), indexes);
    EXPECT_EQ(start().messages(), QStringList());
    expectTodaysShape();
}

// A start's change of a table that another desk uses meanwhile (an open transaction that read it)
// waits for it as long as a statement waits for rows, not the server's day: it and the changes after
// it are left for the next start, and the log says what waited.
TEST_P(EarlierDatabasesTest, AStartGivesWayToADeskThatUsesATable) {
    if (backend() == Backend::Embedded) GTEST_SKIP() << "the embedded files' wait is the begin's";
    execute(init::logbase, u"drop index reservelist_item on reservelist"_s);
    {
        AnotherDesk desk(Backend::MySql, serverDatabase(Role::Log), {.statement = u"select * from reservelist"_s},
                         std::chrono::seconds(30));
        ASSERT_EQ(desk.waitUntilHeld(), QString());
        LogCapture log;
        const platform::Status started = setUp();
        EXPECT_FALSE(started.messages().isEmpty());
        EXPECT_FALSE(log.lines()
                         .filter(u"left for the next start with what follows it: made the index "
                                 "reservelist_item"_s)
                         .isEmpty())
            << log.lines().join(u'\n').toStdString();
        EXPECT_FALSE(liveIndexes(Role::Log).join(u'\n').contains(u"reservelist_item"_s));
    }
    EXPECT_EQ(start().messages(), QStringList());
    expectTodaysShape();
}

// A column of the right name that holds another kind of value than this version keeps there (made
// so by hand or by another program) is left as it is, and the log says so; nothing is changed or told
// besides.
TEST_P(EarlierDatabasesTest, AColumnOfAnotherTypeIsToldInTheLogAndLeftAsItIs) {
    if (backend() == Backend::Embedded) {
        execute(init::logbase, u"alter table reservelist drop column arrival"_s);
        execute(init::logbase, u"alter table reservelist add column arrival varchar(10)"_s);
    } else {
        execute(init::logbase, u"alter table reservelist modify arrival varchar(10)"_s);
    }
    restart();
    LogCapture log;
    EXPECT_EQ(changesOfAStart(), QStringList());
    EXPECT_EQ(log.lines().filter(u"Databases: "_s),
              QStringList{u"Databases: the column reservelist.arrival of %1 holds text where this version keeps whole "
                          "numbers: it is left as it is"_s.arg(init::logbase)});
}

// A desk of a later version that starts on the same earlier database while this one brings it up to
// date writes its number meanwhile: this desk never writes its own over it.
TEST_P(EarlierDatabasesTest, ALaterVersionsNumberWrittenMeanwhileStays) {
    const int later = databaseutils::kSchemaVersion + 1;
    execute(init::logbase, u"update schemaversion set version = ? where part = 'log'"_s,
            {databaseutils::kSchemaVersion - 1});
    restart();
    bool written = false;
    // Once this desk has read the version, before it writes its own.
    databaseutils::setStatementTrace([&](const QString& statement) {
        if (written || !statement.startsWith(u"select * from reservelist where 1 = 0"_s)) return;
        written = true;
        execute(init::logbase, u"update schemaversion set version = ? where part = 'log'"_s, {later});
    });
    EXPECT_EQ(setUp().messages(), QStringList());
    databaseutils::setStatementTrace({});
    EXPECT_TRUE(written);
    EXPECT_EQ(rows(init::logbase, u"select version from schemaversion where part = 'log'"_s),
              QList<QStringList>{{QString::number(later)}});
    EXPECT_EQ(settle().messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Backends, EarlierDatabasesTest,
                         ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc), backendParamName);

}  // namespace
}  // namespace ambrel::testing

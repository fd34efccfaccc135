// The items' substring index on MariaDB: a database that an earlier version made gets it at the next
// start, filled from its rows in steps; after writes by another connection that does not go through
// the program (the server's own client), the search through it finds exactly the rows of the scan
// of every row, in the scan's order, before the notes of those writes go into it and after. Where it
// cannot be made (no right to make triggers, a collation that compares otherwise than character by
// character) the search scans, and the log says why.
#include "data/BackendTest.h"
#include "data/TestDatabases.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/AnotherDesk.h"
#include "data/records/RecordStore.h"
#include "data/schema/Schema.h"
#include "data/search/SubstringIndex.h"
#include "data/search/TrigramIndex.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "data/upgrade/Setup.h"
#include "data/upgrade/SubstringIndexUpkeep.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <future>
#include <vector>

namespace ambrel::databaseutils {
namespace {

using namespace Qt::StringLiterals;
using testing::Backend;

constexpr int kContainingFind = 10;

class TrigramIndexTest : public testing::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (HasFatalFailure()) return;
        testing::setUpDatabases();
    }

    static const SchemaTable& items() { return *schemaTable(u"items"); }

    // A statement on the item database by the test's own connection, beside the program.
    void outside(const QString& statement, const QVariantList& values = {}) {
        ASSERT_TRUE(server_->exec(u"use `%1`"_s.arg(init::itemsbase)));
        EXPECT_TRUE(server_->exec(statement, values)) << statement.toStdString();
    }
    // How many writes to the item database have come to their trigger's note, and wait there for
    // a note that another transaction holds.
    int waitingAtTheirNotes() {
        const SubstringIndexNames names = substringIndexNames(*items().substringIndex);
        const QStringList waiting =
            server_->column(u"select count(*) from information_schema.processlist where db = ? and info like ?"_s,
                            {init::itemsbase, u"insert into %1 %"_s.arg(names.noted)});
        return waiting.value(0).toInt();
    }
    // Until so many wait, for ten seconds at most; whether they do.
    bool untilWaiting(int writes) {
        for (int tries = 0; tries < 200; ++tries) {
            if (waitingAtTheirNotes() >= writes) return true;
            QThread::msleep(50);
        }
        return false;
    }
    // As an earlier version left the database: no substring index, no sort keys.
    void dropTheIndexes() {
        const SubstringIndexNames names = substringIndexNames(*items().substringIndex);
        for (const QString& trigger : names.noting + names.triggers) outside(u"drop trigger if exists "_s + trigger);
        for (const QString& table : names.serverTables() + names.earlierServerTables())
            outside(u"drop table if exists "_s + table);
        for (int cell = 0; cell < 6; ++cell)
            outside(u"alter table items drop column if exists items_sort%1"_s.arg(cell));
    }
    static void fold() {
        OpenDatabase db(init::itemsbase);
        for (int step = 0; step < 100; ++step) {
            const SubstringIndexStep done = stepSubstringIndex(*db, items(), 2);
            ASSERT_NE(done, SubstringIndexStep::Failed);
            if (done == SubstringIndexStep::Done) break;
        }
        db.close();
    }
    static qint64 outsideTheIndex() {
        OpenDatabase db(init::itemsbase);
        const qint64 count = rowsOutsideSubstringIndex(*db, items(), 1000);
        db.close();
        return count;
    }
    static bool hasIndex() {
        OpenDatabase db(init::itemsbase);
        const bool there = hasSubstringIndex(*db, *items().substringIndex);
        db.close();
        return there;
    }
    // A desk's start, as the program makes its databases ready.
    static platform::Status start() {
        init::initialsetup = init::SetupState::Ready;
        return initialisedatabasesA();
    }
    // The rows of the index's lists, its rows' numbers and its state.
    QStringList indexRows() {
        const SubstringIndexNames names = substringIndexNames(*items().substringIndex);
        return server_->column(u"select concat_ws(' ', gram, block, hex(list)) from `%1`.%2 order by gram, block"_s.arg(
                   init::itemsbase, names.lists)) +
               server_->column(
                   u"select concat_ws(' ', n, id) from `%1`.%2 order by n"_s.arg(init::itemsbase, names.rows)) +
               server_->column(u"select concat_ws(' ', columns, filling, coalesce(upto, '-')) from `%1`.%2"_s.arg(
                   init::itemsbase, names.status));
    }
    // The IDs a search finds, in its order.
    static QStringList ids(const datastore::SearchQuery& query) {
        OpenDatabase db(init::itemsbase);
        Rows rows = datasqlselect(*db, query.statement, query.values);
        EXPECT_TRUE(rows) << rows.reason().toStdString();
        QStringList found;
        for (; rows && !rows->eof(); rows->moveNext()) found << rows->value(1).toString();
        rows.reset();
        db.close();
        return found;
    }
    static datastore::SearchQuery search(const QString& text) {
        OpenDatabase db(init::itemsbase);
        datastore::SearchQuery query = datastore::searchquerybuilder(*db, 0, text, kContainingFind);
        db.close();
        return query;
    }
    // The search box's search finds the scan's rows in the scan's order, through the index or not.
    static void expectTheScansRows(const QStringList& texts, bool throughIndex) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            const datastore::SearchQuery query = search(text);
            EXPECT_EQ(ids(query), ids(datastore::searchquerybuilder(0, text, kContainingFind)));
            EXPECT_EQ(query.statement.contains(u"items_search"_s), throughIndex);
        }
    }
};

TEST_P(TrigramIndexTest, AnotherConnectionsWritesAreFoundThroughTheIndexInTheScansOrder) {
    for (const auto& [id, column, text] : {std::tuple{u"A01"_s, u"itemfield1"_s, u"Ladder"_s},
                                           {u"A02"_s, u"itemfield2"_s, u"crème brûlée"_s},
                                           {u"A03"_s, u"itemfield36"_s, u"saw\U0001F600blade"_s},
                                           {u"A04"_s, u"itemfield20"_s, u"100% cotton"_s},
                                           {u"A05"_s, u"itemfield5"_s, u"SN-LAD"_s},
                                           {u"A06"_s, u"itemfield16"_s, u"ladder rack"_s}}) {
        testing::execute(init::itemsbase, u"insert into items (itemfield0, %1) values (?, ?)"_s.arg(column),
                         {id, text});
    }
    // A database an earlier version made: the start makes the index and its rows go in in steps.
    dropTheIndexes();
    ASSERT_FALSE(hasIndex());
    init::initialsetup = init::SetupState::Ready;
    ASSERT_TRUE(initialisedatabasesA());
    EXPECT_TRUE(hasIndex());
    EXPECT_EQ(outsideTheIndex(), 6);
    const QStringList texts = {u"ladder"_s, u"LADDER"_s, u"creme"_s, u"brûl"_s, u"\U0001F600bl"_s, u"% co"_s,
                               u"lad"_s,    u"SN-"_s,    u"rack "_s, u"r r"_s,  u"nothing"_s};
    expectTheScansRows(texts, true);
    fold();
    EXPECT_EQ(outsideTheIndex(), 0);
    expectTheScansRows(texts, true);
    EXPECT_EQ(liveIndexes(testing::Role::Items).filter(u"items_sort"_s).size(), 6);

    // The server's own client writes: a new row, a changed text, one changed only in its letters and
    // one only in its trailing blanks, an ID renamed, a row deleted, a text emptied, and a column the
    // index does not hold.
    outside(u"insert into items (itemfield0, itemfield3) values ('B01', 'Step LADDER')"_s);
    outside(u"update items set itemfield1 = 'Ladder rack' where itemfield0 = 'A01'"_s);
    outside(u"update items set itemfield2 = 'CRÈME BRÛLÉE' where itemfield0 = 'A02'"_s);
    outside(u"update items set itemfield16 = 'ladder rack  ' where itemfield0 = 'A06'"_s);
    outside(u"update items set itemfield0 = 'A99' where itemfield0 = 'A05'"_s);
    outside(u"delete from items where itemfield0 = 'A04'"_s);
    outside(u"update items set itemfield36 = null where itemfield0 = 'A03'"_s);
    outside(u"update items set itemfield7 = 'OUT' where itemfield0 = 'A01'"_s);
    const QStringList after = texts + QStringList{u"k  "_s, u"p LA"_s, u"er ra"_s};
    expectTheScansRows(after, true);
    EXPECT_GT(outsideTheIndex(), 0);
    fold();
    EXPECT_EQ(outsideTheIndex(), 0);
    expectTheScansRows(after, true);
}

// Another desk's writes of items whose earlier changes are still noted, while a step holds those
// notes and is about to bring the items' pieces in (the holder's column, as a booking writes it; a
// delete; a new row under a deleted item's ID): each waits for the step's commit and then commits
// itself; neither the step nor a write is ended by a deadlock between them.
TEST_P(TrigramIndexTest, WritesOfNotedItemsCommitWhileAStepHoldsTheirNotes) {
    stopSubstringIndexUpkeep();
    for (const auto& [id, text] :
         {std::pair{u"A01"_s, u"Ladder"_s}, {u"A02"_s, u"Hand saw"_s}, {u"A03"_s, u"Drill"_s}, {u"A04"_s, u"Hammer"_s}})
        outside(u"insert into items (itemfield0, itemfield1) values (?, ?)"_s, {id, text});
    fold();
    outside(u"update items set itemfield1 = 'Step ladder' where itemfield0 = 'A01'"_s);
    outside(u"update items set itemfield1 = 'Saw' where itemfield0 = 'A02'"_s);
    outside(u"delete from items where itemfield0 = 'A03'"_s);
    outside(u"update items set itemfield1 = 'Claw hammer' where itemfield0 = 'A04'"_s);
    ASSERT_EQ(outsideTheIndex(), 4);
    ASSERT_TRUE(items().substringIndex->columns.contains(u"itemfield12"_s));
    const QStringList writes = {
        u"update items set itemfield12 = 'U1', itemfield7 = 'OUT' where itemfield0 = 'A01'"_s,
        u"delete from items where itemfield0 = 'A02'"_s,
        u"insert into items (itemfield0, itemfield1) values ('A03', 'Drill bits')"_s,
    };
    std::vector<std::future<QString>> written;
    bool held = false;
    setStatementTrace([&](const QString& statement) {
        if (held || !statement.startsWith(u"insert into items_search_lists "_s)) return;
        held = true;
        for (const QString& write : writes)
            written.push_back(testing::anotherDesksWrite(Backend::MySql, init::itemsbase, write));
        EXPECT_TRUE(untilWaiting(int(writes.size())));
    });
    SubstringIndexStep stepped = SubstringIndexStep::Failed;
    {
        OpenDatabase db(init::itemsbase);
        stepped = stepSubstringIndex(*db, items(), 100);
        db.close();
    }
    setStatementTrace({});
    ASSERT_TRUE(held);
    EXPECT_NE(stepped, SubstringIndexStep::Failed);
    EXPECT_NE(stepped, SubstringIndexStep::Busy);
    for (qsizetype n = 0; n < writes.size(); ++n)
        EXPECT_EQ(written.at(std::size_t(n)).get(), QString()) << writes.at(n).toStdString();
    // The writes are noted, and go into the index as the others did.
    EXPECT_EQ(outsideTheIndex(), 3);
    fold();
    EXPECT_EQ(outsideTheIndex(), 0);
    expectTheScansRows({u"ladder"_s, u"saw"_s, u"drill"_s, u"bits"_s, u"hammer"_s, u"claw"_s}, true);
}

// Two desks that start at once on a database of an earlier version: the second desk's start runs
// whole before each statement of the first one's fitting of the index, and a third connection
// inserts, changes and deletes items after it. One index is made, with one state, every write
// commits and the searches find it.
TEST_P(TrigramIndexTest, TwoStartsAtOnceMakeOneIndexWhileAThirdConnectionWrites) {
    stopSubstringIndexUpkeep();
    outside(u"insert into items (itemfield0, itemfield1) values ('A01', 'Ladder')"_s);
    const SubstringIndexNames names = substringIndexNames(*items().substringIndex);
    // The first desk's statements from its first look into the catalog for the index to its state.
    const auto making = [&](const QStringList& statements) {
        const auto from = [&](const QString& start, qsizetype at) {
            for (; at < statements.size(); ++at)
                if (statements.at(at).startsWith(start)) return at;
            return qsizetype(-1);
        };
        const qsizetype first = from(u"select count(*) from information_schema.tables"_s, 0);
        const qsizetype last = from(u"insert into %1 "_s.arg(names.status), std::max<qsizetype>(first, 0));
        return first < 0 || last < 0 ? QStringList() : statements.mid(first, last - first + 1);
    };
    dropTheIndexes();
    traceStatements();
    ASSERT_TRUE(start());
    setStatementTrace({});
    const QStringList steps = making(traced_);
    ASSERT_GT(steps.size(), 10) << traced_.join(u'\n').toStdString();
    // While the first desk holds the items table to make its triggers, the other desks' writes wait
    // for it: the second desk comes before or after that.
    bool holding = false;
    for (qsizetype step = 0; step < steps.size(); ++step) {
        const bool held = holding;
        if (steps.at(step).startsWith(u"lock tables "_s)) holding = true;
        if (steps.at(step).startsWith(u"unlock tables"_s)) holding = false;
        if (held) continue;
        SCOPED_TRACE("the second desk before " + steps.at(step).toStdString());
        stopSubstringIndexUpkeep();
        dropTheIndexes();
        outside(u"insert into items (itemfield0, itemfield1) values (?, 'Gone')"_s, {u"D%1"_s.arg(step)});
        qsizetype seen = -1;
        bool second = false;
        setStatementTrace([&](const QString& statement) {
            if (second) return;
            if (seen < 0 && !statement.startsWith(u"select count(*) from information_schema.tables"_s)) return;
            if (++seen != step) return;
            second = true;
            EXPECT_TRUE(start());
            outside(u"insert into items (itemfield0, itemfield1) values (?, ?)"_s,
                    {u"W%1"_s.arg(step), u"Written %1"_s.arg(step)});
            outside(u"update items set itemfield1 = ? where itemfield0 = 'A01'"_s, {u"Ladder %1"_s.arg(step)});
            outside(u"delete from items where itemfield0 = ?"_s, {u"D%1"_s.arg(step)});
        });
        EXPECT_TRUE(start());
        setStatementTrace({});
        EXPECT_TRUE(second);
        ASSERT_TRUE(hasIndex());
        EXPECT_EQ(server_->column(u"select count(*) from `%1`.%2"_s.arg(init::itemsbase, names.status)),
                  QStringList{u"1"_s});
        fold();
        EXPECT_EQ(outsideTheIndex(), 0);
        expectTheScansRows({u"Written"_s, u"Ladder %1"_s.arg(step), u"Gone"_s}, true);
    }
}

// A note as long as the column takes (65,535 characters, few of its pieces alike) goes in over
// several steps, none writing more of the lists than a step may (the window's thread waits for a
// step of the upkeep at a time), and a piece near its end is then found through the index as the
// scan finds it; the same once the note is saved again with another text of that length, whose
// steps also take the old pieces out. Beside it, texts of accents, cases and punctuation.
TEST_P(TrigramIndexTest, TheLongestNoteGoesInOverStepsOfTheStepsSizeAndIsFoundByAPieceNearItsEnd) {
    stopSubstringIndexUpkeep();
    const auto longest = [](char32_t seed) {
        QString note;
        quint32 state = seed;
        while (note.size() < 65535) {
            state = state * 1664525u + 1013904223u;
            note += QChar(u'a' + (state >> 24) % 26);
        }
        return note;
    };
    const QString first = longest(1);
    const QString second = longest(2);
    testing::execute(init::itemsbase, u"insert into items (itemfield0, itemfield1, itemfield36) values (?, ?, ?)"_s,
                     {u"A01"_s, u"Crème Brûlée, 100% «fresh»"_s, first});
    testing::execute(init::itemsbase, u"insert into items (itemfield0, itemfield2) values (?, ?)"_s,
                     {u"A02"_s, u"CRÈME brulee; (50%)"_s});
    const SubstringIndexNames names = substringIndexNames(*items().substringIndex);
    // The lists each step writes, counted from its statements.
    QList<qsizetype> written;
    setStatementTrace([&](const QString& statement) {
        if (statement.startsWith(u"select filling, upto, steps from %1 for update"_s.arg(names.status))) {
            written.append(0);
        } else if (!written.isEmpty() && statement.startsWith(u"insert into %1 "_s.arg(names.lists))) {
            written.last() += statement.count(u"(?, ?, ?)"_s);
        } else if (!written.isEmpty() && statement.startsWith(u"delete from %1 "_s.arg(names.lists))) {
            written.last() += statement.count(u'?') - 1;
        }
    });
    // Steps of the most rows the upkeep gives a step.
    const auto settle = [&] {
        written.clear();
        {
            OpenDatabase db(init::itemsbase);
            for (int step = 0; step < 1000; ++step) {
                const SubstringIndexStep done = stepSubstringIndex(*db, items(), 5000);
                ASSERT_NE(done, SubstringIndexStep::Failed);
                if (done == SubstringIndexStep::Done) break;
            }
        }
        EXPECT_EQ(outsideTheIndex(), 0);
        EXPECT_GT(written.size(), 2);
        for (const qsizetype lists : written) EXPECT_LE(lists, trigrams::kListsOfAStep);
    };
    settle();
    const QStringList texts = {first.right(7), first.mid(65000, 3).toUpper(),
                               u"crème"_s,     u"CREME"_s,
                               u"brûl"_s,      u"% «f"_s,
                               u"; (5"_s,      u"0%)"_s,
                               second.right(6)};
    expectTheScansRows(texts, true);
    EXPECT_EQ(ids(search(first.right(9))), QStringList{u"A01"_s});
    testing::execute(init::itemsbase, u"update items set itemfield36 = ? where itemfield0 = 'A01'"_s, {second});
    settle();
    setStatementTrace({});
    expectTheScansRows(texts, true);
    EXPECT_EQ(ids(search(second.right(9))), QStringList{u"A01"_s});
    EXPECT_EQ(ids(search(first.right(9))), QStringList());
}

// A search kept and read again later (as paging through its rows does) finds the scan's rows though
// steps brought changed rows in meanwhile: a few (kept apart for it), and an import's many (kept as
// the range of their keys).
TEST_P(TrigramIndexTest, ASearchReadAgainAfterStepsFindsTheRowsChangedMeanwhile) {
    stopSubstringIndexUpkeep();
    for (const auto& [id, text] : {std::pair{u"A01"_s, u"Ladder"_s}, {u"A02"_s, u"Hand saw"_s}})
        outside(u"insert into items (itemfield0, itemfield1) values (?, ?)"_s, {id, text});
    fold();
    const datastore::SearchQuery kept = search(u"ladder"_s);
    ASSERT_EQ(ids(kept), QStringList{u"A01"_s});
    outside(u"update items set itemfield1 = 'Step ladder' where itemfield0 = 'A02'"_s);
    fold();
    EXPECT_EQ(ids(kept), (QStringList{u"A01"_s, u"A02"_s}));
    outside(
        u"insert into items (itemfield0, itemfield1) select concat('B', lpad(seq, 4, '0')), 'Ladder rack' from "
        "seq_1_to_1500"_s);
    {
        OpenDatabase db(init::itemsbase);
        ASSERT_EQ(stepSubstringIndex(*db, items(), 5000), SubstringIndexStep::Done);
    }
    EXPECT_EQ(outsideTheIndex(), 0);
    EXPECT_EQ(ids(kept).size(), 1502);
    EXPECT_EQ(ids(kept), ids(datastore::searchquerybuilder(0, u"ladder"_s, kContainingFind)));
}

// A read of the index's state that the server refuses at a start (ended while another connection
// held it) leaves the index and its rows as they were: nothing is dropped or made on a guess, and
// the operator reads why.
TEST_P(TrigramIndexTest, AStateThatCannotBeReadAtAStartLeavesTheIndexAsItWas) {
    stopSubstringIndexUpkeep();
    for (const auto& [id, text] : {std::pair{u"A01"_s, u"Ladder"_s}, {u"A02"_s, u"Hand saw"_s}})
        outside(u"insert into items (itemfield0, itemfield1) values (?, ?)"_s, {id, text});
    fold();
    const QStringList before = indexRows();
    ASSERT_GT(before.size(), 10);
    {
        testing::RefusingTable refusing(init::itemsbase, substringIndexNames(*items().substringIndex).status);
        ASSERT_EQ(refusing.waitUntilHeld(), QString());
        const platform::Status started = start();
        EXPECT_TRUE(started.reason().contains(u"The search index of items could not be read; it is left as it is."_s))
            << started.reason().toStdString();
        EXPECT_GT(refusing.refused(), 0);
    }
    EXPECT_EQ(indexRows(), before);
    expectTheScansRows({u"ladder"_s, u"saw"_s}, true);
}

// Steps that the server keeps refusing (here a table of the index taken away; a server whose binary
// log is written statement by statement refuses them at read committed) are given up, and the log
// says so, rather than an index left half filled without a word.
TEST_P(TrigramIndexTest, StepsThatKeepFailingAreGivenUpAndTheLogSaysSo) {
    for (const auto& [id, text] : {std::pair{u"A01"_s, u"Ladder"_s}, {u"A02"_s, u"Hand saw"_s}})
        outside(u"insert into items (itemfield0, itemfield1) values (?, ?)"_s, {id, text});
    dropTheIndexes();
    ASSERT_TRUE(start());
    stopSubstringIndexUpkeep();
    ASSERT_GT(outsideTheIndex(), 0);
    outside(u"drop table "_s + substringIndexNames(*items().substringIndex).lists);
    testing::LogCapture log;
    keepSubstringIndexInStep(init::itemsbase, u"items");
    EXPECT_TRUE(testing::waitFor([] { return !substringIndexUpkeepRunning(); }, std::chrono::seconds(30)));
    EXPECT_EQ(log.lines().filter(u"Search index of items: its steps failed 20 times in a row"_s).size(), 1)
        << log.lines().join(u'\n').toStdString();
}

TEST_P(TrigramIndexTest, WhereTheIndexCannotBeMadeTheSearchScansAndTheLogSaysWhy) {
    struct Case {
        const char* name;
        QString change;  // what makes the index impossible
        bool restrictedUser;
        QString logged;
    };
    const QString user = u"notriggers%1"_s.arg(QCoreApplication::applicationPid());
    const Case cases[] = {
        {"a log-on without the right to make triggers", {}, true, u"its triggers cannot be made"_s},
        // The key's type as the catalog writes it would go into the statements that make the index.
        {"a key of a type that is no word with a width",
         u"alter table items modify itemfield0 enum('A1', 'B1') not null"_s, false,
         u"the type of its key, enum('A1','B1'), is not one that its tables can take"_s},
        {"a collation whose equality is not the LIKE's",
         u"alter table items convert to character set utf8mb4 collate utf8mb4_unicode_ci"_s, false,
         u"compares texts otherwise than character by character"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::execute(init::itemsbase, u"delete from items"_s);
        testing::execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values ('A1', 'Ladder')"_s);
        dropTheIndexes();
        if (!c.change.isEmpty()) outside(c.change);
        const QString username = datastore::dbusername;
        const QString password = datastore::dbpassword;
        if (c.restrictedUser) {
            ASSERT_TRUE(server_->exec(u"create user '%1'@'%' identified by 'pass'"_s.arg(user)));
            for (const QString* name : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase}) {
                ASSERT_TRUE(server_->exec(
                    u"grant select, insert, update, delete, create, drop, index, alter on `%1`.* to '%2'@'%'"_s.arg(
                        *name, user)));
            }
            datastore::dbusername = user;
            datastore::dbpassword = u"pass"_s;
            resetConnections();
        }
        {
            const testing::LogCapture log;
            init::initialsetup = init::SetupState::Ready;
            EXPECT_TRUE(initialisedatabasesA());
            EXPECT_FALSE(log.lines().filter(c.logged).isEmpty()) << log.lines().join(u'\n').toStdString();
        }
        EXPECT_FALSE(hasIndex());
        expectTheScansRows({u"ladder"_s, u"dde"_s}, false);
        if (c.restrictedUser) {
            datastore::dbusername = username;
            datastore::dbpassword = password;
            resetConnections();
            server_->exec(u"drop user '%1'@'%'"_s.arg(user));
        }
    }
}

// The items database of the last version that kept a row for each piece and item (its own dump, with
// its index, notes and triggers) started by this version while a second desk writes: before every
// statement of the start that changes the schema, it adds an item and changes one. Every write
// commits; the earlier index's triggers and tables are gone, this version's is there, and once its
// steps are done the searches find the scan's rows, the second desk's among them.
TEST_P(TrigramIndexTest, AnEarlierVersionsIndexIsBroughtToThisShapeAtAStartWhileASecondDeskWrites) {
    stopSubstringIndexUpkeep();
    ASSERT_TRUE(server_->exec(u"drop database if exists `%1`"_s.arg(init::itemsbase)));
    ASSERT_TRUE(server_->exec(u"create database `%1` character set utf8mb4"_s.arg(init::itemsbase)));
    {
        QProcess client;
        client.setStandardInputFile(QStringLiteral(AMBREL_EARLIER_DATABASES) + u"/fbb870c/mariadb/ambrelitems.sql"_s);
        const QString host = server_->hostAndPort();
        // As a dump without --compact sets first: the values of the generated columns are the server's.
        client.start(u"mariadb"_s,
                     {u"--no-defaults"_s, u"--init-command=SET SESSION sql_mode='NO_AUTO_VALUE_ON_ZERO'"_s,
                      u"--protocol=TCP"_s, u"--host="_s + host.section(u':', 0, 0),
                      u"--port="_s + host.section(u':', 1), u"--user="_s + server_->user(),
                      u"--password="_s + server_->password(), u"--default-character-set=utf8mb4"_s, init::itemsbase});
        ASSERT_TRUE(client.waitForFinished(60000));
        ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    }
    resetConnections();
    const SubstringIndexNames names = substringIndexNames(*items().substringIndex);
    const auto there = [&](const QString& catalog, const QString& schema, const QString& name,
                           const QStringList& parts) {
        QStringList quoted;
        for (const QString& part : parts) quoted << u"'"_s + part + u"'"_s;
        return server_
            ->column(u"select count(*) from information_schema.%1 where %2 = ? and %3 in (%4)"_s.arg(
                         catalog, schema, name, quoted.join(u", "_s)),
                     {init::itemsbase})
            .value(0)
            .toInt();
    };
    ASSERT_EQ(there(u"tables"_s, u"table_schema"_s, u"table_name"_s, names.earlierServerTables()), 4);
    ASSERT_EQ(there(u"triggers"_s, u"event_object_schema"_s, u"trigger_name"_s, names.triggers), 3);
    std::vector<std::future<QString>> written;
    int writes = 0;
    setStatementTrace([&](const QString& statement) {
        if (!statement.startsWith(u"create "_s) && !statement.startsWith(u"drop "_s) &&
            !statement.startsWith(u"alter "_s))
            return;
        ++writes;
        written.push_back(testing::anotherDesksWrite(
            Backend::MySql, init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, ?)"_s,
            {u"W%1"_s.arg(writes), u"Written while starting %1"_s.arg(writes)}));
        written.push_back(testing::anotherDesksWrite(Backend::MySql, init::itemsbase,
                                                     u"update items set itemfield2 = ? where itemfield0 = 'I3'"_s,
                                                     {u"Step maker %1"_s.arg(writes)}));
    });
    const platform::Status started = start();
    setStatementTrace({});
    EXPECT_TRUE(started) << started.reason().toStdString();
    ASSERT_GT(writes, 5);
    for (std::size_t write = 0; write < written.size(); ++write)
        EXPECT_EQ(written[write].get(), QString()) << "write " << write;
    EXPECT_EQ(there(u"tables"_s, u"table_schema"_s, u"table_name"_s, names.earlierServerTables()), 0);
    EXPECT_EQ(there(u"triggers"_s, u"event_object_schema"_s, u"trigger_name"_s, names.triggers), 0);
    EXPECT_TRUE(hasIndex());
    keepSubstringIndexInStep(init::itemsbase, u"items");
    EXPECT_TRUE(testing::waitFor([] { return !substringIndexUpkeepRunning(); }, std::chrono::seconds(30)));
    EXPECT_EQ(outsideTheIndex(), 0);
    expectTheScansRows(
        {u"Written while"_s, u"starting 3"_s, u"Step maker"_s, u"ladder"_s, u"hand saw"_s, u"batteries"_s}, true);
    EXPECT_EQ(ids(search(u"Written while"_s)).size(), writes);
}

INSTANTIATE_TEST_SUITE_P(Backends, TrigramIndexTest, ::testing::Values(Backend::MySql), testing::backendParamName);

}  // namespace
}  // namespace ambrel::databaseutils

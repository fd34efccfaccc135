// The items' substring index on the embedded back end: made by the set-up, and by the upgrade of a
// table that holds rows already, filled in steps; made again where it was made for other columns or
// lost rows; kept in step by every change; carried into backups. A search through it finds exactly
// the rows that the scan of every row finds, in the same order, also while it is being filled.
#include "data/DataTest.h"
#include "data/TestDatabases.h"

#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/TestBackends.h"
#include "data/dump/DatabaseBackup.h"
#include "data/records/RecordScreen.h"
#include "data/records/RecordStore.h"
#include "data/schema/Schema.h"
#include "data/search/LikePattern.h"
#include "data/search/ListReader.h"
#include "data/search/SubstringIndex.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "data/upgrade/SubstringIndexUpkeep.h"
#include "platform/Dates.h"
#include "support/MemoryScreen.h"
#include "support/RecordingBusyWindow.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <utility>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using ambrel::testing::execute;

constexpr int kContaining = 10;
constexpr int kStarting = 12;
constexpr int kEqual = 11;

TEST(SubstringTermsTest, PiecesOfThreeCharactersSideBySideEachOnceAndQuoted) {
    struct Case {
        const char* name;
        QString text;
        std::optional<QStringList> terms;
    };
    const Case cases[] = {
        {"too short", u"ab"_s, std::nullopt},
        {"one piece", u"abc"_s, QStringList{u"\"abc\""_s}},
        {"a piece that comes again", u"aaaa"_s, QStringList{u"\"aaa\""_s}},
        {"the last three characters besides", u"Crème"_s, QStringList{u"\"Crè\""_s, u"\"ème\""_s}},
        {"pieces side by side", u"abcdefghi"_s, QStringList{u"\"abc\""_s, u"\"def\""_s, u"\"ghi\""_s}},
        // A character beyond the first plane is one character of two code units.
        {"an emoji", u"x\U0001F600y"_s, QStringList{u"\"x\U0001F600y\""_s}},
        // FTS5 strings write a double quote twice.
        {"a double quote", u"a\"bc"_s, QStringList{u"\"a\"\"b\""_s, u"\"\"\"bc\""_s}},
        {"a NUL", u"ab"_s + QChar(0) + u"cd"_s, std::nullopt},
        {"half of a surrogate pair", u"ab"_s + QChar(0xD800) + u"cd"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(databaseutils::substringTerms(c.text), c.terms);
    }
}

class SubstringIndexTest : public ambrel::testing::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ambrel::testing::setUpDatabases();
    }

    static const databaseutils::SchemaTable& items() { return *databaseutils::schemaTable(u"items"); }

    static void addItem(const QString& id, const QString& description, const QString& column = u"itemfield1"_s) {
        execute(init::itemsbase, u"insert into items (itemfield0, %1) values (?, ?)"_s.arg(column), {id, description});
    }
    // The IDs a search finds (its statement, then those that follow it), in its order.
    static QStringList ids(const datastore::SearchQuery& query) {
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = databaseutils::datasqlselect(*db, query);
        EXPECT_TRUE(rows) << rows.reason().toStdString();
        QStringList found;
        for (; rows && !rows->eof(); rows->moveNext()) found.append(rows->value(1).toString());
        rows.reset();
        db.close();
        return found;
    }
    // The search as the search box runs it.
    static datastore::SearchQuery search(const QString& text, int findctrl = kContaining) {
        databaseutils::OpenDatabase db(init::itemsbase);
        datastore::SearchQuery query = datastore::searchquerybuilder(*db, 0, text, findctrl);
        db.close();
        return query;
    }
    static bool indexed(const datastore::SearchQuery& query) { return query.statement.contains(u"items_search"_s); }
    static bool hasIndex() {
        databaseutils::OpenDatabase db(init::itemsbase);
        const bool there = databaseutils::hasSubstringIndex(*db, *items().substringIndex);
        db.close();
        return there;
    }
    // FTS5's own check that the index holds exactly what the rows hold (a command written as an
    // insert, so on a connection that may write).
    static void expectInStep(const QString& file) {
        const QString name = u"check"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery check(db);
            EXPECT_TRUE(check.exec(u"insert into items_search (items_search) values ('integrity-check')"_s))
                << file.toStdString() << ": " << check.lastError().text().toStdString();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // Drops the index's triggers and those of its tables that are named.
    static void dropIndex(const QStringList& tables) {
        const databaseutils::SubstringIndexNames names = databaseutils::substringIndexNames(*items().substringIndex);
        for (const QString& trigger : names.triggers) execute(init::itemsbase, u"drop trigger "_s + trigger);
        for (const QString& table : tables) execute(init::itemsbase, u"drop table "_s + table);
    }
    static int noted() {
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = databaseutils::datasqlselect(*db, u"select count(*) from items_search_pending"_s);
        const int count = rows && !rows->eof() ? rows->value(1).toInt() : -1;
        rows.reset();
        db.close();
        return count;
    }
    static qint64 outside() {
        databaseutils::OpenDatabase db(init::itemsbase);
        const qint64 count = databaseutils::rowsOutsideSubstringIndex(*db, items(), 1000000);
        db.close();
        return count;
    }
    // One step of `rows` rows.
    static databaseutils::SubstringIndexStep step(qint64 rows) {
        databaseutils::OpenDatabase db(init::itemsbase);
        const databaseutils::SubstringIndexStep done = databaseutils::stepSubstringIndex(*db, items(), rows);
        db.close();
        return done;
    }
    // The index made anew, empty, its first filling to come.
    static void makeEmptyIndex() {
        databaseutils::OpenDatabase db(init::itemsbase);
        platform::Status notes = platform::Status::success();
        databaseutils::makeSubstringIndex(*db, items(), notes);
        ASSERT_TRUE(notes.messages().isEmpty()) << notes.reason().toStdString();
        db.close();
    }
    // Every row into the index.
    static void fold() {
        for (int steps = 0; steps < 100; ++steps) {
            const databaseutils::SubstringIndexStep done = step(100000);
            ASSERT_NE(done, databaseutils::SubstringIndexStep::Failed);
            if (done == databaseutils::SubstringIndexStep::Done) return;
        }
        FAIL() << "the index never came into step";
    }
    // The search as the search box runs it finds what the scan finds.
    static void expectScansRows(const QString& text) {
        SCOPED_TRACE(text.toStdString());
        const datastore::SearchQuery query = search(text);
        EXPECT_TRUE(indexed(query)) << query.statement.toStdString();
        EXPECT_EQ(ids(query), ids(datastore::searchquerybuilder(0, text, kContaining)));
    }
    // The upgrade at a start, and the steps that follow it between events.
    static void startAndWait() {
        EXPECT_EQ(databaseutils::dbcreatetablesB(init::itemsbase, u"items"_s).messages(), QStringList());
        EXPECT_TRUE(ambrel::testing::waitFor([] { return !databaseutils::substringIndexUpkeepRunning(); }));
    }
    // Items prefix00001 ... with a widget's name and one of 997 notes (no quote in the prefix).
    static void addItems(int count, const QString& prefix) {
        execute(init::itemsbase,
                u"with recursive n(x) as (select 1 union all select x + 1 from n where x < ?) insert into items "
                "(itemfield0, itemfield1, itemfield36) select ? || printf('%05d', x), printf('Widget %05d', x), "
                "printf('note %03d', x % 997) from n"_s,
                {count, prefix});
    }
};

// The steady clock of the platform moves 100 ms at each reading while it lives: every step of the
// upkeep seems to take 100 ms, so the steps shrink to their fewest rows and many of them come.
class SlowSteps {
public:
    SlowSteps() {
        platform::setSteadyClock([this] { return at_ += 100; });
    }
    ~SlowSteps() { platform::setSteadyClock({}); }
    SlowSteps(const SlowSteps&) = delete;
    SlowSteps& operator=(const SlowSteps&) = delete;

private:
    qint64 at_ = 0;
};

TEST_F(SubstringIndexTest, TheSearchThroughTheIndexFindsWhatTheScanFindsInTheSameOrder) {
    const QList<std::pair<QString, QString>> rows = {
        {u"A1"_s, u"Crème brûlée"_s}, {u"A2"_s, u"CRÈME"_s},           {u"A3"_s, u"crème"_s},
        {u"A4"_s, u"100% cotton"_s},  {u"A5"_s, u"O'Brien \"Bob\""_s}, {u"A6"_s, u"x\U0001F600y\U0001F600z"_s},
        {u"A7"_s, u"ÉCOLE"_s},        {u"A8"_s, u"école"_s},           {u"A9"_s, u"Straße"_s},
        {u"A10"_s, u"STRASSE"_s},     {u"A11"_s, u"drill bit"_s},      {u"B2"_s, u"DRILL"_s},
    };
    for (const auto& [id, description] : rows) addItem(id, description);
    // Some rows in the index, some changed since: the index's rows and the changed ones come in the
    // table's own order all the same.
    fold();
    execute(init::itemsbase, u"update items set itemfield2 = 'changed' where itemfield0 = 'A1'"_s);
    addItem(u"A12"_s, u"a note far down"_s, u"itemfield36"_s);
    // The status is not searched.
    addItem(u"A13"_s, u"drill"_s, u"itemfield7"_s);
    execute(init::itemsbase, u"delete from items where itemfield0 = 'A4'"_s);
    addItem(u"A4"_s, u"100% cotton, again"_s);

    struct Case {
        QString text;
        int findctrl;
        bool throughIndex;
    };
    const Case cases[] = {
        {u"crème"_s, kContaining, true},  {u"CRÈME"_s, kContaining, true},
        {u"école"_s, kContaining, true},  {u"Crè"_s, kStarting, true},
        {u"dri"_s, kStarting, true},      {u"RILL"_s, kContaining, true},
        {u"far do"_s, kContaining, true}, {u"% co"_s, kContaining, true},
        {u"\"Bob"_s, kContaining, true},  {u"\U0001F600y\U0001F600"_s, kContaining, true},
        {u"ss"_s, kContaining, false},    {u"straße"_s, kContaining, true},
        {u"A1"_s, kContaining, false},    {u"nothing"_s, kContaining, true},
        {u"DRILL"_s, kEqual, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(c.findctrl));
        const datastore::SearchQuery query = search(c.text, c.findctrl);
        EXPECT_EQ(indexed(query), c.throughIndex) << query.statement.toStdString();
        EXPECT_EQ(ids(query), ids(datastore::searchquerybuilder(0, c.text, c.findctrl)));
    }
    // Letter case is the back end's rule for LIKE, the index's folding notwithstanding: only the
    // letters of ASCII match in either case.
    EXPECT_EQ(ids(search(u"crème"_s)), (QStringList{u"A1"_s, u"A3"_s}));
    EXPECT_EQ(ids(search(u"rill"_s)), (QStringList{u"A11"_s, u"B2"_s}));
    // Items that came and went are found where the scan finds them.
    EXPECT_EQ(ids(search(u"cotton"_s)), QStringList{u"A4"_s});
}

// A piece that most rows hold does not keep the index from narrowing the rows to test, and where
// every piece is that common the search still finds every row: the hits stay the scan's.
TEST_F(SubstringIndexTest, PiecesThatMostRowsHoldAreLeftToTheTest) {
    execute(init::itemsbase,
            u"with recursive n(x) as (select 0 union all select x + 1 from n where x < 20500) insert into items "
            "(itemfield0, itemfield1) select printf('W%05d', x), printf('Widget %05d', x) from n"_s);
    fold();
    for (const QString& text : {u"dget 00017"_s, u"Widget"_s}) expectScansRows(text);
    EXPECT_EQ(ids(search(u"dget 00017"_s)), QStringList{u"W00017"_s});
    EXPECT_EQ(ids(search(u"Widget"_s)).size(), 20501);
    // "dge" is in every row, "t 0" in half of them: the rows proposed are those few that hold the
    // rarer pieces too.
    databaseutils::OpenDatabase db(init::itemsbase);
    const std::optional<databaseutils::SubstringNarrowing> narrowing =
        databaseutils::substringNarrowing(*db, u"items", {u"itemfield1"_s}, u"dget 00017"_s);
    ASSERT_TRUE(narrowing);
    auto proposed = databaseutils::datasqlselect(*db, u"select count(*) from items where "_s + narrowing->condition,
                                                 narrowing->values);
    ASSERT_TRUE(proposed);
    EXPECT_LT(proposed->value(1).toInt(), 100);
    proposed.reset();
    db.close();
    expectInStep(databaseutils::embeddedPath(init::itemsbase));
}

// Every change is noted by the triggers and found before and after it goes into the index; one
// that leaves the searched columns alone (the status and the units in stock) notes nothing.
TEST_F(SubstringIndexTest, EveryChangeOfTheRowsIsFoundAndGoesIntoTheIndex) {
    addItem(u"B1"_s, u"Hammer"_s);
    addItem(u"B2"_s, u"Saw"_s);
    addItem(u"B3"_s, u"Drill"_s);
    EXPECT_EQ(noted(), 3);
    EXPECT_EQ(ids(search(u"ammer"_s)), QStringList{u"B1"_s});
    fold();
    EXPECT_EQ(noted(), 0);
    execute(init::itemsbase,
            u"update items set itemfield7 = 'OUT', itemfield29 = '0', itemfield30 = 'M' where itemfield0 = 'B1'"_s);
    EXPECT_EQ(noted(), 0);
    struct Step {
        const char* name;
        QString statement;
        QString text;
        QStringList ids;
    };
    const Step steps[] = {
        {"a change", u"update items set itemfield1 = 'Mallet' where itemfield0 = 'B1'"_s, u"allet"_s, {u"B1"_s}},
        {"the old text", {}, u"ammer"_s, {}},
        {"a new ID", u"update items set itemfield0 = 'B9' where itemfield0 = 'B2'"_s, u"Saw"_s, {u"B9"_s}},
        {"a deletion", u"delete from items where itemfield0 = 'B3'"_s, u"rill"_s, {}},
        {"a row in its place",
         u"insert into items (itemfield0, itemfield1) values ('B3', 'Drill bit')"_s,
         u"rill"_s,
         {u"B3"_s}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (!step.statement.isEmpty()) execute(init::itemsbase, step.statement);
        EXPECT_EQ(ids(search(step.text)), step.ids);
    }
    // The same rows once the changes went into the index.
    const QStringList before = {ids(search(u"allet"_s)).join(u' '), ids(search(u"ammer"_s)).join(u' '),
                                ids(search(u"Saw"_s)).join(u' '), ids(search(u"rill"_s)).join(u' ')};
    fold();
    EXPECT_EQ((QStringList{ids(search(u"allet"_s)).join(u' '), ids(search(u"ammer"_s)).join(u' '),
                           ids(search(u"Saw"_s)).join(u' '), ids(search(u"rill"_s)).join(u' ')}),
              before);
    EXPECT_EQ(before, (QStringList{u"B1"_s, QString(), u"B9"_s, u"B3"_s}));
    expectInStep(databaseutils::embeddedPath(init::itemsbase));
}

TEST_F(SubstringIndexTest, AnExistingTableGetsItsIndexFilledFromTheRowsItHolds) {
    const databaseutils::SubstringIndexNames names = databaseutils::substringIndexNames(*items().substringIndex);
    struct Case {
        const char* name;
        QStringList dropped;
    };
    // A table of an earlier version; what is left of an index made in part; one of the version
    // before, which had no state.
    const Case cases[] = {{"no index", names.tables()},
                          {"the index's table alone", {names.pending, names.state}},
                          {"no state", {names.state}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute(init::itemsbase, u"delete from items"_s);
        dropIndex(c.dropped);
        ASSERT_FALSE(hasIndex());
        addItem(u"C1"_s, u"Ladder"_s);
        EXPECT_FALSE(indexed(search(u"adder"_s)));

        startAndWait();
        EXPECT_TRUE(hasIndex());
        EXPECT_TRUE(indexed(search(u"adder"_s)));
        EXPECT_EQ(ids(search(u"adder"_s)), QStringList{u"C1"_s});
        EXPECT_EQ(outside(), 0);
        expectInStep(databaseutils::embeddedPath(init::itemsbase));
        // A start brings the rows changed since into the index.
        addItem(u"C2"_s, u"Ladder, long"_s);
        EXPECT_EQ(noted(), 1);
        startAndWait();
        EXPECT_EQ(noted(), 0);
        expectInStep(databaseutils::embeddedPath(init::itemsbase));
    }
    // Once there, a start makes nothing again.
    traceStatements();
    EXPECT_TRUE(databaseutils::dbcreatetablesB(init::itemsbase, u"items"_s).ok());
    for (const QString& statement : traced_) EXPECT_FALSE(statement.startsWith(u"create"_s)) << statement.toStdString();
}

// An index that is there but does not serve today's search: made for other columns (an earlier
// version's), or short of rows because its notes were emptied (a statement through the IP share),
// so that the search would miss rows. A start makes it again, and fills it in steps.
TEST_F(SubstringIndexTest, AnIndexForOtherColumnsOrShortOfRowsIsMadeAgain) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        bool searchedThroughIt;  // taken for the index before the start
    };
    const Case cases[] = {
        {"made without the notes column",
         [] {
             databaseutils::SchemaTable older = items();
             older.substringIndex->columns.removeAll(u"itemfield36"_s);
             databaseutils::OpenDatabase db(init::itemsbase);
             platform::Status notes = platform::Status::success();
             databaseutils::makeSubstringIndex(*db, older, notes);
             EXPECT_TRUE(notes.messages().isEmpty()) << notes.reason().toStdString();
             while (databaseutils::stepSubstringIndex(*db, older, 1000) == databaseutils::SubstringIndexStep::More) {
             }
             db.close();
         },
         false},
        {"its notes emptied", [] { execute(init::itemsbase, u"delete from items_search_pending"_s); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute(init::itemsbase, u"delete from items"_s);
        fold();
        addItems(300, u"E"_s);
        c.spoil();
        EXPECT_EQ(hasIndex(), c.searchedThroughIt);
        if (c.searchedThroughIt) {
            // The search through the index as it stands misses the rows that were noted.
            EXPECT_EQ(ids(search(u"note 017"_s)), QStringList());
        }

        startAndWait();
        EXPECT_TRUE(hasIndex());
        for (const QString& text : {u"note 017"_s, u"Widget 0029"_s, u"E0030"_s}) expectScansRows(text);
        EXPECT_EQ(ids(search(u"note 017"_s)), QStringList{u"E00017"_s});
        expectInStep(databaseutils::embeddedPath(init::itemsbase));
    }
}

// While the index is being filled (its first filling, then the rows noted as changed), each step
// its own transaction, and rows change between the steps, a search finds what the scan finds.
TEST_F(SubstringIndexTest, ASearchWhileTheIndexIsFilledFindsWhatTheScanFinds) {
    addItems(700, u"F"_s);
    ASSERT_NO_FATAL_FAILURE(makeEmptyIndex());
    ASSERT_EQ(outside(), 700);
    // Changes between the steps, below and above where the filling stands, and past the last row.
    const QStringList changes = {
        u"update items set itemfield1 = 'Widget moved' where itemfield0 = 'F00650'"_s,
        u"delete from items where itemfield0 = 'F00651'"_s,
        u"update items set itemfield36 = 'note 017, again' where itemfield0 = 'F00010'"_s,
        u"insert into items (itemfield0, itemfield1) values ('F00701', 'Widget 00701')"_s,
        u"update items set itemfield0 = 'F00017b' where itemfield0 = 'F00017'"_s,
        u"delete from items where itemfield0 = 'F00012'"_s,
    };
    const QStringList texts = {u"note 017"_s, u"Widget 0065"_s, u"Widget moved"_s, u"00701"_s, u"F0001"_s};
    int steps = 0;
    databaseutils::SubstringIndexStep done = databaseutils::SubstringIndexStep::More;
    while (done == databaseutils::SubstringIndexStep::More && steps < 100) {
        SCOPED_TRACE(steps);
        for (const QString& text : texts) expectScansRows(text);
        if (steps < changes.size()) execute(init::itemsbase, changes.at(steps));
        done = step(150);
        ++steps;
    }
    EXPECT_EQ(done, databaseutils::SubstringIndexStep::Done);
    EXPECT_GT(steps, 5);
    EXPECT_EQ(outside(), 0);
    for (const QString& text : texts) expectScansRows(text);
    expectInStep(databaseutils::embeddedPath(init::itemsbase));
}

// Where a search would test many rows itself (half way through the first filling of a large table,
// or after many rows were changed at once), it tests them a range at a time, a statement each:
// every statement reads rows later in the table's order than the one before, together exactly the
// scan's rows in the scan's order (for the search box and for the record list read a part at a
// time), and before each one runs the file is free for another desk to write.
TEST_F(SubstringIndexTest, ManyRowsOutsideTheIndexAreTestedARangeAtATimeTheFileFreeBetween) {
    addItems(70000, u"R"_s);
    ASSERT_NO_FATAL_FAILURE(makeEmptyIndex());
    ASSERT_EQ(step(20000), databaseutils::SubstringIndexStep::More);
    // Changed rows below and beyond where the filling stands, noted for it: none found twice.
    execute(init::itemsbase, u"update items set itemfield1 = 'Widget 4 again' where itemfield0 = 'R00017'"_s);
    execute(init::itemsbase, u"update items set itemfield1 = 'Widget 4 too' where itemfield0 = 'R50017'"_s);
    execute(init::itemsbase, u"delete from items where itemfield0 = 'R45001'"_s);

    QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other desk"_s);
    other.setDatabaseName(databaseutils::embeddedPath(init::itemsbase));
    other.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=0"_s);
    ASSERT_TRUE(other.open());
    struct Case {
        const char* name;
        QString text;
    };
    // Hits in every part, across the ranges' boundaries; hits only where the index holds the rows.
    const Case cases[] = {{"many", u"Widget 4"_s}, {"spread", u"note 017"_s}, {"few", u"Widget 0123"_s}};
    const auto expectInTurn = [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const datastore::SearchQuery query = search(c.text);
            ASSERT_GE(query.following.size(), 2u);
            const QStringList scanned = ids(datastore::searchquerybuilder(0, c.text, kContaining));
            ASSERT_FALSE(scanned.isEmpty());

            // Another desk takes the file for writing whenever one of the following statements is
            // about to run: it is never refused.
            int refused = 0;
            int taken = 0;
            bool first = true;
            databaseutils::setStatementTrace([&](const QString&) {
                if (std::exchange(first, false)) return;
                QSqlQuery write(other);
                const bool took = write.exec(u"begin exclusive"_s) && write.exec(u"commit"_s);
                ++(took ? taken : refused);
            });
            EXPECT_EQ(ids(query), scanned);
            databaseutils::setStatementTrace({});
            EXPECT_EQ(refused, 0);
            EXPECT_EQ(taken, int(query.following.size()));

            // The record list of the table, read 200 rows at a time across the parts.
            databaseutils::OpenDatabase db(init::itemsbase);
            const std::optional<databaseutils::SubstringNarrowing> narrowing =
                databaseutils::substringNarrowing(*db, u"items", {u"itemfield1"_s, u"itemfield36"_s}, c.text);
            ASSERT_TRUE(narrowing);
            const QString test =
                databaseutils::likeTest(u"itemfield1"_s) + u" or "_s + databaseutils::likeTest(u"itemfield36"_s);
            const QVariantList patterns(2, databaseutils::containingPattern(c.text));
            databaseutils::ListReader reader(items(), narrowing->around(test), narrowing->values + patterns, {},
                                             narrowing->partsAround(test, patterns));
            QStringList listed;
            for (int part = 0; part < 1000; ++part) {
                const platform::Result<QList<QStringList>> rows = reader.next(*db, 200);
                ASSERT_TRUE(rows) << rows.reason().toStdString();
                if (rows->isEmpty()) break;
                for (const QStringList& row : *rows) listed << row.value(0);
            }
            QStringList scannedHere;
            auto rows = databaseutils::datasqlselect(*db, u"select itemfield0 from items where "_s + test, patterns);
            for (; rows && !rows->eof(); rows->moveNext()) scannedHere << rows->value(1).toString();
            rows.reset();
            db.close();
            EXPECT_EQ(listed, scannedHere);
        }
    };
    {
        SCOPED_TRACE("half way through the first filling");
        expectInTurn();
    }
    {
        SCOPED_TRACE("every row changed since the index was filled");
        fold();
        execute(init::itemsbase, u"update items set itemfield36 = itemfield36 || ' '"_s);
        ASSERT_GT(noted(), 60000);
        expectInTurn();
    }
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"other desk"_s);
}

// Rows deleted past where the first filling stands, the table's last rows among them, leave no
// note that the index held them: once filled, the index holds exactly the table's rows, and a later
// start finds nothing to make again.
TEST_F(SubstringIndexTest, DeletingTheLastRowsMidFillLeavesTheIndexAndTheTableAgreeing) {
    addItems(500, u"L"_s);
    ASSERT_NO_FATAL_FAILURE(makeEmptyIndex());
    ASSERT_EQ(step(100), databaseutils::SubstringIndexStep::More);
    execute(init::itemsbase, u"delete from items where itemfield0 > 'L00450' or itemfield0 = 'L00300'"_s);
    // The first filling reaches the table's end; the program stops before the notes go in.
    ASSERT_EQ(step(1000), databaseutils::SubstringIndexStep::More);
    for (const QString& text : {u"Widget 0045"_s, u"Widget 0030"_s, u"note 0"_s}) expectScansRows(text);

    traceStatements();
    startAndWait();
    for (const QString& statement : traced_) EXPECT_FALSE(statement.startsWith(u"create"_s)) << statement.toStdString();
    EXPECT_EQ(outside(), 0);
    for (const QString& text : {u"Widget 0045"_s, u"Widget 0030"_s, u"note 0"_s}) expectScansRows(text);
    expectInStep(databaseutils::embeddedPath(init::itemsbase));
}

// The first start after an upgrade does not wait for the index: it is filled in steps between
// events, and another desk writing to the file between two steps never finds it held.
TEST_F(SubstringIndexTest, TheUpgradeFillsTheIndexInStepsWhileTheProgramGoesOn) {
    addItems(2400, u"G"_s);
    dropIndex(databaseutils::substringIndexNames(*items().substringIndex).tables());
    const SlowSteps slow;
    databaseutils::resetSubstringIndexUpkeepFigures();

    EXPECT_EQ(databaseutils::dbcreatetablesB(init::itemsbase, u"items"_s).messages(), QStringList());
    EXPECT_EQ(outside(), 2400);
    EXPECT_TRUE(databaseutils::substringIndexUpkeepRunning());
    expectScansRows(u"Widget 0033"_s);

    // Another desk: a connection of its own that does not wait for the file, writing once after
    // each step.
    const QString desk = u"desk"_s;
    int written = 0;
    int refused = 0;
    int events = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, desk);
        db.setDatabaseName(databaseutils::embeddedPath(init::itemsbase));
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=0"_s);
        ASSERT_TRUE(db.open());
        QTimer ticks;
        int seen = 0;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            ++events;
            const int steps = databaseutils::substringIndexUpkeepFigures().steps;
            if (steps == seen || !databaseutils::substringIndexUpkeepRunning()) return;
            seen = steps;
            QSqlQuery write(db);
            const bool done =
                write.exec(u"begin immediate"_s) &&
                write.exec(u"insert into items (itemfield0, itemfield1) values ('H%1', 'Widget desk')"_s.arg(steps)) &&
                write.exec(u"commit"_s);
            if (!done) write.exec(u"rollback"_s);
            ++(done ? written : refused);
        });
        ticks.start(0);
        EXPECT_TRUE(ambrel::testing::waitFor([] { return !databaseutils::substringIndexUpkeepRunning(); }));
        ticks.stop();
        db.close();
    }
    QSqlDatabase::removeDatabase(desk);

    EXPECT_GE(databaseutils::substringIndexUpkeepFigures().steps, 10);
    EXPECT_GE(written, 10);
    EXPECT_EQ(refused, 0);
    EXPECT_GT(events, written);
    for (const QString& text : {u"Widget 0033"_s, u"Widget desk"_s}) expectScansRows(text);
    EXPECT_EQ(outside(), 0);
    expectInStep(databaseutils::embeddedPath(init::itemsbase));
}

// Another program holds the file for seconds (a shell's "begin immediate") while the index is
// filled between events: each step waits only briefly for the file and gives way, so that it comes
// again several times within the hold, after a pause that doubles each time, and the filling goes
// on once the file is free.
TEST_F(SubstringIndexTest, AnotherProgramHoldingTheFileNeverKeepsTheWindowWaiting) {
    addItems(2000, u"M"_s);
    dropIndex(databaseutils::substringIndexNames(*items().substringIndex).tables());
    const SlowSteps slow;
    databaseutils::resetSubstringIndexUpkeepFigures();
    EXPECT_EQ(databaseutils::dbcreatetablesB(init::itemsbase, u"items"_s).messages(), QStringList());
    ASSERT_TRUE(databaseutils::substringIndexUpkeepRunning());

    std::promise<void> holding;
    std::atomic<bool> released = false;
    std::thread other([&, file = databaseutils::embeddedPath(init::itemsbase)] {
        const QString name = u"other program"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(file);
            QSqlQuery hold(db);
            const bool held = db.open() && hold.exec(u"begin immediate"_s);
            holding.set_value();
            if (held) std::this_thread::sleep_for(std::chrono::seconds(3));
            hold.exec(u"commit"_s);
            hold = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        released = true;
    });
    holding.get_future().wait();
    EXPECT_TRUE(ambrel::testing::waitFor([&] { return released && !databaseutils::substringIndexUpkeepRunning(); }));
    other.join();

    // 250 ms, doubling: tried again four times within the three seconds held, each time given way
    // at once (a step that waited for the file would have come once).
    const QList<std::chrono::milliseconds> pauses = databaseutils::substringIndexUpkeepFigures().busyPauses;
    using namespace std::chrono_literals;
    ASSERT_GE(pauses.size(), 4) << pauses.size();
    EXPECT_EQ(pauses.mid(0, 4), (QList<std::chrono::milliseconds>{250ms, 500ms, 1000ms, 2000ms}));
    EXPECT_EQ(outside(), 0);
    expectScansRows(u"Widget 01999"_s);
    expectInStep(databaseutils::embeddedPath(init::itemsbase));
}

// A search that has to test many rows itself (the index not yet filled) tells the operator what is
// happening while it runs, and brings those rows into the index in steps afterwards.
TEST_F(SubstringIndexTest, ASearchThatTestsManyRowsItselfSaysSoAndBringsThemIn) {
    ambrel::testing::MemoryScreen screen;
    ambrel::testing::RecordingBusyWindow busy;
    datastore::setRecordScreen(&screen);
    databaseutils::setBusyMessage(&busy);
    struct Case {
        int rows;
        bool busyShown;
        bool keptInStep;
    };
    const Case cases[] = {{9000, false, false}, {10000, false, true}, {200000, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        databaseutils::stopSubstringIndexUpkeep();
        busy.shown.clear();
        execute(init::itemsbase, u"delete from items"_s);
        fold();
        addItems(c.rows, u"K"_s);
        screen.setText(u"Search", datastore::RecordScreen::kSingle, u"Widget 00017"_s);
        EXPECT_TRUE(datastore::dbsearch(u"items").ok());
        EXPECT_EQ(screen.text(u"Itemfield", 0), u"K00017"_s);
        EXPECT_EQ(busy.shown, c.busyShown ? QStringList{u"Search In Progress...\rThe search index is being brought up "
                                                        "to date"_s}
                                          : QStringList());
        EXPECT_FALSE(busy.open);
        EXPECT_EQ(databaseutils::substringIndexUpkeepRunning(), c.keptInStep);
    }
    databaseutils::setBusyMessage(nullptr);
    datastore::setRecordScreen(nullptr);
}

TEST_F(SubstringIndexTest, ABackupCarriesTheIndexInStepWithItsRows) {
    for (int n = 1; n <= 30; ++n) addItem(u"D%1"_s.arg(n), u"Drawer %1"_s.arg(n));
    // Gaps among the rows, which a copy might close.
    execute(init::itemsbase, u"delete from items where itemfield0 in ('D3', 'D10', 'D11', 'D29')"_s);
    fold();
    ASSERT_TRUE(databaseutils::dbbackup(init::itemsbase).ok());
    const QStringList copies = QDir(databaseutils::backupfolder()).entryList({u"ambrelitems*.bak"_s}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = QDir(databaseutils::backupfolder()).filePath(copies.first());
    expectInStep(copy);
    QStringList found;
    ambrel::testing::readSqlite(copy, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(
            u"select itemfield0 from items where rowid in (select rowid from items_search where "
            "items_search match ?)"_s);
        query.addBindValue(databaseutils::substringTerms(u"er 3"_s)->join(u' '));
        query.exec();
        while (query.next()) found.append(query.value(0).toString());
    });
    EXPECT_EQ(found, (QStringList{u"D30"_s}));
}

}  // namespace

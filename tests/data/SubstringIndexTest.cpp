// The items' substring index on the embedded back end: made by the set-up, and by the upgrade of a
// table that holds rows already; kept in step by every change; carried into backups. A search
// through it finds exactly the rows that the scan of every row finds, in the same order.
#include "data/DataTest.h"
#include "data/UpgradeTestSupport.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/DatabaseBackup.h"
#include "data/Gateway.h"
#include "data/RecordStore.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/SubstringIndex.h"
#include "data/TestBackends.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <optional>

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
    // The IDs a statement finds, in its order.
    static QStringList ids(const datastore::SearchQuery& query) {
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = databaseutils::datasqlselect(*db, query.statement, query.values);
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
    // Drops some of the index's parts: its table, its notes' table, its triggers.
    static void dropIndex(const QStringList& parts) {
        const QStringList all = databaseutils::substringIndexParts(*items().substringIndex);
        for (const QString& part : parts)
            execute(init::itemsbase, (all.indexOf(part) < 2 ? u"drop table "_s : u"drop trigger "_s) + part);
    }
    static int noted() {
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = databaseutils::datasqlselect(*db, u"select count(*) from items_search_pending"_s);
        const int count = rows && !rows->eof() ? rows->value(1).toInt() : -1;
        rows.reset();
        db.close();
        return count;
    }
    static void fold() {
        databaseutils::OpenDatabase db(init::itemsbase);
        EXPECT_TRUE(databaseutils::foldSubstringIndex(*db, items()));
        db.close();
    }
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

// A piece that most rows hold is not looked up when rarer pieces narrow enough: the hits stay the
// scan's.
TEST_F(SubstringIndexTest, PiecesThatMostRowsHoldAreLeftToTheTest) {
    execute(init::itemsbase,
            u"with recursive n(x) as (select 0 union all select x + 1 from n where x < 20500) insert into items "
            "(itemfield0, itemfield1) select printf('W%05d', x), printf('Widget %05d', x) from n"_s);
    // So many new rows go into the index at the first search.
    ASSERT_GT(noted(), 20000);
    for (const QString& text : {u"dget 00017"_s, u"Widget"_s}) {
        SCOPED_TRACE(text.toStdString());
        const datastore::SearchQuery query = search(text);
        ASSERT_TRUE(indexed(query));
        EXPECT_EQ(ids(query), ids(datastore::searchquerybuilder(0, text, kContaining)));
    }
    // "dge" is in every row; "t 0" in half of them, "001" and "017" in few.
    EXPECT_EQ(search(u"dget 00017"_s).values.first().toString(), u"\"t 0\" \"001\" \"017\""_s);
    // Where every piece is common, every piece is looked up.
    EXPECT_EQ(search(u"Widget"_s).values.first().toString(), u"\"Wid\" \"get\""_s);
    EXPECT_EQ(noted(), 0);
    expectInStep(databaseutils::embeddedPath(init::itemsbase));
}

// Every change is noted by the triggers and found before and after it goes into the index; one
// that leaves the searched columns alone (a booking) notes nothing.
TEST_F(SubstringIndexTest, EveryChangeOfTheRowsIsFoundAndGoesIntoTheIndex) {
    addItem(u"B1"_s, u"Hammer"_s);
    addItem(u"B2"_s, u"Saw"_s);
    addItem(u"B3"_s, u"Drill"_s);
    EXPECT_EQ(noted(), 3);
    EXPECT_EQ(ids(search(u"ammer"_s)), QStringList{u"B1"_s});
    fold();
    EXPECT_EQ(noted(), 0);
    execute(init::itemsbase,
            u"update items set itemfield7 = 'OUT', itemfield12 = 'U1', itemfield29 = '0' where itemfield0 = 'B1'"_s);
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
    const QStringList parts = databaseutils::substringIndexParts(*items().substringIndex);
    struct Case {
        const char* name;
        QStringList dropped;
    };
    // A table of an earlier version; and what is left of an index made in part.
    const Case cases[] = {{"no index", parts}, {"the index's table alone", parts.mid(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute(init::itemsbase, u"delete from items"_s);
        dropIndex(c.dropped);
        ASSERT_FALSE(hasIndex());
        addItem(u"C1"_s, u"Ladder"_s);
        EXPECT_FALSE(indexed(search(u"adder"_s)));

        EXPECT_EQ(databaseutils::fitExistingTable(init::itemsbase, u"items"_s).messages(), QStringList());
        EXPECT_TRUE(hasIndex());
        EXPECT_TRUE(indexed(search(u"adder"_s)));
        EXPECT_EQ(ids(search(u"adder"_s)), QStringList{u"C1"_s});
        expectInStep(databaseutils::embeddedPath(init::itemsbase));
        // A start brings the rows changed since into the index.
        addItem(u"C2"_s, u"Ladder, long"_s);
        EXPECT_EQ(noted(), 1);
        EXPECT_TRUE(databaseutils::fitExistingTable(init::itemsbase, u"items"_s).ok());
        EXPECT_EQ(noted(), 0);
        expectInStep(databaseutils::embeddedPath(init::itemsbase));
    }
    // Once there, a start makes nothing again.
    traceStatements();
    EXPECT_TRUE(databaseutils::fitExistingTable(init::itemsbase, u"items"_s).ok());
    for (const QString& statement : traced_) EXPECT_FALSE(statement.startsWith(u"create"_s)) << statement.toStdString();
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

// The record store's queries that need no record page: the search statements, the selection of a
// record by its ID, the existence check of an ID and the record counts, on the embedded files and
// on the MySQL server.
#include "data/BackendTest.h"
#include "data/TestDatabases.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordByKey.h"
#include "data/records/RecordStore.h"
#include "platform/RecordSet.h"

#include <algorithm>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using namespace Qt::StringLiterals;
using ambrel::testing::Backend;
using ambrel::testing::execute;

// One row of the table that the first test runs through searchquerybuilder. The cases pair kind 0
// with the items table, 1 with users and 2 with locations.
struct BuilderCase {
    const char* name;
    int kind;
    QString text;
    // In the cases the tens digit goes with the kind (1x items, 2x users, 3x locations), and the
    // units digit chooses containing (0), equal to (1) or starting with (2). Kind 0 with 21 or 13
    // falls back to the whole table.
    int findctrl;
    QString statementStart;  // what the statement begins with
    QString value;           // the value bound to every placeholder; none for the whole table
};

TEST(SearchQueryBuilderTest, ComposesTheStatementOfEachKindAndFindMode) {
    // The expected values show the escaping: each %, _, ! and [ of the typed text gets a ! before
    // it, and only the outer % signs added by the mode stay wildcards. So 100%_! in mode 10
    // becomes %100!%!_!!%, while [Shelf in mode 32 becomes ![Shelf% with no leading wildcard.
    const BuilderCase cases[] = {
        {"an asterisk alone is the whole table", 0, u"*"_s, 11, u"select * from items"_s, {}},
        {"an asterisk among other text is searched for", 0, u"*x"_s, 10, u"select * from items where "_s, u"%*x%"_s},
        {"a users find mode gives the whole items table", 0, u"A100"_s, 21, u"select * from items"_s, {}},
        {"a mode that nothing stores gives the whole table", 0, u"A100"_s, 13, u"select * from items"_s, {}},
        {"containing: wildcards and the escape match themselves", 0, u"100%_!"_s, 10, u"select * from items where "_s,
         u"%100!%!_!!%"_s},
        {"equal to: the text as typed, blanks included", 1, u" O'Brien "_s, 21, u"select * from users where "_s,
         u" O'Brien "_s},
        {"starting with", 2, u"[Shelf"_s, 32, u"select * from locations where "_s, u"![Shelf%"_s},
    };
    for (const BuilderCase& test : cases) {
        SCOPED_TRACE(test.name);
        const SearchQuery query = searchquerybuilder(test.kind, test.text, test.findctrl);
        EXPECT_TRUE(query.statement.startsWith(test.statementStart)) << query.statement.toStdString();
        // A null value marks the whole-table cases. There the statement must equal the expected
        // text, not just begin with it, because "select * from items" is also how a statement with
        // a where clause begins.
        if (test.value.isNull()) {
            EXPECT_EQ(query.statement, test.statementStart);
            EXPECT_TRUE(query.values.isEmpty());
            continue;
        }
        EXPECT_FALSE(query.statement.contains(test.text)) << "the text is bound, never pasted";
        // One placeholder stands for each searched column, 16 for items and 18 for the other two
        // kinds. A change to the searched columns has to change these counts too.
        const int searched = test.kind == 0 ? 16 : 18;
        EXPECT_EQ(query.values.size(), searched);
        EXPECT_EQ(query.statement.count(u'?'), searched);
        // all_of is true for an empty list, so this check means something only together with the
        // size check above.
        EXPECT_TRUE(std::all_of(query.values.begin(), query.values.end(),
                                [&](const QVariant& value) { return value.toString() == test.value; }));
    }
    // Kind 3 has no table to search, so the builder returns an empty query instead of falling back
    // to a whole table.
    EXPECT_TRUE(searchquerybuilder(3, u"A"_s, 40).isEmpty());
}

TEST(SearchQueryBuilderTest, LocationsAreSearchedByTheColumnsOfTheUserList) {
    const QString statement = searchquerybuilder(2, u"x"_s, 30).statement;
    // The operator is part of the text looked for, so a column counts only where it is compared,
    // not where its name merely appears.
    for (int column : {0, 5, 8, 18, 19, 20}) {
        EXPECT_TRUE(statement.contains(u"locfield%1 like"_s.arg(column))) << column;
    }
    // The blank after the number ends the column's name, so a longer number that starts with the
    // same digits is not taken for one of these columns.
    for (int column : {6, 7, 10, 21}) EXPECT_FALSE(statement.contains(u"locfield%1 "_s.arg(column))) << column;
}

// Each TEST_P of this fixture starts from databases set up anew, then writes rows with plain
// statements and reads them back through the functions under test.
class RecordQueriesTest : public ambrel::testing::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function, so without this
        // check the set-up would go on without a working back end.
        if (HasFatalFailure()) return;
        ambrel::testing::setUpDatabases();
    }

    // The values are bound, so IDs and descriptions such as Q'1 or O'Brien's saw need no quoting
    // here.
    void addItems(const QList<std::pair<QString, QString>>& idsAndDescriptions) {
        for (const auto& [id, description] : idsAndDescriptions) {
            execute(init::itemsbase, u"insert into items (itemfield0, itemfield1) values (?, ?)"_s, {id, description});
        }
    }
    // Runs a built query and returns the item IDs sorted, so the expected lists don't depend on
    // the order of the rows but must be in sorted order themselves.
    QStringList found(const SearchQuery& query) {
        QStringList ids;
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = databaseutils::datasqlselect(*db, query.statement, query.values);
        EXPECT_TRUE(rows) << db->errorMessage().toStdString();
        // A refused select has already been recorded as a failure above; the test of rows then
        // skips the loop and the result is an empty list.
        for (; rows && !rows->eof(); rows->moveNext()) ids.append(rows->field(u"itemfield0")->stringValue());
        // The rows are released before the connection they were read from is closed.
        rows.reset();
        db.close();
        ids.sort();
        return ids;
    }
};

TEST_P(RecordQueriesTest, TypedTextIsMatchedLiterallyInEveryFindMode) {
    // The rows come in near pairs, so that a wildcard left unescaped finds one row too many:
    // %100%% would match both A1 and A2, and A_B both A3 and A4.
    addItems({{u"A1"_s, u"100% cotton"_s},
              {u"A2"_s, u"1000 cotton"_s},
              {u"A3"_s, u"A_B"_s},
              {u"A4"_s, u"AxB"_s},
              {u"A5"_s, u"O'Brien's saw"_s},
              {u"A6"_s, u"Crème brûlée £5 at 40°"_s},
              {u"A7"_s, u"[x] box"_s},
              {u"A8"_s, u"x box"_s},
              {u"A9"_s, u"50!% off"_s}});
    // The ID is searched as well as the description: A1 in mode 11 finds the row by its ID, and A_
    // in mode 12 would match every ID from A1 to A9 if the underscore were a wildcard. O'Brien in
    // mode 11 finds nothing, because equality takes the whole cell, here "O'Brien's saw".
    struct Case {
        QString text;
        int findctrl;
        QStringList ids;
    } const cases[] = {
        {u"100%"_s, 10, {u"A1"_s}},         {u"_"_s, 10, {u"A3"_s}},
        {u"A_B"_s, 11, {u"A3"_s}},          {u"A_"_s, 12, {u"A3"_s}},
        {u"O'Brien"_s, 12, {u"A5"_s}},      {u"O'Brien"_s, 11, {}},
        {u"brûlée £5"_s, 10, {u"A6"_s}},    {u"40°"_s, 10, {u"A6"_s}},
        {u"[x]"_s, 10, {u"A7"_s}},          {u"!%"_s, 10, {u"A9"_s}},
        {u"box"_s, 10, {u"A7"_s, u"A8"_s}}, {u"A1"_s, 11, {u"A1"_s}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text.toStdString() + " / " + std::to_string(test.findctrl));
        EXPECT_EQ(found(searchquerybuilder(0, test.text, test.findctrl)), test.ids);
    }
}

TEST_P(RecordQueriesTest, AnIdIsFoundInItsOwnTableAndADuplicateIsReportedAsAsked) {
    addItems({{u"A1"_s, {}}, {u"Q'1"_s, {}}});
    execute(init::userbase, u"insert into users (userfield0) values ('U1')"_s);
    const QString itemMessage =
        u"Duplicated number for item. Could not update record.  Please check serial number settings."_s;
    // Only Report reacts to a duplicate, and how depends on the import state: with None it returns
    // the message, with Running it returns none and moves the state to Duplicates. Update and
    // Silent still answer that the ID exists but change nothing else. An ID that is not found
    // leaves the state alone in each mode tried.
    struct Case {
        const char* name;
        QString table;
        QString id;
        ExistenceCheck mode;
        ImportState before;
        bool exists;
        QStringList messages;
        ImportState after;
    } const cases[] = {
        {"reported",
         u"items"_s,
         u"A1"_s,
         ExistenceCheck::Report,
         ImportState::None,
         true,
         {itemMessage},
         ImportState::None},
        {"noted during an import",
         u"items"_s,
         u"A1"_s,
         ExistenceCheck::Report,
         ImportState::Running,
         true,
         {},
         ImportState::Duplicates},
        {"the save's check is silent",
         u"items"_s,
         u"A1"_s,
         ExistenceCheck::Update,
         ImportState::None,
         true,
         {},
         ImportState::None},
        {"statements from outside are checked silently",
         u"items"_s,
         u"A1"_s,
         ExistenceCheck::Silent,
         ImportState::Running,
         true,
         {},
         ImportState::Running},
        {"a quote is part of the ID",
         u"ITEMS"_s,
         u"Q'1"_s,
         ExistenceCheck::Report,
         ImportState::Running,
         true,
         {},
         ImportState::Duplicates},
        {"without the quote it is another ID",
         u"items"_s,
         u"Q1"_s,
         ExistenceCheck::Report,
         ImportState::None,
         false,
         {},
         ImportState::None},
        {"a user's ID is no item's",
         u"items"_s,
         u"U1"_s,
         ExistenceCheck::Report,
         ImportState::None,
         false,
         {},
         ImportState::None},
        {"no empty ID is stored",
         u"users"_s,
         u""_s,
         ExistenceCheck::Report,
         ImportState::None,
         false,
         {},
         ImportState::None},
        {"another table answers no",
         u"log"_s,
         u"A1"_s,
         ExistenceCheck::Report,
         ImportState::None,
         false,
         {},
         ImportState::None},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        responder_.clear();
        import = test.before;
        // The check reports through three channels: the answer, the notes and the shared import
        // state, which it may change. That is why the state is set anew before each case; the last
        // case ends with None, so the loop leaves it there.
        const databaseutils::Presence found = recordalreadyexists(test.table, test.id, test.mode);
        EXPECT_EQ(found.exists, test.exists);
        EXPECT_EQ(found.notes.messages(), test.messages);
        EXPECT_EQ(import, test.after);
    }
}

TEST_P(RecordQueriesTest, ARecordIsSelectedByItsIdOrByAnotherColumnOfItsKind) {
    // Item A1 and user A1 share an ID, so a lookup in the wrong table would find a row as well;
    // the two items holding U1 give the search by another column more than one hit.
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1, itemfield12) values ('A1', 'saw', 'U1')"_s);
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1, itemfield12) values ('A2', 'drill', 'U1')"_s);
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1, itemfield12) values ('A3', 'plane', '')"_s);
    execute(init::userbase, u"insert into users (userfield0, userfield1) values ('A1', 'Ann')"_s);
    struct Case {
        const char* name;
        RecordKind kind;
        QString value;
        // Left empty, it matches the value against the kind's ID column; match names another
        // column to compare, and columns limits and orders what is returned.
        KeySelect select;
        QStringList ids;  // first column of each row, in ID order
    } const cases[] = {
        {"by ID", RecordKind::Item, u"A2"_s, {}, {u"A2"_s}},
        {"the kind's own table", RecordKind::User, u"A1"_s, {}, {u"A1"_s}},
        {"an ID nobody has", RecordKind::Location, u"A1"_s, {}, {}},
        {"by another column", RecordKind::Item, u"U1"_s, {.match = u"itemfield12"_s}, {u"A1"_s, u"A2"_s}},
        {"only the columns asked for",
         RecordKind::Item,
         u"A3"_s,
         {.columns = {u"itemfield1"_s, u"itemfield0"_s}},
         {u"plane"_s}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const RecordKindRow& kind = recordKind(test.kind);
        databaseutils::OpenDatabase db(*kind.database);
        ASSERT_TRUE(db) << db.status().reason().toStdString();
        auto rows = selectByKey(*db, kind, test.value, test.select);
        ASSERT_TRUE(rows) << rows.status().reason().toStdString();
        QStringList ids;
        // Columns are counted from 1. In the case that asks for itemfield1 before itemfield0 the
        // first column is the description, hence "plane" in a list named for IDs.
        for (; !rows->eof(); rows->moveNext()) ids.append(rows->value(1).toString());
        rows.reset();
        ids.sort();
        EXPECT_EQ(ids, test.ids);
        const platform::Result<bool> stored = recordStored(*db, kind, test.value);
        ASSERT_TRUE(stored);
        // recordStored looks at the ID alone. U1 selects two items through itemfield12 but is no
        // item's ID, so a case with a match column expects false even though rows came back.
        EXPECT_EQ(*stored, test.select.match.isEmpty() && !test.ids.isEmpty());
    }

    // A refused query is no missing record: it comes back with the back end's words.
    execute(init::locbase, u"drop table locations"_s);
    const RecordKindRow& locations = recordKind(RecordKind::Location);
    databaseutils::OpenDatabase db(*locations.database);
    const platform::Result<bool> stored = recordStored(*db, locations, u"L1"_s);
    // This tests whether the query succeeded, not the bool inside the result; a plain "not stored"
    // would be a success holding false.
    EXPECT_FALSE(stored);
    EXPECT_FALSE(stored.status().reason().isEmpty());
}

TEST_P(RecordQueriesTest, RecordsAreCountedPerTable) {
    addItems({{u"A1"_s, {}}, {u"A2"_s, {}}, {u"A3"_s, {}}});
    execute(init::locbase, u"insert into locations (locfield0) values ('L1')"_s);
    // A failed count turns into -1, which no real count equals, so it can't pass for an empty
    // table.
    EXPECT_EQ(dbcount(u"items").valueOr(-1), 3);
    EXPECT_EQ(dbcount(u"Users").valueOr(-1), 0);
    EXPECT_EQ(dbcount(u"locations").valueOr(-1), 1);
    EXPECT_EQ(dbcount(u"log").valueOr(-1), 0);

    // Whether a table holds none, as the database answers; the desk's counts, out of date here,
    // are set from it.
    init::numitems = 0;
    // Both desk counts are set wrong in opposite directions, 0 for three items and 4 for no users,
    // so an answer taken from them would be wrong both times.
    init::numusers = 4;
    // The fallback is the opposite of the expected answer here and for the users below, so a
    // failed query fails the test.
    EXPECT_EQ(holdsNoRecords(u"items").valueOr(true), false);
    EXPECT_EQ(init::numitems, 3);
    EXPECT_EQ(holdsNoRecords(u"users").valueOr(false), true);
    EXPECT_EQ(init::numusers, 0);
}

// Runs each TEST_P once per back end. The SearchQueryBuilderTest cases are plain TESTs that open
// no database, so they run once.
INSTANTIATE_TEST_SUITE_P(Backends, RecordQueriesTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace

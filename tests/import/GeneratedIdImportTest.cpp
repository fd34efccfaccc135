// An import that gives its records generated IDs into a table that holds long runs of them, and
// beside another desk that adds items at that moment.
#include "ImportTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/TestDatabases.h"
#include "data/records/TakenRun.h"
#include "platform/SqlDatabase.h"
#include "support/TestServices.h"

#include <chrono>
#include <future>
#include <thread>

namespace ambrel::testing {
namespace {

using namespace Qt::StringLiterals;
using importstuff::ImportRequest;
using importstuff::SkippedRecord;

class GeneratedIdImport : public ImportTest {
protected:
    // A file of `count` records, "row 1" and on, each without an ID.
    QString rowsFile(int count) {
        QByteArray bytes;
        for (int row = 1; row <= count; ++row) bytes += "row " + QByteArray::number(row) + '\n';
        writeFile(u"rows.csv"_s, bytes);
        return path(u"rows.csv"_s);
    }
    static importstuff::ColumnMap generating() { return {.sources = {u"B"_s, u"1"_s}}; }
    void setCounter(const QString& digits, const QString& counter) {
        init::prefsdictionary.setValue(u"serialdigits"_s, digits);
        datastore::nextitemprefix.clear();
        datastore::nextitemsuffix.clear();
        datastore::nextitembody = counter;
    }
    // The items that hold a description, as "ID description", sorted: what the imports wrote.
    QStringList described() {
        QStringList found;
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = db->select(u"select itemfield0, itemfield1 from items where itemfield1 <> ''"_s);
        EXPECT_TRUE(rows) << db->errorMessage().toStdString();
        for (; rows && !rows->eof(); rows->moveNext())
            found << rows->idxField(1)->stringValue() + u' ' + rows->idxField(2)->stringValue();
        if (rows) rows->close();
        found.sort();
        return found;
    }
};

// However long the run of numbers that records hold, the import's records get the first free
// ones after it, and the numbers that its own batch wrote, not yet committed, are taken too.
TEST_P(GeneratedIdImport, RecordsGetTheFirstFreeNumbersAfterARunOfTakenOnes) {
    struct Case {
        const char* name;
        int digits;
        int first, last;     // the numbers that items hold
        QString missing;     // one of them deleted
        QStringList others;  // IDs added to them
        QString counter;     // before the import
        int records;
        QStringList written;  // "ID description"
        QList<SkippedRecord> skipped;
        QString next;  // the counter afterwards
    };
    const bool padsBlanks = backend() != Backend::Embedded;
    const Case cases[] = {
        {"after 1,500",
         6,
         1,
         1500,
         {},
         {},
         u"000001"_s,
         3,
         {u"001501 row 1"_s, u"001502 row 2"_s, u"001503 row 3"_s},
         {},
         u"001504"_s},
        // Past the last number the count starts again from the first and finds the gap; after
        // that every free number is one that this batch wrote.
        {"past the last number, then only the batch's own",
         3,
         0,
         996,
         u"500"_s,
         {},
         u"997"_s,
         5,
         {u"500 row 4"_s, u"997 row 1"_s, u"998 row 2"_s, u"999 row 3"_s},
         {{5, u"no free generated ID"_s, 5}},
         u"501"_s},
        // Where the back end pads blanks, a blank after the number is the same ID: never written over.
        {"a free number held under another spelling",
         6,
         1,
         1500,
         {},
         {u"001501 "_s},
         u"000001"_s,
         1,
         {padsBlanks ? u"001502 row 1"_s : u"001501 row 1"_s},
         {},
         padsBlanks ? u"001503"_s : u"001502"_s},
        // Last: the next case's start would delete its 100,000 rows, each noted for the search index.
        {"after 100,000",
         6,
         1,
         100000,
         {},
         {},
         u"000001"_s,
         2,
         {u"100001 row 1"_s, u"100002 row 2"_s},
         {},
         u"100003"_s},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        execute(init::itemsbase, u"delete from items"_s);
        numberedItems(test.first, test.last, test.digits);
        execute(init::itemsbase, u"delete from items where itemfield0 = ?"_s, {test.missing});
        for (const QString& id : test.others)
            execute(init::itemsbase, u"insert into items (itemfield0) values (?)"_s, {id});
        setCounter(QString::number(test.digits), test.counter);
        const auto report = import({.table = u"items"_s, .path = rowsFile(test.records)}, generating());
        EXPECT_EQ(report.inserted, test.written.size());
        EXPECT_EQ(report.skipped, test.skipped);
        EXPECT_EQ(described(), test.written);
        EXPECT_EQ(datastore::nextitembody, test.next);
        EXPECT_EQ(init::prefsdictionary.text(u"itemserialstart"_s), test.next);
    }
}

// What a desk of its own does for a new item on its own connection: the first free number counted
// from the first, then the insert. The first attempt's number and how the back end answered it,
// the number written.
struct DeskAttempts {
    QString first;
    QString refusal;
    bool refusedAsTaken = false;
    QString written;
};

platform::SqlDatabaseOptions desksConnection(Backend backend, const QString& database) {
    if (backend == Backend::Embedded) {
        return {.backend = platform::DatabaseBackend::Embedded,
                .driver = u"QSQLITE"_s,
                .file = databaseutils::embeddedPath(database),
                .busyTimeoutMilliseconds = 20000};
    }
    const MysqlServer server = mysqlServer();
    return {.backend = platform::DatabaseBackend::MySql,
            .driver = u"QMYSQL"_s,
            .host = server.host,
            .port = server.port,
            .databaseName = database,
            .userName = server.user,
            .password = server.password};
}

// Another desk adds an item while the import's batch is open: its count waits for nothing, the
// number it counts is one that the batch holds, so its add is refused as taken and the next one
// after the import's numbers is written; the import writes every record where it would have.
TEST_P(GeneratedIdImport, ADeskAddingAnItemMeanwhileNeitherWaitsOnTheImportNorTakesItsNumbers) {
    numberedItems(1, 1500);
    setCounter(u"6"_s, u"000001"_s);
    const platform::SqlDatabaseOptions options =
        desksConnection(backend(), backend() == Backend::Embedded ? init::itemsbase : serverDatabase(Role::Items));
    std::promise<void> counted;
    std::future<DeskAttempts> desk;
    std::thread thread;
    const auto anotherDesk = [&] {
        std::promise<DeskAttempts> attempts;
        desk = attempts.get_future();
        thread = std::thread([&options, &counted, attempts = std::move(attempts)]() mutable {
            DeskAttempts outcome;
            platform::SqlDatabase db(options);
            const auto nextFree = [&db] {
                return datastore::firstFreeCounter(db, datastore::recordKind(datastore::RecordKind::Item),
                                                   {.counter = u"000001"_s})
                    .valueOr(std::nullopt)
                    .value_or(QString());
            };
            if (db.connect()) {
                for (int attempt = 0; attempt < 2 && outcome.written.isEmpty(); ++attempt) {
                    const QString id = nextFree();
                    if (attempt == 0) {
                        outcome.first = id;
                        counted.set_value();
                    }
                    if (db.execute(u"insert into items (itemfield0, itemfield1) values (?, 'desk')"_s, {id})) {
                        outcome.written = id;
                    } else if (attempt == 0) {
                        outcome.refusal = db.errorMessage();
                        outcome.refusedAsTaken = db.errorIsDuplicateKey();
                    }
                }
            } else {
                outcome.refusal = db.errorMessage();
                counted.set_value();
            }
            db.close();
            attempts.set_value(outcome);
        });
    };
    int asked = 0;
    const auto report = importstuff::dbimport2(
        {.table = u"items"_s, .path = rowsFile(4)},
        {.columnMap = [] { return generating(); },
         .cancelRequested =
             [&] {
                 // After the first record: the batch holds 001501, not yet committed.
                 if (++asked == 1) {
                     anotherDesk();
                     EXPECT_EQ(counted.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready)
                         << "the desk's count waited on the import";
                 }
                 return false;
             }});
    ASSERT_TRUE(desk.valid());
    const DeskAttempts attempts = desk.get();
    thread.join();

    EXPECT_EQ(report.inserted, 4);
    EXPECT_TRUE(report.skipped.isEmpty());
    EXPECT_EQ(attempts.first, u"001501");
    EXPECT_TRUE(attempts.refusedAsTaken) << attempts.refusal.toStdString();
    EXPECT_EQ(attempts.written, u"001505");
    EXPECT_EQ(described(), (QStringList{u"001501 row 1"_s, u"001502 row 2"_s, u"001503 row 3"_s, u"001504 row 4"_s,
                                        u"001505 desk"_s}));
}

INSTANTIATE_TEST_SUITE_P(Backends, GeneratedIdImport,
                         ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc), backendParamName);

}  // namespace
}  // namespace ambrel::testing

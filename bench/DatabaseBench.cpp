// The program opens and closes its database around every operation, and the record store opens and
// searches records that way. Each benchmark here runs one such operation and, in the same run, the
// same statement on a connection that is already open, at 100,000 and at 1,000,000 items (or the
// numbers given with --items=N,N...), so that what grows with the table shows:
// - open, a bound single-row select and close through the gateway;
// - opening an item by its ID through the record store;
// - a search of the items for text inside their columns through the record store, which looks the
//   text up in the items' substring index first; against the statements it runs, on an open
//   connection, and against the scan that tests every row (today's statement without the index).
//   Both statements must find the same rows for every text tried, and the search must take under
//   100 ms.
// What the indexes cost is printed beside: the file's size with every index, without the substring
// index and without the sort keys of the record list's headings, and the time to fill the table in
// each case. The rows then go into the index in steps between events, after the filling (the notes)
// and at the first start after an upgrade (a table filled without the index): meanwhile a search must
// find the scan's rows, no step may hold the file for 200 ms or more, and a second process booking
// items on the same files, one booking every 20 ms, must never wait a second or more for one. On
// MariaDB (when the test services run), the same search at the same sizes through the server's
// substring index (the median of repeats, under 100 ms, the scan's rows), and the same costs: the
// server's files of the item database and the filling, with and without each index.
#include "EmbeddedDatabases.h"
#include "Goals.h"
#include "ItemRows.h"
#include "MariaDbItems.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookingStep.h"
#include "data/records/RecordScreen.h"
#include "data/records/RecordStore.h"
#include "data/schema/Schema.h"
#include "data/search/SubstringIndex.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "data/upgrade/SubstringIndexUpkeep.h"
#include "platform/Application.h"
#include "platform/RecordSet.h"
#include "support/MemoryScreen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using bench::itemId;
using bench::itemTitle;

const QString kSelect = QStringLiteral("select itemfield1 from items where itemfield0 = ?");
const QString kRecord = QStringLiteral("select * from items where itemfield0 = ?");
// The find mode of a search for text inside the items' columns.
constexpr int kContaining = 10;

int gItems = 0;  // the items of the present run
// The title searched for: found once, in the middle of the table.
QString searchedTitle() { return itemTitle(gItems / 2 + 17); }

testing::MemoryScreen& screen() {
    static testing::MemoryScreen memory;
    return memory;
}

// The reference: a connection of its own, open for the whole run.
class OpenConnection {
public:
    OpenConnection() {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(databaseutils::embeddedPath(init::itemsbase));
        ok_ = db.open();
    }
    ~OpenConnection() {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    bool ok() const { return ok_; }
    // Runs the statement and reads every column of every row; the IDs of the rows.
    QStringList run(const QString& statement, const QVariantList& values) const {
        QSqlQuery query(QSqlDatabase::database(kName, false));
        query.setForwardOnly(true);
        query.prepare(statement);
        for (const QVariant& value : values) query.addBindValue(value);
        query.exec();
        QStringList ids;
        while (query.next()) {
            const int columns = query.record().count();
            for (int column = 0; column < columns; ++column) benchmark::DoNotOptimize(query.value(column).toString());
            ids.append(query.value(0).toString());
        }
        return ids;
    }

private:
    static inline const QString kName = QStringLiteral("reference");
    bool ok_ = false;
};

// The statement that the record store ran for a search of the text.
datastore::SearchQuery storeSearch(const QString& text) {
    screen().setText(u"Search", datastore::RecordScreen::kSingle, text);
    std::ignore = datastore::dbsearch(u"items");
    return datastore::searchquery;
}

void GatewayOpenSelectClose(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = databaseutils::datasqlselect(*db, kSelect, {itemId(n++ % gItems)});
        benchmark::DoNotOptimize(databaseutils::getfield(rows, u"itemfield1")->stringValue());
        rows.reset();
        db.close();
    }
}

void SelectOnOpenConnection(benchmark::State& state) {
    OpenConnection reference;
    if (!reference.ok()) state.SkipWithError("cannot open the reference connection");
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(reference.run(kSelect, {itemId(n++ % gItems)}));
}

void OpenRecordThroughStore(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        if (!datastore::dbitemgoto(itemId(n++ % gItems), u"items", 0))
            state.SkipWithError("the item could not be read");
    }
    if (screen().text(u"Itemfield", 1).isEmpty()) state.SkipWithError("no item was opened");
}

void RecordSelectOnOpenConnection(benchmark::State& state) {
    OpenConnection reference;
    if (!reference.ok()) state.SkipWithError("cannot open the reference connection");
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(reference.run(kRecord, {itemId(n++ % gItems)}));
}

void TitleSearchThroughStore(benchmark::State& state) {
    for (auto _ : state) {
        screen().setText(u"Search", datastore::RecordScreen::kSingle, searchedTitle());
        if (!datastore::dbsearch(u"items")) state.SkipWithError("the search failed");
    }
    if (screen().text(u"Itemfield", 1) != searchedTitle()) state.SkipWithError("the search did not find the item");
}

// The statements the search runs, on an open connection: whether the index is there and what it was
// made for (twice: for the rows it lacks, and for the search), how many rows it lacks (up to
// 200,000), how many rows hold each piece of the text (up to 20,000, as the search counts them),
// and the search itself.
void TitleSearchStatementsOnOpenConnection(benchmark::State& state) {
    OpenConnection reference;
    if (!reference.ok()) state.SkipWithError("cannot open the reference connection");
    const datastore::SearchQuery query = storeSearch(searchedTitle());
    const QStringList terms = databaseutils::substringTerms(searchedTitle()).value_or(QStringList());
    const databaseutils::SubstringIndexNames names =
        databaseutils::substringIndexNames(*databaseutils::schemaTable(u"items")->substringIndex);
    QVariantList parts;
    for (const QString& part : names.tables() + names.triggers) parts.append(part);
    const auto indexThere = [&] {
        benchmark::DoNotOptimize(reference.run(
            QStringLiteral("select count(*) from sqlite_master where name in (?, ?, ?, ?, ?, ?)"), parts));
        benchmark::DoNotOptimize(
            reference.run(QStringLiteral("select columns, upto from items_search_state limit 2"), {}));
    };
    for (auto _ : state) {
        indexThere();
        benchmark::DoNotOptimize(reference.run(
            QStringLiteral("select count(*) from (select id from items_search_pending limit ?)"), {200000}));
        indexThere();
        for (const QString& term : terms) {
            benchmark::DoNotOptimize(reference.run(
                QStringLiteral(
                    "select count(*) from (select rowid from items_search where items_search match ? limit ?)"),
                {term, 20000}));
        }
        benchmark::DoNotOptimize(reference.run(query.statement, query.values));
    }
}

void TitleScanOnOpenConnection(benchmark::State& state) {
    OpenConnection reference;
    if (!reference.ok()) state.SkipWithError("cannot open the reference connection");
    const datastore::SearchQuery query = datastore::searchquerybuilder(0, searchedTitle(), kContaining);
    for (auto _ : state) benchmark::DoNotOptimize(reference.run(query.statement, query.values));
}

BENCHMARK(GatewayOpenSelectClose);
BENCHMARK(SelectOnOpenConnection);
BENCHMARK(OpenRecordThroughStore);
BENCHMARK(RecordSelectOnOpenConnection);
BENCHMARK(TitleSearchThroughStore)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleSearchStatementsOnOpenConnection)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleScanOnOpenConnection)->Unit(benchmark::kMillisecond)->Iterations(3);

// A second desk on the same files: this program started again with --book=<folder>, booking items
// out and back in through the booking step, one booking every 20 ms, until a file "stop" appears in
// the folder. A booking waits for the files as long as another holds them.
class OtherDesk {
public:
    struct Figures {
        int bookings = 0;
        int failed = 0;
        double longestMilliseconds = 0;
        bool ran = false;
    };

    explicit OtherDesk(const QString& folder) : folder_(folder) {
        QFile::remove(stopFile());
        desk_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--book=") + folder});
        ready_ = desk_.waitForReadyRead(60000) && desk_.readLine().startsWith("ready");
    }
    ~OtherDesk() { std::ignore = stop(); }

    Figures stop() {
        Figures figures;
        if (desk_.state() == QProcess::NotRunning) return figures;
        QFile stop(stopFile());
        if (stop.open(QIODevice::WriteOnly)) stop.close();
        desk_.waitForFinished(60000);
        const QList<QByteArray> words = desk_.readAllStandardOutput().simplified().split(' ');
        if (ready_ && words.size() == 6 && words.at(0) == "bookings") {
            figures = {.bookings = words.at(1).toInt(),
                       .failed = words.at(3).toInt(),
                       .longestMilliseconds = words.at(5).toDouble(),
                       .ran = true};
        }
        return figures;
    }

    // The desk itself, in the process started for it.
    static int book(const QString& folder) {
        platform::setAppFolderForTests(folder);
        datastore::server = platform::DatabaseBackend::Embedded;
        datastore::datalocation = folder + u'/';
        init::initialsetup = init::SetupState::Ready;
        init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
        std::printf("ready\n");
        std::fflush(stdout);
        int bookings = 0;
        int failed = 0;
        double longest = 0;
        const QString stop = folder + QStringLiteral("/stop");
        for (int n = 0; !QFile::exists(stop); ++n) {
            const datastore::Direction direction = n % 2 == 0 ? datastore::Direction::Out : datastore::Direction::In;
            QElapsedTimer clock;
            clock.start();
            const bool written =
                datastore::bookinout(
                    {.direction = direction,
                     .itemId = itemId(n / 2 % 1000),
                     .userId = QStringLiteral("U2"),
                     .userName = QStringLiteral("Desk Two"),
                     .dispnum = QStringLiteral("D2"),
                     .dueBack = direction == datastore::Direction::Out ? QStringLiteral("01/01/2030") : QString()})
                    .written();
            longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
            ++(written ? bookings : failed);
            QThread::msleep(20);
        }
        std::printf("bookings %d failed %d longest %.1f\n", bookings, failed, longest);
        return 0;
    }

private:
    QString stopFile() const { return folder_ + QStringLiteral("/stop"); }

    QString folder_;
    QProcess desk_;
    bool ready_ = false;
};

// The rows going into the index in steps between events, from `start` on, while a second desk books.
struct Steps {
    double startSeconds = 0;  // what `start` took before the steps
    double seconds = 0;       // from then until the index held every row
    int steps = 0;
    double longestStepMilliseconds = 0;
    double longestEventGapMilliseconds = 0;  // between two turns of a 10 ms timer of the window's thread
    bool searched = false;
    bool found = false;  // the search for a title half way found its item
    double searchMilliseconds = 0;
    OtherDesk::Figures desk;
    bool done = false;
};

// The longest the window's thread waited between two turns of a 10 ms timer while the upkeep's
// steps ran, until they ended; `eachTurn` runs at every turn.
double longestStallWhileKept(const std::function<void()>& eachTurn = {}) {
    double longest = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(10);
    QElapsedTimer sinceTick;
    sinceTick.start();
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        if (eachTurn) eachTurn();
        if (!databaseutils::substringIndexUpkeepRunning()) loop.quit();
        sinceTick.restart();
    });
    tick.start();
    loop.exec();
    return longest;
}

Steps inSteps(const QString& folder, int count, const std::function<void()>& start) {
    Steps steps;
    databaseutils::resetSubstringIndexUpkeepFigures();
    QElapsedTimer clock;
    clock.start();
    start();
    steps.startSeconds = double(clock.nsecsElapsed()) / 1e9;
    OtherDesk desk(folder);
    clock.restart();
    steps.longestEventGapMilliseconds = longestStallWhileKept([&] {
        if (!steps.searched && databaseutils::substringIndexUpkeepFigures().rows >= count / 2) {
            steps.searched = true;
            QElapsedTimer search;
            search.start();
            screen().setText(u"Search", datastore::RecordScreen::kSingle, searchedTitle());
            steps.found = datastore::dbsearch(u"items").ok() && screen().text(u"Itemfield", 1) == searchedTitle();
            steps.searchMilliseconds = double(search.nsecsElapsed()) / 1e6;
        }
    });
    steps.seconds = double(clock.nsecsElapsed()) / 1e9;
    steps.desk = desk.stop();
    const databaseutils::SubstringIndexUpkeepFigures figures = databaseutils::substringIndexUpkeepFigures();
    steps.steps = figures.steps;
    steps.longestStepMilliseconds = double(figures.longestStep.count());
    // The second desk's bookings note the items they change (the item list searches the holder and
    // the dates): what it booked after the last step goes in now that it stopped.
    databaseutils::keepSubstringIndexInStep(init::itemsbase, u"items");
    while (databaseutils::substringIndexUpkeepRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    databaseutils::OpenDatabase db(init::itemsbase);
    steps.done = db && databaseutils::rowsOutsideSubstringIndex(*db, *databaseutils::schemaTable(u"items"), 1) == 0;
    db.close();
    return steps;
}

// What the indexes cost: the items file's size and the time to fill it with every index, without
// the substring index (its triggers and tables) and without the sort keys of the record list's
// headings.
struct Costs {
    double fillWithIndexSeconds = 0;
    double fillWithoutSeconds = 0;
    double fillWithoutSortKeysSeconds = 0;
    double megabytesWithIndex = 0;
    double megabytesWithout = 0;
    double megabytesWithoutSortKeys = 0;
    Steps upgrade;  // the index made at a start for a table filled without it
    Steps fold;     // the rows noted by the triggers as they were filled
};

double megabytes(const QString& file) { return double(QFileInfo(file).size()) / (1024 * 1024); }

bool dropSubstringIndex(const QString& file) {
    const databaseutils::SubstringIndexNames names =
        databaseutils::substringIndexNames(*databaseutils::schemaTable(u"items")->substringIndex);
    const QString name = QStringLiteral("drop");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open();
        for (const QString& trigger : names.triggers)
            ok = ok && QSqlQuery(db).exec(QStringLiteral("drop trigger ") + trigger);
        for (const QString& table : names.tables())
            ok = ok && QSqlQuery(db).exec(QStringLiteral("drop table ") + table);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The record list's sort keys of the items: their indexes, or MariaDB's generated columns.
QStringList sortKeyNames() {
    QStringList names;
    for (const databaseutils::SchemaIndex& index : databaseutils::schemaTable(u"items")->indexes)
        if (index.sortedCell >= 0) names << index.name;
    return names;
}

bool dropSortKeys(const QString& file) {
    const QString name = QStringLiteral("drop");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open();
        for (const QString& index : sortKeyNames())
            ok = ok && QSqlQuery(db).exec(QStringLiteral("drop index ") + index);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The rows noted as they were filled going into the substring index, many at a time.
void foldNotes() {
    databaseutils::OpenDatabase db(init::itemsbase);
    while (db && databaseutils::stepSubstringIndex(*db, *databaseutils::schemaTable(u"items"), 100000) ==
                     databaseutils::SubstringIndexStep::More) {
    }
}

// The program's databases with `count` items in `folder`, the items' substring index noting the rows
// as they come and the notes then going in (brought on by the first search); and, in folders beside
// it, the same without the index, which the upgrade of an existing database then makes and fills,
// and without the sort keys.
std::optional<Costs> makeDatabases(const QString& folder, int count) {
    Costs costs;
    QElapsedTimer timer;
    gItems = count;
    init::numitems = count;
    const QString without = folder + QStringLiteral("/without");
    if (!bench::makeEmbeddedDatabases(without) || !dropSubstringIndex(databaseutils::embeddedPath(init::itemsbase)))
        return std::nullopt;
    timer.start();
    if (!bench::fillItems(databaseutils::embeddedPath(init::itemsbase), count)) return std::nullopt;
    costs.fillWithoutSeconds = double(timer.nsecsElapsed()) / 1e9;
    costs.megabytesWithout = megabytes(databaseutils::embeddedPath(init::itemsbase));
    costs.upgrade = inSteps(without, count, [] {
        if (const platform::Status fitted = databaseutils::dbcreatetablesB(init::itemsbase, QStringLiteral("items"));
            !fitted.messages().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(fitted.reason()));
    });
    databaseutils::resetConnections();

    const QString with = folder + QStringLiteral("/with");
    if (!bench::makeEmbeddedDatabases(with)) return std::nullopt;
    timer.restart();
    if (!bench::fillItems(databaseutils::embeddedPath(init::itemsbase), count)) return std::nullopt;
    costs.fillWithIndexSeconds = double(timer.nsecsElapsed()) / 1e9;
    costs.fold = inSteps(with, count, [] { std::ignore = storeSearch(searchedTitle()); });
    costs.megabytesWithIndex = megabytes(databaseutils::embeddedPath(init::itemsbase));
    databaseutils::resetConnections();

    const QString unsorted = folder + QStringLiteral("/unsorted");
    if (!bench::makeEmbeddedDatabases(unsorted) || !dropSortKeys(databaseutils::embeddedPath(init::itemsbase)))
        return std::nullopt;
    timer.restart();
    if (!bench::fillItems(databaseutils::embeddedPath(init::itemsbase), count)) return std::nullopt;
    costs.fillWithoutSortKeysSeconds = double(timer.nsecsElapsed()) / 1e9;
    foldNotes();
    costs.megabytesWithoutSortKeys = megabytes(databaseutils::embeddedPath(init::itemsbase));
    databaseutils::resetConnections();
    // The databases with every index are the ones measured.
    datastore::datalocation = with + u'/';
    return costs;
}

// The figures of the rows going in, with their goals.
bool reportSteps(const char* what, const Steps& steps) {
    std::printf(
        "%s: %d steps in %.1f s (after %.2f s before them), the window's thread free again within %.0f ms "
        "at the longest\n",
        what, steps.steps, steps.seconds, steps.startSeconds, steps.longestEventGapMilliseconds);
    bool met = bench::reportCheck("  The index then held every row", steps.done);
    met = bench::reportCheck(QStringLiteral("  Half way, a search for a title found the scan's row (%1 ms)")
                                 .arg(steps.searchMilliseconds, 0, 'f', 0)
                                 .toStdString(),
                             steps.searched && steps.found) &&
          met;
    met = bench::report("  The longest step", steps.longestStepMilliseconds, " ms", bench::under(200)) && met;
    met = bench::reportCheck(QStringLiteral("  A second desk booked meanwhile (%1 bookings, %2 refused)")
                                 .arg(steps.desk.bookings)
                                 .arg(steps.desk.failed)
                                 .toStdString(),
                             steps.desk.ran && steps.desk.bookings > 0 && steps.desk.failed == 0) &&
          met;
    met = bench::report("  Its longest booking, waiting included", steps.desk.longestMilliseconds, " ms",
                        bench::under(1000)) &&
          met;
    return met;
}

// Texts whose hits the search with the index and the scan must agree on: one title, a hundred
// titles typed in capitals, every tenth item's make, and two characters (too short for the index).
QStringList comparedTexts() {
    return {searchedTitle(), QStringLiteral("TITLE OF ITEM 00012"), QStringLiteral("Make 9"),
            QStringLiteral("le of item 0000"), QStringLiteral("88")};
}

// The IDs of a statement's rows, in its order, through the gateway.
QStringList idsOf(const datastore::SearchQuery& query) {
    QStringList ids;
    databaseutils::OpenDatabase db(init::itemsbase);
    if (databaseutils::Rows rows =
            db ? databaseutils::datasqlselect(*db, query.statement, query.values) : db.status()) {
        for (; !rows->eof(); rows->moveNext()) ids << rows->value(1).toString();
    }
    db.close();
    return ids;
}

// Whether the search through the index and the scan find the same rows for each compared text, and
// (`usedIndex`) whether the texts went through the index: on MariaDB, a text whose every piece most
// rows hold ("Make 9": "Mak", "e 9") is tested on every row, which is as quick there.
bool sameHits(bool& usedIndex, bool commonTextsScanned) {
    bool same = true;
    usedIndex = true;
    for (const QString& text : comparedTexts()) {
        const datastore::SearchQuery indexed = storeSearch(text);
        const datastore::SearchQuery scan = datastore::searchquerybuilder(0, text, kContaining);
        const QStringList found = idsOf(indexed);
        const QStringList scanned = idsOf(scan);
        if (found != scanned) {
            std::printf("\"%s\": %lld rows through the index, %lld by the scan\n", qPrintable(text),
                        qint64(found.size()), qint64(scanned.size()));
            same = false;
        }
        const bool common = text == u"Make 9" || text == u"le of item 0000";
        if (databaseutils::substringTerms(text) && !(commonTextsScanned && common) &&
            !indexed.statement.contains(QStringLiteral("items_search")))
            usedIndex = false;
    }
    return same;
}

void reportCosts(int count, const char* what, const Costs& costs) {
    const auto more = [](double with, double without) { return without > 0 ? 100 * (with / without - 1) : 0.0; };
    std::printf(
        "%s: %.1f MB with every index; %.1f MB without the substring index (%.0f %% more with it), %.1f MB "
        "without the sort keys of the list's headings (%.0f %% more with them)\n",
        what, costs.megabytesWithIndex, costs.megabytesWithout, more(costs.megabytesWithIndex, costs.megabytesWithout),
        costs.megabytesWithoutSortKeys, more(costs.megabytesWithIndex, costs.megabytesWithoutSortKeys));
    std::printf(
        "Filling %d items one statement each: %.1f s with every index; %.1f s without the substring index's "
        "triggers, %.1f s without the sort keys\n",
        count, costs.fillWithIndexSeconds, costs.fillWithoutSeconds, costs.fillWithoutSortKeysSeconds);
}

// A note of `length` characters few of whose pieces are alike, as an import may bring.
QString longNote(int length, quint32 seed) {
    QString note;
    note.reserve(length);
    for (quint32 state = seed; note.size() < length;) {
        state = state * 1664525u + 1013904223u;
        note += QChar(u'a' + (state >> 24) % 26);
    }
    return note;
}

// An item's note of 5,000, 20,000 and 65,535 characters written as another client writes it, and
// the item then saved with another note of that length (its note carries the old text and the
// new): the window's longest stall while the index takes each in (goals: under 100 ms, and on the
// database server, whose steps take a long note in parts, the longest note's within twice the
// shortest's; the embedded files' full-text table takes a note whole, in time that grows with its
// length).
bool reportLongNotes(bool inParts) {
    bool met = true;
    std::vector<double> stalls;
    quint32 seed = 1;
    for (const int length : {5000, 20000, 65535}) {
        double longest = 0;
        for (const char* how : {"written", "saved again"}) {
            {
                databaseutils::OpenDatabase db(init::itemsbase);
                std::ignore = databaseutils::datasqlexecute(
                    *db, QStringLiteral("update items set itemfield36 = ? where itemfield0 = ?"),
                    {longNote(length, seed++), itemId(gItems / 3)});
            }
            databaseutils::keepSubstringIndexInStep(init::itemsbase, u"items");
            const double stall = longestStallWhileKept();
            longest = std::max(longest, stall);
            met = bench::report("  The window's longest stall while the index takes in a note of " +
                                    std::to_string(length) + " characters " + how,
                                stall, " ms", bench::under(100)) &&
                  met;
        }
        stalls.push_back(longest);
    }
    const double ratio = stalls.back() / std::max(stalls.front(), 1.0);
    if (!inParts) {
        std::printf("  The longest note's stall / the shortest's: %.2f\n", ratio);
        return met;
    }
    return bench::report("  The longest note's stall / the shortest's", ratio, "", bench::atMost(2)) && met;
}

bool reportEmbedded(int count, const Costs& costs, const bench::FiguresReporter& times) {
    bool met = true;
    std::printf("\nWith %d items on the embedded database:\n", count);
    const auto ratio = [&](const char* what, const char* operation, const char* reference, double goal) {
        const auto ours = times.milliseconds(operation);
        const auto base = times.milliseconds(reference);
        if (ours && base && *base > 0) met = bench::report(what, *ours / *base, "", bench::atMost(goal)) && met;
    };
    ratio("Open, select and close through the gateway / select on an open connection", "GatewayOpenSelectClose",
          "SelectOnOpenConnection", 1.5);
    ratio("Opening an item by its ID through the record store / the same select on an open connection",
          "OpenRecordThroughStore", "RecordSelectOnOpenConnection", 1.5);
    ratio("A search through the record store / its statements on an open connection", "TitleSearchThroughStore",
          "TitleSearchStatementsOnOpenConnection", 1.5);
    if (const auto search = times.milliseconds("TitleSearchThroughStore"))
        met = bench::report("A search for a title through the record store", *search, " ms", bench::under(100)) && met;
    if (const auto scan = times.milliseconds("TitleScanOnOpenConnection"))
        std::printf("The same search as a scan of every row, on an open connection: %.1f ms\n", *scan);
    bool usedIndex = false;
    met = bench::reportCheck("The search through the index finds the same rows as the scan",
                             sameHits(usedIndex, false)) &&
          met;
    met = bench::reportCheck("Texts of three characters or more are looked up in the index", usedIndex) && met;
    reportCosts(count, "Items file", costs);
    met = reportSteps(
              "The rows noted as they were filled going into the index (the first search, a scan, before "
              "them)",
              costs.fold) &&
          met;
    met = reportSteps("The upgrade: the index made for the rows already there (the start's own part before them)",
                      costs.upgrade) &&
          met;
    std::printf("Long notes brought into the index:\n");
    return reportLongNotes(false) && met;
}

// The search box's search on MariaDB, through the items' substring index: the median of repeats
// (goal: under 100 ms), the rows of the scan for the compared texts, and what the indexes cost (the
// server's files and the filling, with and without each).
bool reportMariaDb(int count) {
    gItems = count;
    Costs costs;
    const auto dropping = [](const QStringList& statements) {
        return [statements](QSqlDatabase& db) {
            bool ok = true;
            for (const QString& statement : statements) ok = QSqlQuery(db).exec(statement) && ok;
            return ok;
        };
    };
    {
        const databaseutils::SubstringIndexNames names =
            databaseutils::substringIndexNames(*databaseutils::schemaTable(u"items")->substringIndex);
        QStringList drops;
        for (const QString& trigger : names.noting) drops << QStringLiteral("drop trigger ") + trigger;
        for (const QString& table : names.serverTables()) drops << QStringLiteral("drop table ") + table;
        const bench::MariaDbItems without(count, dropping(drops));
        if (!without.ready()) return bench::reportCheck("MariaDB: the items without the substring index made", false);
        costs.fillWithoutSeconds = without.fillSeconds();
        costs.megabytesWithout = without.megabytes();
    }
    {
        QStringList drops;
        for (const QString& column : sortKeyNames()) drops << QStringLiteral("alter table items drop column ") + column;
        const bench::MariaDbItems unsorted(count, dropping(drops));
        if (!unsorted.ready()) return bench::reportCheck("MariaDB: the items without the sort keys made", false);
        costs.fillWithoutSortKeysSeconds = unsorted.fillSeconds();
        foldNotes();
        costs.megabytesWithoutSortKeys = unsorted.megabytes();
    }
    const bench::MariaDbItems database(count);
    if (!database.ready()) {
        std::printf("\nMariaDB: the %d items could not be made\n", count);
        return false;
    }
    costs.fillWithIndexSeconds = database.fillSeconds();
    QElapsedTimer folding;
    folding.start();
    foldNotes();
    const double folded = double(folding.nsecsElapsed()) / 1e9;
    costs.megabytesWithIndex = database.megabytes();
    {
        const databaseutils::SubstringIndexNames names =
            databaseutils::substringIndexNames(*databaseutils::schemaTable(u"items")->substringIndex);
        QStringList parts;
        for (const QString& table : QStringList{u"items"_s} + names.serverTables())
            parts << QStringLiteral("%1 %2 MB").arg(table).arg(database.tableMegabytes(table), 0, 'f', 1);
        std::printf("The item database's files: %s\n", qPrintable(parts.join(u", "_s)));
    }

    std::printf("\nWith %d items on MariaDB:\n", count);
    std::printf("The rows noted as they were filled going into the substring index, 100,000 at a time: %.1f s\n",
                folded);
    bool found = true;
    const bench::Spread search = bench::repeated(
        [&] {
            return bench::secondsOf([&] {
                       screen().setText(u"Search", datastore::RecordScreen::kSingle, searchedTitle());
                       found = datastore::dbsearch(u"items").ok() &&
                               screen().text(u"Itemfield", 1) == searchedTitle() && found;
                   }) *
                   1000;
        },
        {.runs = 7, .seconds = 1.0});
    bool met = bench::report("A search for a title through the record store", search, " ms", bench::under(100));
    met = bench::reportCheck("  It found the item", found) && met;
    const datastore::SearchQuery scan = datastore::searchquerybuilder(0, searchedTitle(), kContaining);
    const bench::Spread scanned = bench::repeated(
        [&] {
            return bench::secondsOf([&] {
                       databaseutils::OpenDatabase db(init::itemsbase);
                       benchmark::DoNotOptimize(databaseutils::datasqlselect(*db, scan.statement, scan.values).ok());
                       db.close();
                   }) *
                   1000;
        },
        {.runs = 3, .seconds = 0});
    std::printf("The same search as a scan of every row: %.0f ms (median of %d)\n", scanned.median, scanned.count);
    bool usedIndex = false;
    met =
        bench::reportCheck("The search through the index finds the same rows as the scan", sameHits(usedIndex, true)) &&
        met;
    met = bench::reportCheck("Texts of three characters or more are looked up in the index", usedIndex) && met;
    reportCosts(count, "The server's files of the item database", costs);
    met = bench::report("  What the substring index adds to the item database's files",
                        100 * (costs.megabytesWithIndex / std::max(costs.megabytesWithout, 0.001) - 1), " %",
                        bench::atMost(100)) &&
          met;
    met = bench::report("  Bringing the rows noted as they were filled into the index", folded, " s",
                        bench::under(120)) &&
          met;
    std::printf("Long notes brought into the index:\n");
    return reportLongNotes(true) && met;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strncmp(argv[1], "--book=", 7) == 0)
        return OtherDesk::book(QString::fromLocal8Bit(argv[1] + 7));
    const std::vector<int> counts = bench::itemCounts(argc, argv);
    const bool embedded = !bench::mariaDbAlone(argc, argv);
    benchmark::Initialize(&argc, argv);
    datastore::setRecordScreen(&screen());
    bool met = true;
    for (const int count : embedded ? counts : std::vector<int>()) {
        const std::unique_ptr<QTemporaryDir> folder = bench::memoryFolder();
        platform::setAppFolderForTests(folder->path());
        const std::optional<Costs> costs = folder->isValid() ? makeDatabases(folder->path(), count) : std::nullopt;
        if (!costs) {
            std::fprintf(stderr, "Cannot make the benchmark database of %d items\n", count);
            return 1;
        }
        gItems = count;
        bench::FiguresReporter times;
        benchmark::RunSpecifiedBenchmarks(&times);
        met = reportEmbedded(count, *costs, times) && met;
        databaseutils::resetConnections();
    }
    if (bench::MariaDbItems::available()) {
        for (const int count : counts) met = reportMariaDb(count) && met;
    } else {
        std::printf("\nMariaDB: not measured (./test.sh's services are not running)\n");
    }
    std::printf("\nEvery goal %s\n", met ? "met" : "NOT MET");
    datastore::setRecordScreen(nullptr);
    databaseutils::resetConnections();
    benchmark::Shutdown();
    return 0;
}

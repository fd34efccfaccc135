// The program opens and closes its database around every operation, and the record store opens and
// searches records that way. Each benchmark here runs one such operation and, in the same run, the
// same statement on a connection that is already open; the ratios are printed at the end:
// - open, a bound single-row select and close through the gateway;
// - opening an item by its ID through the record store;
// - a title search of the items through the record store, and how long it takes.
// The record store works on an in-memory stand-in of the main window, so that the figures are the
// store's and not the drawing of its controls.
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/RecordScreen.h"
#include "data/RecordStore.h"
#include "data/SchemaUpgrade.h"
#include "platform/Application.h"
#include "platform/RecordSet.h"
#include "support/MemoryScreen.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace ambrel;

constexpr int kRows = 100000;
const QString kSelect = QStringLiteral("select itemfield1 from items where itemfield0 = ?");
const QString kRecord = QStringLiteral("select * from items where itemfield0 = ?");

QString itemId(int n) { return QStringLiteral("ITEM%1").arg(n, 6, 10, QLatin1Char('0')); }
QString itemTitle(int n) { return QStringLiteral("Title of item %1").arg(n, 6, 10, QLatin1Char('0')); }
// The title searched for: found once, in the middle of the table.
QString searchedTitle() { return itemTitle(kRows / 2 + 17); }

testing::MemoryScreen& screen() {
    static testing::MemoryScreen memory;
    return memory;
}

bool makeDatabase(const QString& folder) {
    datastore::server = platform::DatabaseBackend::Embedded;
    datastore::datalocation = folder + u'/';
    if (!databaseutils::createnewdb(init::itemsbase)) return false;
    if (!databaseutils::dbcreatetablesB(init::itemsbase, QStringLiteral("items")).messages().isEmpty()) return false;
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db || !db->transaction()) return false;
    bool ok = true;
    for (int n = 0; n < kRows && ok; ++n) {
        ok = databaseutils::datasqlexecute(
                 *db,
                 QStringLiteral("insert into items (itemfield0, itemfield1, itemfield2, itemfield3, itemfield7, "
                                "itemfield16, itemfield29) values (?, ?, ?, ?, 'IN', ?, '1')"),
                 {itemId(n), itemTitle(n), QStringLiteral("Make %1").arg(n % 97),
                  QStringLiteral("Model %1").arg(n % 89), QStringLiteral("Category %1").arg(n % 13)})
                 .ok();
    }
    ok = ok && db->commit();
    db.close();
    return ok;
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
    // Runs the statement and reads every column of every row.
    int run(const QString& statement, const QVariantList& values) const {
        QSqlQuery query(QSqlDatabase::database(kName, false));
        query.setForwardOnly(true);
        query.prepare(statement);
        for (const QVariant& value : values) query.addBindValue(value);
        query.exec();
        int rows = 0;
        while (query.next()) {
            const int columns = query.record().count();
            for (int column = 0; column < columns; ++column) benchmark::DoNotOptimize(query.value(column).toString());
            ++rows;
        }
        return rows;
    }

private:
    static inline const QString kName = QStringLiteral("reference");
    bool ok_ = false;
};

void GatewayOpenSelectClose(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        databaseutils::OpenDatabase db(init::itemsbase);
        auto rows = databaseutils::datasqlselect(*db, kSelect, {itemId(n++ % kRows)});
        benchmark::DoNotOptimize(databaseutils::getfield(rows, u"itemfield1")->stringValue());
        rows.reset();
        db.close();
    }
}

void SelectOnOpenConnection(benchmark::State& state) {
    OpenConnection reference;
    if (!reference.ok()) state.SkipWithError("cannot open the reference connection");
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(reference.run(kSelect, {itemId(n++ % kRows)}));
}

void OpenRecordThroughStore(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        if (!datastore::dbitemgoto(itemId(n++ % kRows), u"items", 0)) state.SkipWithError("the item could not be read");
    }
    if (screen().text(u"Itemfield", 1).isEmpty()) state.SkipWithError("no item was opened");
}

void RecordSelectOnOpenConnection(benchmark::State& state) {
    OpenConnection reference;
    if (!reference.ok()) state.SkipWithError("cannot open the reference connection");
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(reference.run(kRecord, {itemId(n++ % kRows)}));
}

void TitleSearchThroughStore(benchmark::State& state) {
    for (auto _ : state) {
        screen().setText(u"Search", datastore::RecordScreen::kSingle, searchedTitle());
        if (!datastore::dbsearch(u"items")) state.SkipWithError("the search failed");
    }
    if (screen().text(u"Itemfield", 1) != searchedTitle()) state.SkipWithError("the search did not find the item");
}

void TitleSearchOnOpenConnection(benchmark::State& state) {
    OpenConnection reference;
    if (!reference.ok()) state.SkipWithError("cannot open the reference connection");
    const datastore::SearchQuery query = datastore::searchquerybuilder(0, searchedTitle(), 10);
    for (auto _ : state) benchmark::DoNotOptimize(reference.run(query.statement, query.values));
}

BENCHMARK(GatewayOpenSelectClose);
BENCHMARK(SelectOnOpenConnection);
BENCHMARK(OpenRecordThroughStore);
BENCHMARK(RecordSelectOnOpenConnection);
BENCHMARK(TitleSearchThroughStore)->Unit(benchmark::kMillisecond);
BENCHMARK(TitleSearchOnOpenConnection)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // In nanoseconds, whatever unit a benchmark reports in.
                times[run.run_name.function_name] = run.GetAdjustedRealTime() *
                                                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    void ratio(const char* what, const std::string& operation, const std::string& reference, const char* goal) const {
        const auto found = times.find(operation);
        const auto base = times.find(reference);
        if (found == times.end() || base == times.end() || base->second <= 0) return;
        std::printf("%s: %.2f (goal %s)\n", what, found->second / base->second, goal);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    platform::setAppFolderForTests(folder.path());
    if (!folder.isValid() || !makeDatabase(folder.path())) {
        std::fprintf(stderr, "Cannot make the benchmark database\n");
        return 1;
    }
    init::numitems = kRows;
    datastore::setRecordScreen(&screen());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nWith %d items:\n", kRows);
    reporter.ratio("Open, select and close through the gateway / select on an open connection",
                   "GatewayOpenSelectClose", "SelectOnOpenConnection", "<= 1.5");
    reporter.ratio("Opening an item by its ID through the record store / the same select on an open connection",
                   "OpenRecordThroughStore", "RecordSelectOnOpenConnection", "<= 1.5");
    reporter.ratio("A title search through the record store / the same statement on an open connection",
                   "TitleSearchThroughStore", "TitleSearchOnOpenConnection", "<= 1.2");
    if (const auto search = reporter.times.find("TitleSearchThroughStore"); search != reporter.times.end()) {
        std::printf("A title search through the record store takes %.1f ms (goal < 100 ms)\n", search->second / 1e6);
    }
    datastore::setRecordScreen(nullptr);
    databaseutils::resetConnections();
    benchmark::Shutdown();
    return 0;
}

// The program opens and closes its database around every operation. This compares one such
// operation (open, a bound single-row select, close, through the gateway) with the same select
// on a connection that is already open, and prints the ratio.
#include "core/Datastore.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SchemaUpgrade.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace ambrel;

const QString kName = QStringLiteral("benchitems");
const QString kSelect = QStringLiteral("select itemfield1 from items where itemfield0 = ?");
constexpr int kRows = 1000;

QString itemId(int n) { return QStringLiteral("ITEM%1").arg(n, 6, 10, QLatin1Char('0')); }

bool makeDatabase(const QString& folder) {
    datastore::server = platform::DatabaseBackend::Embedded;
    datastore::datalocation = folder + u'/';
    databaseutils::createnewdb(kName);
    databaseutils::dbcreatetablesB(kName, QStringLiteral("items"));
    const databaseutils::Connection db = databaseutils::dbopen(kName);
    if (!db || !db->transaction()) return false;
    bool ok = true;
    for (int n = 0; n < kRows && ok; ++n) {
        ok = databaseutils::datasqlexecute(*db,
                                           QStringLiteral("insert into items (itemfield0, itemfield1) values (?, ?)"),
                                           {itemId(n), QStringLiteral("Item number %1").arg(n)})
                 .ok();
    }
    ok = ok && db->commit();
    databaseutils::dbclose(db);
    return ok;
}

void OpenSelectCloseThroughTheGateway(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        const databaseutils::Connection db = databaseutils::dbopen(kName);
        auto rows = databaseutils::datasqlselect(*db, kSelect, {itemId(n++ % kRows)});
        benchmark::DoNotOptimize(databaseutils::getfield(rows, u"itemfield1")->stringValue());
        rows.reset();
        databaseutils::dbclose(db);
    }
}

void SelectOnAnOpenConnection(benchmark::State& state) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
        db.setDatabaseName(databaseutils::embeddedPath(kName));
        if (!db.open()) state.SkipWithError("cannot open the reference connection");
        int n = 0;
        for (auto _ : state) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(kSelect);
            query.addBindValue(itemId(n++ % kRows));
            query.exec();
            query.next();
            benchmark::DoNotOptimize(query.value(0).toString());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reference"));
}

BENCHMARK(OpenSelectCloseThroughTheGateway);
BENCHMARK(SelectOnAnOpenConnection);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !makeDatabase(folder.path())) {
        std::fprintf(stderr, "Cannot make the benchmark database\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto gateway = reporter.times.find("OpenSelectCloseThroughTheGateway");
    const auto reference = reporter.times.find("SelectOnAnOpenConnection");
    if (gateway != reporter.times.end() && reference != reporter.times.end() && reference->second > 0) {
        std::printf("Open, select and close through the gateway / select on an open connection: %.1f\n",
                    gateway->second / reference->second);
    }
    benchmark::Shutdown();
    return 0;
}

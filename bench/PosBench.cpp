// The point of sale's speed. Building a sale: 1,000 distinct items scanned into one sale and then
// each once more, every scan looked up and added as a line (or merged), against the same lookups
// (the item's row and its picture) made by bound selects on a connection opened once; prints the
// ratio (goal: at most 1.5) and the time of a scan into a sale of 1,000 lines. Finishing: a sale of
// 100 lines booked out and recorded, against the same rows written by bound statements, one
// transaction per booking (goal: at most 1.5). The files live on a memory file system when there
// is one.
#include "Goals.h"

#include "EmbeddedDatabases.h"
#include "PlainBookings.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "pos/ProductLookup.h"
#include "pos/SaleFinish.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace ambrel;

constexpr int kItems = 1'000;
constexpr int kSaleLines = 100;

QString itemId(int n) { return QStringLiteral("P%1").arg(n, 5, 10, QLatin1Char('0')); }

bool makeDatabases(const QString& folder, int items) {
    if (!bench::makeEmbeddedDatabases(folder)) return false;
    databaseutils::OpenDatabase db(init::itemsbase);
    bool ok = db && db->transaction();
    for (int n = 0; n < items && ok; ++n) {
        ok = databaseutils::datasqlexecute(
                 *db,
                 QStringLiteral("insert into items (itemfield0, itemfield1, itemfield7, itemfield29, itemfield31) "
                                "values (?, 'Widget', 'IN', '100', '0.99-10%')"),
                 {itemId(n)})
                 .ok();
    }
    ok = ok && db->commit();
    db.close();
    databaseutils::OpenDatabase users(init::userbase);
    ok = ok && users &&
         databaseutils::datasqlexecute(*users, QStringLiteral("insert into users (userfield0) values ('U1')")).ok();
    users.close();
    return ok;
}

QString gFolder;
double gBuildRatio = 0;
double gScanMsAtFullSale = 0;
double gFinishRatio = 0;

// The lookups alone, on a connection opened once.
class PlainLookups {
public:
    explicit PlainLookups(const QString& file) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plainlookups"));
        db_.setDatabaseName(file);
        db_.open();
    }
    ~PlainLookups() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("plainlookups"));
    }
    bool lookup(const QString& code) {
        QSqlQuery item(db_);
        item.prepare(QStringLiteral(
            "select itemfield1, itemfield29, itemfield30, itemfield31, itemfield32 from items where itemfield0 = ?"));
        item.addBindValue(code);
        bool ok = item.exec() && item.next();
        QSqlQuery picture(db_);
        picture.prepare(QStringLiteral("select Picture from Pictures where ID = ?"));
        picture.addBindValue(code);
        return ok && picture.exec();
    }

private:
    QSqlDatabase db_;
};

bool scan(pos::Sale& sale, const QString& code) {
    const platform::Result<pos::Product> product = pos::lookupProduct(code);
    if (!product) return false;
    return sale
        .add({.code = code,
              .description = product->description,
              .price = product->prices.price,
              .discount = product->prices.discount,
              .rate = product->prices.rate,
              .quantity = 1})
        .ok();
}

void BuildingASaleAgainstTheLookupsAlone(benchmark::State& state) {
    const QString folder = gFolder + QStringLiteral("/build");
    if (!makeDatabases(folder, kItems)) state.SkipWithError("cannot make the databases");
    double saleSeconds = 0;
    double plainSeconds = 0;
    double repeatSeconds = 0;
    bool ok = true;
    for (auto _ : state) {
        PlainLookups plain(folder + u'/' + init::itemsbase + QStringLiteral(".amb"));
        pos::Sale sale;
        // In turns, so that whatever else the machine does weighs on both alike.
        constexpr int kTurn = 100;
        for (int round = 0; round < 2; ++round) {
            for (int first = 0; first < kItems; first += kTurn) {
                QElapsedTimer clock;
                clock.start();
                for (int n = first; n < first + kTurn; ++n) ok = plain.lookup(itemId(n)) && ok;
                plainSeconds += clock.nsecsElapsed() / 1e9;
                clock.restart();
                for (int n = first; n < first + kTurn; ++n) ok = scan(sale, itemId(n)) && ok;
                const double turn = clock.nsecsElapsed() / 1e9;
                saleSeconds += turn;
                if (round == 1) repeatSeconds += turn;
            }
        }
        ok = ok && sale.size() == kItems && sale.lines().back().entry.quantity == 2;
        state.SetIterationTime(saleSeconds);
    }
    if (!ok) state.SkipWithError("a scan failed");
    state.counters["plain_ms"] = plainSeconds * 1000;
    gBuildRatio = plainSeconds > 0 ? saleSeconds / plainSeconds : 0;
    gScanMsAtFullSale = repeatSeconds * 1000 / kItems;
}

void FinishingASaleAgainstPlainStatements(benchmark::State& state) {
    const QString plainFolder = gFolder + QStringLiteral("/plain");
    const QString saleFolder = gFolder + QStringLiteral("/sale");
    if (!makeDatabases(plainFolder, kSaleLines) || !makeDatabases(saleFolder, kSaleLines)) {
        state.SkipWithError("cannot make the databases");
    }
    double saleSeconds = 0;
    double plainSeconds = 0;
    bool ok = true;
    for (auto _ : state) {
        QElapsedTimer clock;
        {
            bench::PlainBookings plain(plainFolder);
            clock.start();
            for (int n = 0; n < kSaleLines; ++n) {
                ok = plain.book({.direction = datastore::Direction::Out,
                                 .itemId = itemId(n),
                                 .userId = QStringLiteral("U1"),
                                 .dispnum = QStringLiteral("S1"),
                                 .price = QStringLiteral("0.99"),
                                 .discount = QStringLiteral("0.10"),
                                 .tax = QStringLiteral("0.16")}) &&
                     ok;
            }
            plainSeconds += clock.nsecsElapsed() / 1e9;
        }
        datastore::server = platform::DatabaseBackend::Embedded;
        datastore::datalocation = saleFolder + u'/';
        pos::Sale sale;
        for (int n = 0; n < kSaleLines; ++n) ok = scan(sale, itemId(n)) && ok;
        clock.restart();
        const pos::FinishOutcome outcome =
            pos::finishSale(sale, {.customer = QStringLiteral("U1"), .details = {}},
                            {.extendLoan = [](const platform::Question&) { return true; },
                             .takeFromHolder = [](const platform::Question&) { return true; },
                             .reserveBehindOthers = [](const platform::Question&) { return true; }});
        saleSeconds += clock.nsecsElapsed() / 1e9;
        ok = ok && outcome.finished();
        state.SetIterationTime(saleSeconds);
    }
    if (!ok) state.SkipWithError("the sale was not finished");
    state.counters["plain_ms"] = plainSeconds * 1000;
    gFinishRatio = plainSeconds > 0 ? saleSeconds / plainSeconds : 0;
}

BENCHMARK(BuildingASaleAgainstTheLookupsAlone)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FinishingASaleAgainstPlainStatements)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    init::prefsdictionary.setValue(QStringLiteral("bookingmode"), 8);
    init::prefsdictionary.setValue(QStringLiteral("vatrate"), QStringLiteral("17.5"));
    init::prefsdictionary.setValue(QStringLiteral("dispnumbody"), QStringLiteral("1"));
    const std::unique_ptr<QTemporaryDir> folder = bench::memoryFolder();
    if (!folder->isValid()) return 1;
    gFolder = folder->path();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("A scan into a sale of %d lines: %.3f ms\n", kItems, gScanMsAtFullSale);
    bench::report(
        QStringLiteral("%1 items scanned twice into one sale / the same lookups alone").arg(kItems).toStdString(),
        gBuildRatio, "", bench::atMost(1.5));
    bench::report(QStringLiteral("Finishing a sale of %1 lines / the same rows by bound statements")
                      .arg(kSaleLines)
                      .toStdString(),
                  gFinishRatio, "", bench::atMost(1.5));
    benchmark::Shutdown();
    return 0;
}

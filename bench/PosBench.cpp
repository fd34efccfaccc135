// The point of sale's speed. Building a sale: 1,000 distinct items scanned into one sale and then
// each once more, every scan looked up and added as a line (or merged), against the same lookups
// (the item's row and its picture) made by bound selects on a connection opened once; prints the
// ratio (goal: at most 1.5) and the time of a scan into a sale of 1,000 lines. Finishing: a sale of
// 100 lines booked out and recorded, against the same rows written by bound statements, one
// transaction per booking (goal: at most 1.5). Each ratio is the median of repeated pairs (Repeats.h),
// each side of a finishing pair on a fresh copy of the same databases. The files live on a memory
// file system when there is one.
#include "Goals.h"

#include "EmbeddedDatabases.h"
#include "PlainBookings.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "pos/ProductLookup.h"
#include "pos/SaleFinish.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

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
bench::GoalList gGoals;
double gScanMsAtFullSale = 0;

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

// A pair: a sale of every item scanned twice against the same lookups alone, in turns of 100 scans,
// so that whatever else the machine does weighs on both alike.
void BuildingASaleAgainstTheLookupsAlone(benchmark::State& state) {
    const QString folder = gFolder + QStringLiteral("/build");
    if (!makeDatabases(folder, kItems)) state.SkipWithError("cannot make the databases");
    bool ok = true;
    std::vector<double> repeats;
    for (auto _ : state) {
        const bench::Pairs pairs = bench::runPairs([&](bool saleFirst) {
            PlainLookups plain(folder + u'/' + init::itemsbase + QStringLiteral(".amb"));
            pos::Sale sale;
            bench::PairSeconds seconds;
            double repeat = 0;
            constexpr int kTurn = 100;
            for (int round = 0; round < 2; ++round) {
                for (int first = 0; first < kItems; first += kTurn) {
                    const auto scans = [&] {
                        const double turn = bench::secondsOf([&] {
                            for (int n = first; n < first + kTurn; ++n) ok = scan(sale, itemId(n)) && ok;
                        });
                        seconds.measured += turn;
                        if (round == 1) repeat += turn;
                    };
                    const auto lookups = [&] {
                        seconds.reference += bench::secondsOf([&] {
                            for (int n = first; n < first + kTurn; ++n) ok = plain.lookup(itemId(n)) && ok;
                        });
                    };
                    if (saleFirst) {
                        scans();
                        lookups();
                    } else {
                        lookups();
                        scans();
                    }
                }
            }
            ok = ok && sale.size() == kItems && sale.lines().back().entry.quantity == 2;
            repeats.push_back(repeat);
            return seconds;
        });
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["plain_ms"] = pairs.referenceSeconds().median * 1000;
        gGoals.add(
            QStringLiteral("%1 items scanned twice into one sale / the same lookups alone").arg(kItems).toStdString(),
            pairs.ratio(), bench::atMost(1.5));
    }
    if (!ok) state.SkipWithError("a scan failed");
    gScanMsAtFullSale = bench::Spread::of(repeats).median * 1000 / kItems;
}

// Each side of a pair starts from a copy of the same databases, so that every pair books the same
// items as they were.
bool copyFolder(const QString& from, const QString& to) {
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    bool ok = true;
    for (const QString& file : QDir(from).entryList(QDir::Files))
        ok = QFile::copy(from + u'/' + file, to + u'/' + file) && ok;
    return ok;
}

void FinishingASaleAgainstPlainStatements(benchmark::State& state) {
    const QString made = gFolder + QStringLiteral("/made");
    const QString plainFolder = gFolder + QStringLiteral("/plain");
    const QString saleFolder = gFolder + QStringLiteral("/sale");
    if (!makeDatabases(made, kSaleLines)) state.SkipWithError("cannot make the databases");
    const pos::SaleParty party{.customer = QStringLiteral("U1"), .details = {}};
    const datastore::BookingDecisions decisions{.extendLoan = [](const platform::Question&) { return true; },
                                                .takeFromHolder = [](const platform::Question&) { return true; },
                                                .reserveBehindOthers = [](const platform::Question&) { return true; }};
    bool ok = true;
    for (auto _ : state) {
        const bench::Pairs pairs = bench::runPairs(
            [&] {
                // The kept connections let go of the files before they are replaced, and are then
                // opened again, as a desk that has been booking finds them.
                databaseutils::resetConnections();
                ok = copyFolder(made, saleFolder) && ok;
                datastore::datalocation = saleFolder + u'/';
                for (const QString& name : {init::logbase, init::itemsbase, init::userbase})
                    ok = bool(databaseutils::OpenDatabase(name)) && ok;
                pos::Sale sale;
                for (int n = 0; n < kSaleLines; ++n) ok = scan(sale, itemId(n)) && ok;
                return bench::secondsOf([&] { ok = pos::finishSale(sale, party, decisions).finished() && ok; });
            },
            [&] {
                ok = copyFolder(made, plainFolder) && ok;
                bench::PlainBookings plain(plainFolder);
                return bench::secondsOf([&] {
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
                });
            },
            // A pair is short (some 40 ms): two seconds of each, some fifty pairs, keep the median
            // steady on a loaded machine.
            {.seconds = 2});
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["plain_ms"] = pairs.referenceSeconds().median * 1000;
        gGoals.add(QStringLiteral("Finishing a sale of %1 lines / the same rows by bound statements")
                       .arg(kSaleLines)
                       .toStdString(),
                   pairs.ratio(), bench::atMost(1.5));
    }
    if (!ok) state.SkipWithError("the sale was not finished");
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
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}

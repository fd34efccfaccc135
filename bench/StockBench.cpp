// Books 10,000 scanned lines out through the handheld batch road and the same bookings through the
// booking step directly, and runs the reorder check over 100,000 items against the same comparison
// as one bound statement on a connection opened once; prints both ratios (goals: at most 1.5), each
// the median of repeated pairs: the 40 turns of 250 lines, and runs of the check against runs of the
// statement. The files live on a memory file system when there is one, so that the ratios show the
// code's own cost.
#include "Goals.h"

#include "EmbeddedDatabases.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookingStep.h"
#include "stock/BatchRun.h"
#include "stock/Components.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace ambrel;

// Times two pairs of roads to the same result and collects their ratios as goals. main sets the
// shared folder first, since each benchmark builds its own databases under it through fill; the
// benchmarks then time their pairs and add a ratio to the shared goal list, which main prints
// last. The two booking roads work on separate but equal folders, and each turn points the
// process-wide data location at its own before its clock starts.
constexpr int kLines = 10'000;
constexpr int kReorderItems = 100'000;

// Pads to six digits, so 42 gives S000042. Filling and booking both build their ids here, which is
// what makes the booked lines match the stored rows.
QString itemId(int n) { return QStringLiteral("S%1").arg(n, 6, 10, QLatin1Char('0')); }

QString gFolder;
bench::GoalList gGoals;

// The callback must return three values in the order of the columns named. The first failure ends
// the inserts, skips the commit and makes the result false.
bool fill(const QString& folder, int items, const QString& columns, const std::function<QVariantList(int)>& values) {
    if (!bench::makeEmbeddedDatabases(folder)) return false;
    databaseutils::OpenDatabase db(init::itemsbase);
    // One transaction holds all the rows; without it each insert would be committed on its own,
    // which is slow for 100,000 items.
    bool ok = db && db->transaction();
    const QString statement = QStringLiteral("insert into items (%1) values (?, ?, ?)").arg(columns);
    for (int n = 0; n < items && ok; ++n) ok = databaseutils::datasqlexecute(*db, statement, values(n)).ok();
    ok = ok && db->commit();
    db.close();
    databaseutils::OpenDatabase users(init::userbase);
    ok = ok && users &&
         databaseutils::datasqlexecute(
             *users, QStringLiteral("insert into users (userfield0, userfield2) values ('U1', 'Tom')"))
             .ok();
    users.close();
    return ok;
}

bool makeBatchDatabases(const QString& folder) {
    return fill(folder, kLines, QStringLiteral("itemfield0, itemfield7, itemfield29"), [](int n) {
        return QVariantList{itemId(n), QStringLiteral("IN"), QStringLiteral("1")};
    });
}

// Turns of a few hundred lines each, a pair being one turn of each road, so that whatever else the
// machine does weighs on both alike.
void BatchRoadAgainstBookingStep(benchmark::State& state) {
    const QString batchFolder = gFolder + QStringLiteral("/batch");
    const QString stepFolder = gFolder + QStringLiteral("/step");
    if (!makeBatchDatabases(stepFolder) || !makeBatchDatabases(batchFolder)) {
        state.SkipWithError("cannot make the databases");
    }
    // Must divide kLines evenly: turn 3 books items 750 to 999 and turn 39 ends at 9,999. A
    // remainder would stay unbooked and fail the count at the end.
    constexpr int kTurn = 250;
    constexpr int kTurns = kLines / kTurn;
    // Fixed answers, so a question raised by the batch never waits for a person.
    const stock::BatchSteps steps{
        .decisions = {.extendLoan = [](const platform::Question&) { return false; },
                      .takeFromHolder = [](const platform::Question&) { return true; },
                      .reserveBehindOthers = [](const platform::Question&) { return false; }}};
    // Counts the batch road's bookings only; the direct road reports its failures through ok.
    int booked = 0;
    bool ok = true;
    for (auto _ : state) {
        const bench::Pairs pairs = bench::runTurns(
            kTurns,
            [&](int turn) {
                // The roads alternate, so each turn has to switch the location back and reset the
                // connections, or it could book in the other road's databases. Both happen before
                // the clock starts.
                datastore::datalocation = batchFolder + u'/';
                databaseutils::resetConnections();
                QStringList lines;
                for (int n = kTurn * turn; n < kTurn * (turn + 1); ++n) lines << itemId(n);
                stock::BatchReport report;
                const double seconds = bench::secondsOf([&] {
                    report = stock::runBatchBooking(
                        lines,
                        {.bookOut = true, .firstUser = QStringLiteral("U1"), .dueBack = QStringLiteral("01/01/2030")},
                        steps);
                });
                booked += report.booked;
                ok = ok && !report.stopped();
                return seconds;
            },
            [&](int turn) {
                datastore::datalocation = stepFolder + u'/';
                databaseutils::resetConnections();
                return bench::secondsOf([&] {
                    for (int n = kTurn * turn; n < kTurn * (turn + 1); ++n) {
                        // The booking stands left of the && so that it runs even after an earlier
                        // one failed; the other way round, one failure would skip the rest of the
                        // turn.
                        ok = datastore::bookinout({.direction = datastore::Direction::Out,
                                                   .itemId = itemId(n),
                                                   .userId = QStringLiteral("U1"),
                                                   .dispnum = QStringLiteral("1"),
                                                   .dueBack = QStringLiteral("01/01/2030")})
                                 .written() &&
                             ok;
                    }
                });
            });
        // Scales the median turn up to the whole run: a median of 0.02 s over 40 turns is reported
        // as 0.8 s.
        state.SetIterationTime(pairs.measuredSeconds().median * kTurns);
        state.counters["step_ms"] = pairs.referenceSeconds().median * kTurns * 1000;
        gGoals.add(QStringLiteral("%1 scanned lines booked out: batch road / booking step").arg(kLines).toStdString(),
                   pairs.ratio(), bench::atMost(1.5));
    }
    if (!ok || booked != kLines) state.SkipWithError("a booking failed");
}

// None of the items is at its level, so both read every row.
void ReorderCheckAgainstOneStatement(benchmark::State& state) {
    const QString folder = gFolder + QStringLiteral("/reorder");
    // Field 15 runs from 0 to 9 and field 29 from 10 to 16, so item 9 holds 9 against 12 and no
    // row meets the comparison.
    if (!fill(folder, kReorderItems, QStringLiteral("itemfield0, itemfield15, itemfield29"), [](int n) {
            return QVariantList{itemId(n), QString::number(n % 10), QString::number(10 + n % 7)};
        })) {
        state.SkipWithError("cannot make the databases");
    }
    databaseutils::resetConnections();
    // A named connection of its own, opened outside the timing. A failed open surfaces later, when
    // the query fails and clears ok.
    QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plainreorder"));
    plain.setDatabaseName(folder + u'/' + init::itemsbase + QStringLiteral(".amb"));
    plain.open();
    bool ok = true;
    for (auto _ : state) {
        const bench::Pairs pairs = bench::runPairs(
            [&] {
                return bench::secondsOf([&] {
                    const platform::Result<bool> any = stock::itemsAtReorderLevel();
                    ok = ok && any && !*any;
                });
            },
            [&] {
                return bench::secondsOf([&] {
                    QSqlQuery query(plain);
                    query.setForwardOnly(true);
                    query.prepare(
                        QStringLiteral("select itemfield0 from items where trim(itemfield15) <> ? and "
                                       "cast(itemfield15 as decimal(20,4)) >= cast(coalesce(itemfield29, ?) as "
                                       "decimal(20,4))"));
                    // Bound in placeholder order: the first is compared with the trimmed field 15,
                    // the second replaces a null field 29.
                    query.addBindValue(QStringLiteral(""));
                    query.addBindValue(QStringLiteral(""));
                    // Finding no row also shows that the statement went through the whole table.
                    ok = ok && query.exec() && !query.next();
                });
            });
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["plain_ms"] = pairs.referenceSeconds().median * 1000;
        gGoals.add(
            QStringLiteral("The reorder check over %1 items / one bound statement").arg(kReorderItems).toStdString(),
            pairs.ratio(), bench::atMost(1.5));
    }
    plain.close();
    // The handle has to let go of the connection before removeDatabase, or Qt warns that it is
    // still in use.
    plain = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("plainreorder"));
    if (!ok) state.SkipWithError("the check did not read as it should");
}

// One iteration only, as the turns already repeat the work: a second would meet items already
// booked out and take the count past kLines.
BENCHMARK(BatchRoadAgainstBookingStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReorderCheckAgainstOneStatement)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Owns the folder until main returns, so the databases outlast the benchmarks and are then
    // removed.
    const std::unique_ptr<QTemporaryDir> folder = bench::memoryFolder();
    if (!folder->isValid()) return 1;
    gFolder = folder->path();
    // The batch's journal goes beside the databases.
    qputenv("AMBREL_HOME", gFolder.toUtf8());
    // Qt needs the application object before it loads its SQL driver plugins.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    init::prefsdictionary.setValue(QStringLiteral("dispnumbody"), QStringLiteral("1"));
    benchmark::RunSpecifiedBenchmarks();
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}

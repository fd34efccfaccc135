// Books 10,000 items out and back in through the booking step, and writes the same rows (log,
// current loan, item, and the pending row that covers the time between the two commits) with
// plain bound statements on connections opened once, one transaction per database and booking as
// the step has them; prints the median of the ratios of the 100 turns of 100 items (goal: at most
// 1.4; 1.2 to 1.35 on the shared build machine before and after the items' search index came). The
// files live on a memory file system when there is one, so that the ratio shows the step's own cost
// rather than the disk's.
#include "Goals.h"

#include "EmbeddedDatabases.h"
#include "PlainBookings.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/BookingStep.h"
#include "data/upgrade/Setup.h"
#include "platform/Dates.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace ambrel;
using datastore::Booking;
using datastore::Direction;

constexpr int kItems = 10'000;

QString itemId(int n) { return QStringLiteral("B%1").arg(n, 5, 10, QLatin1Char('0')); }

// A folder of its own with the four databases and the items and user to book.
bool makeDatabases(const QString& folder) {
    if (!bench::makeEmbeddedDatabases(folder)) return false;
    databaseutils::OpenDatabase items(init::itemsbase);
    bool ok = items && items->transaction();
    for (int n = 0; n < kItems && ok; ++n) {
        ok =
            databaseutils::datasqlexecute(
                *items, QStringLiteral("insert into items (itemfield0, itemfield7, itemfield29) values (?, 'IN', '1')"),
                {itemId(n)})
                .ok();
    }
    ok = ok && items->commit();
    items.close();
    return ok;
}

Booking booking(int n, Direction direction) {
    return {.direction = direction,
            .itemId = itemId(n),
            .userId = QStringLiteral("U1"),
            .userName = QStringLiteral("Mr Tom Reed"),
            .dispnum = QStringLiteral("D1"),
            .dueBack = direction == Direction::Out ? QStringLiteral("01/01/2030") : QString()};
}

QString gFolder;
bench::GoalList gGoals;

// Both write the same bookings, in turns of a hundred items each: a pair is one turn of each,
// so that whatever else the machine does at the time weighs on both alike. The time reported is
// the booking step's.
void BookingStepAgainstPlainStatements(benchmark::State& state) {
    const QString plainFolder = gFolder + QStringLiteral("/plain");
    const QString stepFolder = gFolder + QStringLiteral("/step");
    if (!makeDatabases(plainFolder) || !makeDatabases(stepFolder)) state.SkipWithError("cannot make the databases");
    constexpr int kTurn = 100;
    constexpr int kTurns = kItems / kTurn;
    bool ok = true;
    for (auto _ : state) {
        bench::PlainBookings plain(plainFolder);
        const bench::Pairs pairs = bench::runTurns(
            kTurns,
            [&](int turn) {
                return bench::secondsOf([&] {
                    for (int n = kTurn * turn; n < kTurn * (turn + 1); ++n) {
                        ok = datastore::bookinout(booking(n, Direction::Out)).written() && ok;
                        ok = datastore::bookinout(booking(n, Direction::In)).written() && ok;
                    }
                });
            },
            [&](int turn) {
                return bench::secondsOf([&] {
                    for (int n = kTurn * turn; n < kTurn * (turn + 1); ++n) {
                        ok = plain.book(booking(n, Direction::Out)) && ok;
                        ok = plain.book(booking(n, Direction::In)) && ok;
                    }
                });
            });
        state.SetIterationTime(pairs.measuredSeconds().median * kTurns);
        state.counters["plain_ms"] = pairs.referenceSeconds().median * kTurns * 1000;
        gGoals.add(QStringLiteral("%1 items out and in: booking step / plain statements").arg(kItems).toStdString(),
                   pairs.ratio(), bench::atMost(1.4));
    }
    if (!ok) state.SkipWithError("a booking failed");
}

BENCHMARK(BookingStepAgainstPlainStatements)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    const std::unique_ptr<QTemporaryDir> folder = bench::memoryFolder();
    if (!folder->isValid()) return 1;
    gFolder = folder->path();
    benchmark::RunSpecifiedBenchmarks();
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}

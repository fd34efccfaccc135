// From an item's Return key on the booking page to its booked row, on an items table of 1,000,000
// items, against the booking step alone for other items of the same table; prints both times per
// booking and their ratio (goal: at most 1.5, the page's lookups and fields besides the step), the
// median of the ratios of repeated pairs of turns. Both run in turns, so that whatever else the
// machine does weighs on both alike. The files live on a memory file system when there is one.
#include "Goals.h"

#include "EmbeddedDatabases.h"
#include "app/PluginControls.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookingStep.h"
#include "data/upgrade/Setup.h"
#include "platform/Application.h"
#include "platform/ScriptedResponder.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsFile.h"
#include "ui/common/CommonControls.h"
#include "ui/main/BookingScreen.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace ambrel;

constexpr int kItems = 1'000'000;
// At most this many bookings of each kind, spread over the whole table; a pair is a turn of
// kTurn of each kind, one after the other.
constexpr int kMostBookings = 5'000;
constexpr int kTurn = 10;

QString itemId(int n) { return QStringLiteral("S%1").arg(n, 7, 10, QLatin1Char('0')); }

// Records what a booking says; anything said means the run went wrong.
platform::ScriptedResponder gResponder;
bench::GoalList gGoals;

bool makeDatabases(const QString& folder) {
    if (!bench::makeEmbeddedDatabases(folder)) return false;
    // The million rows by a plain connection: filling the table is not what is measured.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(folder + u'/' + init::itemsbase + QStringLiteral(".amb"));
        ok = db.open() && db.transaction();
        QSqlQuery insert(db);
        ok = ok && insert.prepare(QStringLiteral(
                       "insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values (?, ?, 'IN', '1')"));
        for (int n = 0; n < kItems && ok; ++n) {
            insert.bindValue(0, itemId(n));
            insert.bindValue(1, QStringLiteral("Drill %1").arg(n % 997));
            ok = insert.exec();
        }
        insert.finish();
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    databaseutils::OpenDatabase users(init::userbase);
    ok = ok && users &&
         databaseutils::datasqlexecute(
             *users,
             QStringLiteral("insert into users (userfield0, userfield2, userfield3) values ('U1', 'Tom', 'Reed')"))
             .ok();
    users.close();
    init::numitems = kItems;
    init::numusers = 1;
    return ok;
}

// The items of the n-th booking of each kind: scans the even rows, the step the odd ones, each far
// from the one before and from the other's, so that no booking finds the table's pages as the one
// before left them (7,919 is prime to the 500,000 rows of each kind).
int scanned(int n) { return 2 * static_cast<int>((qint64(n) * 7919) % (kItems / 2)); }
int stepped(int n) { return 2 * static_cast<int>((qint64(n) * 7919 + kItems / 4) % (kItems / 2)) + 1; }

void key(QWidget* target, int code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, code == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void ScanToBookedRowAgainstTheBookingStep(benchmark::State& state) {
    ui::MainWindow& w = ui::MainWindow::instance();
    w.show();
    w.Toplabel().setText(QStringLiteral("Book In/Out"));
    w.bookingsetup();
    auto* userid = w.control<platform::EditField>(u"userid");
    auto* itemid = w.control<platform::EditField>(u"itemid");
    bool ok = w.TabPanel1().value() == ui::MainWindow::BookingPage && userid != nullptr && itemid != nullptr;
    int bookings = 0;
    for (auto _ : state) {
        const bench::Pairs pairs = bench::runPairs(
            [&](bool scanFirst) {
                bench::PairSeconds seconds;
                for (int n = 0; n < kTurn && ok; ++n, ++bookings) {
                    const auto scan = [&] {
                        // The scan: the user is on the page; the item's ID typed, then its Return.
                        userid->setText(QStringLiteral("U1"));
                        itemid->setText(itemId(scanned(bookings)));
                        itemid->setFocus();
                        seconds.measured += bench::secondsOf([&] { key(itemid->widget(), Qt::Key_Return); });
                        ok = itemid->text().isEmpty() && ok;
                    };
                    const auto step = [&] {
                        const datastore::Booking booking{.direction = datastore::Direction::Out,
                                                         .itemId = itemId(stepped(bookings)),
                                                         .userId = QStringLiteral("U1"),
                                                         .userName = QStringLiteral("Tom Reed"),
                                                         .dispnum = QStringLiteral("1"),
                                                         .dueBack = QStringLiteral("01/01/2030")};
                        seconds.reference +=
                            bench::secondsOf([&] { ok = datastore::bookinout(booking).written() && ok; });
                    };
                    if (scanFirst) scan();
                    step();
                    if (!scanFirst) scan();
                }
                return seconds;
            },
            {.seconds = 2, .most = kMostBookings / kTurn});
        state.SetIterationTime(pairs.measuredSeconds().median / kTurn);
        std::printf("%d items: scan to booked row %.2f ms, booking step %.2f ms (medians of %d turns of %d)\n", kItems,
                    pairs.measuredSeconds().median * 1000 / kTurn, pairs.referenceSeconds().median * 1000 / kTurn,
                    pairs.ratio().count, kTurn);
        gGoals.add("A scan to its booked row / the booking step alone", pairs.ratio(), bench::atMost(1.5));
    }
    // Every scanned item must have been booked out, as the step booked its own.
    databaseutils::OpenDatabase log(init::logbase);
    const databaseutils::Rows loans =
        log ? databaseutils::datasqlselect(*log, QStringLiteral("select count(*) from curlist")) : log.status();
    if (!loans || loans->eof() || loans->value(1).toInt() != 2 * bookings) ok = false;
    if (loans) loans->close();
    log.close();
    if (!ok || !gResponder.prompts().empty()) state.SkipWithError("a booking failed");
}

BENCHMARK(ScanToBookedRowAgainstTheBookingStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    platform::setResponder(&gResponder);
    ui::registerCommonControls();
    if (const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath()); !plugin) {
        std::fprintf(stderr, "%s\n", qPrintable(plugin.reason()));
        return 1;
    }
    const std::unique_ptr<QTemporaryDir> folder = bench::memoryFolder();
    if (!folder->isValid()) return 1;
    platform::setAppFolderForTests(folder->path());
    if (const platform::Status loaded = init::loadprefs(); !loaded) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.reason()));
        return 1;
    }
    init::prefsdictionary.setValue(QStringLiteral("bookingmode"), 0);
    init::prefsdictionary.setValue(QStringLiteral("skipdueback"), true);
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    if (!makeDatabases(folder->path())) {
        std::fprintf(stderr, "Cannot make the benchmark databases\n");
        return 1;
    }
    ui::installBookingScreen();
    benchmark::RunSpecifiedBenchmarks();
    gGoals.print();
    delete ui::MainWindow::existingInstance();
    platform::setResponder(nullptr);
    benchmark::Shutdown();
    return 0;
}

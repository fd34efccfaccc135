// From an item's Return key on the booking page to its booked row, on an items table of 1,000,000
// items, against the booking step alone for other items of the same table; prints both times per
// booking and their ratio (goal: at most 1.6, the page's lookups and fields besides the step). Both
// run in turns, so that whatever else the machine does weighs on both alike. The files live on a
// memory file system when there is one.
#include "Goals.h"

#include "EmbeddedDatabases.h"
#include "app/PluginControls.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Setup.h"
#include "data/booking/BookingStep.h"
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
#include <QElapsedTimer>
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
// Bookings timed of each kind, spread over the whole table.
constexpr int kBookings = 200;

QString itemId(int n) { return QStringLiteral("S%1").arg(n, 7, 10, QLatin1Char('0')); }

// Records what a booking says; anything said means the run went wrong.
platform::ScriptedResponder gResponder;
double gScanSeconds = 0;
double gStepSeconds = 0;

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
    const int stride = kItems / (2 * kBookings);
    for (auto _ : state) {
        for (int turn = 0; turn < kBookings && ok; ++turn) {
            // The scan: the user is on the page; the item's ID typed, then its Return.
            const QString scanned = itemId(2 * turn * stride);
            userid->setText(QStringLiteral("U1"));
            itemid->setText(scanned);
            itemid->setFocus();
            QElapsedTimer clock;
            clock.start();
            key(itemid->widget(), Qt::Key_Return);
            gScanSeconds += clock.nsecsElapsed() / 1e9;
            ok = itemid->text().isEmpty();

            clock.restart();
            const datastore::Booking booking{.direction = datastore::Direction::Out,
                                             .itemId = itemId((2 * turn + 1) * stride),
                                             .userId = QStringLiteral("U1"),
                                             .userName = QStringLiteral("Tom Reed"),
                                             .dispnum = QStringLiteral("1"),
                                             .dueBack = QStringLiteral("01/01/2030")};
            ok = datastore::bookinout(booking).written() && ok;
            gStepSeconds += clock.nsecsElapsed() / 1e9;
        }
        state.SetIterationTime(gScanSeconds);
    }
    // Every scanned item must have been booked out, as the step booked its own.
    databaseutils::OpenDatabase log(init::logbase);
    const databaseutils::Rows loans =
        log ? databaseutils::datasqlselect(*log, QStringLiteral("select count(*) from curlist")) : log.status();
    if (!loans || loans->eof() || loans->value(1).toInt() != 2 * kBookings) ok = false;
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
    if (gStepSeconds > 0) {
        std::printf("%d items: scan to booked row %.2f ms, booking step %.2f ms\n", kItems,
                    gScanSeconds * 1000 / kBookings, gStepSeconds * 1000 / kBookings);
        bench::report("A scan to its booked row / the booking step alone", gScanSeconds / gStepSeconds, "",
                      bench::atMost(1.6));
    }
    delete ui::MainWindow::existingInstance();
    platform::setResponder(nullptr);
    benchmark::Shutdown();
    return 0;
}

// The record list window over the items, at 100,000 and at 1,000,000 items (or the numbers given
// with --items=N,N...), so that what grows with the table shows: its first screen (the fill and the
// list drawn), against reading the same rows on a connection that is already open, and the memory
// the process holds meanwhile (goals: under 300 ms and under 300 MB at every size); the next rows
// read as the operator scrolls to the end of those shown; a search typed into the window; and a
// sort by a heading, which reads every row first. On MariaDB (when the test services run), the
// first screen and the search at the same sizes.
#include "EmbeddedDatabases.h"
#include "Goals.h"
#include "ItemRows.h"
#include "MariaDbItems.h"

#include "app/PluginControls.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "ui/common/CommonControls.h"
#include "ui/common/ListWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace ambrel;

constexpr int kTurns = 5;

// The median time of the operation in milliseconds; `before` runs ahead of each turn, untimed.
double medianMilliseconds(const std::function<void()>& operation, const std::function<void()>& before = {}) {
    std::vector<double> times;
    for (int turn = 0; turn < kTurns; ++turn) {
        if (before) before();
        QElapsedTimer timer;
        timer.start();
        operation();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

ui::ListWindow& itemList() {
    ui::ListWindow& window = ui::ListWindow::instance();
    window.datalist = QStringLiteral("ambrelitem");
    return window;
}

// What the operator waits for: the rows filled and the list drawn.
void firstScreen() {
    ui::ListWindow& window = itemList();
    window.gettheitemlist();
    window.ListBox1().view()->viewport()->repaint();
}

// The reference: the same rows and columns read on a connection that is already open.
double readFirstRows(int rows) {
    const QString name = QStringLiteral("reference");
    double milliseconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseutils::embeddedPath(init::itemsbase));
        if (!db.open()) return 0;
        milliseconds = medianMilliseconds([&] {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(QStringLiteral("select * from items limit ?"));
            query.addBindValue(rows);
            query.exec();
            QList<QStringList> read;
            while (query.next()) {
                QStringList cells;
                for (const int column : {0, 1, 2, 3, 5, 7, 29, 9}) cells << query.value(column).toString().trimmed();
                read.append(cells);
            }
            benchmark::DoNotOptimize(read.size());
        });
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return milliseconds;
}

void search(const QString& text) {
    ui::ListWindow& window = itemList();
    window.control(u"TextField1")->setText(text);
    window.TextField1_KeyUp(QString(QChar(13)));
    window.ListBox1().view()->viewport()->repaint();
}

// The first screen, the memory, the search and (on the embedded database) the scrolling and the
// sort; whether the goals were met.
bool measure(int count, const char* where, bool embedded) {
    std::printf("\nWith %d items on %s:\n", count, where);
    bool met = true;
    // A first fill outside the timing: the window made, the files in the system's cache.
    firstScreen();
    bench::resetPeakMemory();
    const double first = medianMilliseconds(firstScreen);
    const bench::Memory memory = bench::memory();
    platform::ListBox& list = itemList().ListBox1();
    const int shown = list.rowCount();
    met = bench::report("The item list's first screen", first, " ms", bench::under(300)) && met;
    met = bench::report("The process's memory at its peak meanwhile", memory.peak, " MB", bench::under(300)) && met;
    if (embedded) {
        const double reference = readFirstRows(shown);
        if (reference > 0)
            std::printf("The same %d rows read on an open connection: %.1f ms (ratio %.2f)\n", shown, reference,
                        first / reference);
    }
    const double found = medianMilliseconds([] { search(bench::itemTitle(4321)); });
    std::printf("A search for one title in the window: %.1f ms, %d row\n", found, list.rowCount());
    const double many = medianMilliseconds([] { search(QStringLiteral("Make 42")); });
    std::printf("A search that finds every 97th item: %.1f ms to its first screen\n", many);
    if (!embedded) return met;

    // Scrolled to the end of what is shown, the next part comes.
    firstScreen();
    QScrollBar* bar = list.view()->verticalScrollBar();
    const int before = list.rowCount();
    QElapsedTimer timer;
    timer.start();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const double next = double(timer.nsecsElapsed()) / 1e6;
    std::printf("Scrolled to the end of the first %d rows: %d rows in the list after %.1f ms\n", before,
                list.rowCount(), next);
    met = bench::reportCheck("Scrolling to the end reads the next rows", list.rowCount() > before || before == count) &&
          met;
    timer.restart();
    emit list.view()->header()->sectionClicked(1);
    const double sorted = double(timer.nsecsElapsed()) / 1e6;
    met = bench::reportCheck(QStringLiteral("A sort by the second heading reads all %1 rows and sorts them in %2 ms "
                                            "(%3 MB at the peak)")
                                 .arg(list.rowCount())
                                 .arg(sorted, 0, 'f', 0)
                                 .arg(bench::memory().peak, 0, 'f', 0)
                                 .toStdString(),
                             list.rowCount() == count) &&
          met;
    // Back to a short list, so that the next size starts small.
    search(bench::itemTitle(1));
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<int> counts = bench::itemCounts(argc, argv);
    benchmark::Initialize(&argc, argv);
    ui::registerCommonControls();
    if (const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath()); !plugin) {
        std::fprintf(stderr, "%s\n", qPrintable(plugin.reason()));
        return 1;
    }
    bool met = true;
    for (const int count : counts) {
        const std::unique_ptr<QTemporaryDir> folder = bench::memoryFolder();
        if (!folder->isValid() || !bench::makeEmbeddedDatabases(folder->path()) ||
            !bench::fillItems(databaseutils::embeddedPath(init::itemsbase), count)) {
            std::fprintf(stderr, "Cannot make the benchmark database of %d items\n", count);
            return 1;
        }
        met = measure(count, "the embedded database", true) && met;
        itemList().close();
        databaseutils::resetConnections();
    }
    if (bench::MariaDbItems::available()) {
        for (const int count : counts) {
            const bench::MariaDbItems database(count);
            met = database.ready() && measure(count, "MariaDB", false) && met;
            itemList().close();
        }
    } else {
        std::printf("\nMariaDB: not measured (./test.sh's services are not running)\n");
    }
    std::printf("\nEvery goal %s\n", met ? "met" : "NOT MET");
    benchmark::Shutdown();
    return 0;
}

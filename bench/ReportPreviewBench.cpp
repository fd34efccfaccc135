// The reports page's preview of a report over 10,000 items (the canvas's paint, as every keystroke
// in a margin field runs it: the layout read, its query run, its first page laid out and drawn),
// against the report's query alone: the same statement run on an open connection and the rows of
// one page read, as the preview stops fetching once its first page is laid out. Prints the median
// ratio of repeated pairs (goal: at most 1.5).
#include "EmbeddedDatabases.h"
#include "Goals.h"

#include "data/Connections.h"
#include "data/Gateway.h"
#include "labels/DetachedWindow.h"
#include "labels/LabelServices.h"
#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "plugin/binding/PluginLoader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace ambrel;

// The count is also the modulus of the item names. As 7919 shares no factor with 10,000, every
// name from "Item 0" to "Item 9999" turns up exactly once; a count divisible by 7919 would break
// that.
constexpr int kItems = 10000;
// Goes into both the layout and the reference's read loop, so the two sides keep to the same page
// size.
constexpr int kRowsOnAPage = 45;  // the layout's rows down a page (D=45)
// The layout embeds this very text and the reference executes it, so both sides run one statement.
// fillItems writes just IN and OUT, so the filter lets every row through.
const QString kQuery = QStringLiteral("select * from items where itemfield7 <> 'GONE' order by itemfield1");

// Needs the tables to exist already. All rows go into one transaction, which spares a commit per
// row; the first insert that fails ends the loop, skips the commit and gives false.
bool fillItems() {
    databaseutils::OpenDatabase db(init::itemsbase);
    if (!db || !db->transaction()) return false;
    bool ok = true;
    for (int n = 0; n < kItems && ok; ++n) {
        // For n = 3 the row is I000003, "Item 3757" (23757 % 10000), "Make 3", OUT. The names
        // don't follow the order of insertion, so the rows don't go in already sorted for the
        // query's order by.
        ok = databaseutils::datasqlexecute(
                 *db,
                 QStringLiteral(
                     "insert into items (itemfield0, itemfield1, itemfield2, itemfield7) values (?, ?, ?, ?)"),
                 {QStringLiteral("I%1").arg(n, 6, 10, QLatin1Char('0')),
                  QStringLiteral("Item %1").arg((n * 7919) % kItems), QStringLiteral("Make %1").arg(n % 97),
                  n % 3 == 0 ? QStringLiteral("OUT") : QStringLiteral("IN")})
                 .ok();
    }
    ok = ok && db->commit();
    db.close();
    return ok;
}

// Returns the path of the written layout, or an empty string when the file can't be opened.
QString writeLayout(const QString& folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("Stock Report"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    // The row count is filled in before the query is appended, so a percent sign followed by a
    // digit in the query would stay as it is. The lines are joined by carriage returns, with none
    // after the last.
    file.write(
        QStringList{QStringLiteral("<Label|T=25|L=10|A=1|D=%1|W=190|H=6|").arg(kRowsOnAPage) + kQuery +
                        QStringLiteral("|ambrelitems|PW=210|PH=297||||>"),
                    QStringLiteral("<Title=Stock Report>"), QStringLiteral("<Header>"),
                    QStringLiteral("<Headings=Stock|ID|Name|Make|>"),
                    QStringLiteral("<Text|X=10|Y=10|W=190|H=8|Data=\"Stock\"|Font=Arial|Size=14|Style=Bold|Align=|"
                                   "Item=1>"),
                    QStringLiteral("</Header>"),
                    QStringLiteral("<Text|X=0|Y=0|W=28|H=5|Data=itemfield0|Font=Arial|Size=10|Style=|Align=|Item=1>"),
                    QStringLiteral("<Text|X=30|Y=0|W=80|H=5|Data=itemfield1|Font=Arial|Size=10|Style=|Align=|Item=2>"),
                    QStringLiteral("<Text|X=112|Y=0|W=60|H=5|Data=itemfield2|Font=Arial|Size=10|Style=|Align=|"
                                   "Item=3>")}
            .join(u'\r')
            .toUtf8());
    return path;
}

bench::GoalList gGoals;

// A pair is one paint of the preview against one run of the query with its first page's rows.
void PreviewAgainstItsQuery(benchmark::State& state) {
    // One canvas serves all the paints and has the size of the one main checks for ink.
    QImage canvas(868, 301, QImage::Format_RGB32);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
        db.setDatabaseName(databaseutils::embeddedPath(init::itemsbase));
        // Skipping before the loop keeps its body from running; control still reaches the close
        // and the removal below.
        if (!db.open()) state.SkipWithError("cannot open the reference connection");
        // Passes once, as registered; the repetition is in runPairs, by default at least seven
        // pairs and a second of timed work on each side.
        for (auto _ : state) {
            const bench::Pairs pairs = bench::runPairs(
                [&] {
                    // Clearing the previous paint stays outside the timed part.
                    canvas.fill(Qt::white);
                    return bench::secondsOf([&] {
                        QPainter painter(&canvas);
                        QString query;
                        std::ignore = parselabels::printlabel({.painter = &painter, .onscreen = true}, query,
                                                              parselabels::OutputMode::Screen);
                        // Ending the painter here counts its finishing work in the paint's time
                        // and releases the canvas before its bits are touched.
                        painter.end();
                        benchmark::DoNotOptimize(canvas.constBits());
                    });
                },
                [&] {
                    return bench::secondsOf([&] {
                        QSqlQuery query(db);
                        // Forward only, so that Qt needn't keep the rows already passed.
                        query.setForwardOnly(true);
                        query.exec(kQuery);
                        qsizetype read = 0;
                        for (int row = 0; row < kRowsOnAPage && query.next(); ++row)
                            read += query.value(0).toString().size() + query.value(1).toString().size();
                        // Using the sum keeps the compiler from dropping the reads.
                        benchmark::DoNotOptimize(read);
                    });
                });
            state.SetIterationTime(pairs.measuredSeconds().median);
            state.counters["query_ms"] = pairs.referenceSeconds().median * 1000;
            // The ratio is taken pair by pair, not from the two medians: pairs of 6/4, 9/5 and 8/8
            // ms give 1.5, 1.8 and 1.0, so 1.5, while the medians would give 8/5 = 1.6.
            gGoals.add(QStringLiteral("Preview of a report over %1 items / its query and its first page's rows alone")
                           .arg(kItems)
                           .toStdString(),
                       pairs.ratio(), bench::atMost(1.5));
        }
        db.close();
    }
    // Must come after the block: Qt warns of a connection still in use while a QSqlDatabase or
    // query on it exists.
    QSqlDatabase::removeDatabase(QStringLiteral("reference"));
}

BENCHMARK(PreviewAgainstItsQuery)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to precede the application object, which picks its platform plugin when constructed. A
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (const platform::Status plugin =
            labelcodes::PluginLoader::instance().load(QCoreApplication::applicationDirPath());
        !plugin) {
        std::fprintf(stderr, "%s\n", qPrintable(plugin.reason()));
        return 1;
    }
    // Lives until main returns, since its destructor deletes the databases and the layout that the
    // runs use. The conditions below run in order: folder, empty tables, rows.
    QTemporaryDir folder;
    if (!folder.isValid() || !bench::makeEmbeddedDatabases(folder.path()) || !fillItems()) {
        std::fprintf(stderr, "Cannot make the benchmark database\n");
        return 1;
    }
    parselabels::LabelServices::current().window = std::make_shared<parselabels::DetachedWindow>();
    parselabels::labellayoutname = writeLayout(folder.path());

    // The preview draws the report's rows: a benchmark of an empty page would measure nothing.
    QImage check(868, 301, QImage::Format_RGB32);
    check.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&check);
        QString query;
        std::ignore =
            parselabels::printlabel({.painter = &painter, .onscreen = true}, query, parselabels::OutputMode::Screen);
    }
    bool inked = false;
    // Looks for one pixel darker than mid-grey on the white canvas and stops at the first. Ink
    // confined to the top 60 pixel rows doesn't count.
    for (int y = 60; y < 300 && !inked; ++y)
        for (int x = 20; x < 300 && !inked; ++x) inked = qGray(check.pixel(x, y)) < 128;
    if (!inked) {
        std::fprintf(stderr, "The preview drew no rows\n");
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    // Follows the run because the benchmark adds its goal while running.
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}

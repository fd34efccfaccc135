// The record list window filled with 100,000 users, against reading the same columns of the same
// rows with a bound select on a connection that is already open; and a search of the list at that
// size. Prints the ratio of the fill to the reference.
#include "app/PluginControls.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/SchemaUpgrade.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "ui/common/CommonControls.h"
#include "ui/common/ListWindow.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

using namespace ambrel;

constexpr int kUsers = 100000;

bool makeDatabase(const QString& folder) {
    datastore::server = platform::DatabaseBackend::Embedded;
    datastore::datalocation = folder + u'/';
    if (!databaseutils::createnewdb(init::userbase)) return false;
    if (!databaseutils::dbcreatetablesB(init::userbase, QStringLiteral("users")).messages().isEmpty()) return false;
    databaseutils::OpenDatabase db(init::userbase);
    if (!db || !db->transaction()) return false;
    bool ok = true;
    for (int n = 0; n < kUsers && ok; ++n) {
        ok = databaseutils::datasqlexecute(
                 *db,
                 QStringLiteral("insert into users (userfield0, userfield1, userfield2, userfield3, userfield5, "
                                "userfield15, userfield18) values (?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("U%1").arg(n, 6, 10, QLatin1Char('0')), QStringLiteral("Mr"),
                  QStringLiteral("Name%1").arg(n), QStringLiteral("Surname%1").arg(n % 977),
                  QStringLiteral("Company %1").arg(n % 31), QStringLiteral("0123 %1").arg(n),
                  QStringLiteral("user%1@example.org").arg(n)})
                 .ok();
    }
    ok = ok && db->commit();
    db.close();
    return ok;
}

void FillTheRecordListWithEveryUser(benchmark::State& state) {
    ui::ListWindow& window = ui::ListWindow::instance();
    window.datalist = QStringLiteral("ambreluser");
    for (auto _ : state) {
        window.getcustomerlist();
        benchmark::DoNotOptimize(window.ListBox1().rowCount());
    }
}

void SearchTheRecordListOfEveryUser(benchmark::State& state) {
    ui::ListWindow& window = ui::ListWindow::instance();
    window.datalist = QStringLiteral("ambreluser");
    window.control(u"TextField1")->setText(QStringLiteral("Surname42"));
    for (auto _ : state) {
        window.TextField1_KeyUp(QString(QChar(13)));
        benchmark::DoNotOptimize(window.ListBox1().rowCount());
    }
}

void ReadTheSameColumnsOnAnOpenConnection(benchmark::State& state) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
        db.setDatabaseName(databaseutils::embeddedPath(init::userbase));
        if (!db.open()) state.SkipWithError("cannot open the reference connection");
        for (auto _ : state) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(
                QStringLiteral("select userfield0, userfield1, userfield2, userfield3, userfield5, "
                               "userfield15, userfield18 from users where userfield0 <> ?"));
            query.addBindValue(QStringLiteral("-"));  // a text no ID is, so every row
            query.exec();
            QList<QStringList> rows;
            while (query.next()) {
                QStringList cells;
                for (int column = 0; column < 7; ++column) cells << query.value(column).toString();
                rows.append(cells);
            }
            benchmark::DoNotOptimize(rows.size());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reference"));
}

BENCHMARK(FillTheRecordListWithEveryUser)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTheSameColumnsOnAnOpenConnection)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchTheRecordListOfEveryUser)->Unit(benchmark::kMillisecond);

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ui::registerCommonControls();
    if (const platform::Status plugin = app::loadPlugin(QCoreApplication::applicationDirPath()); !plugin) {
        std::fprintf(stderr, "%s\n", qPrintable(plugin.reason()));
        return 1;
    }
    QTemporaryDir folder;
    if (!folder.isValid() || !makeDatabase(folder.path())) {
        std::fprintf(stderr, "Cannot make the benchmark database\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto fill = reporter.times.find("FillTheRecordListWithEveryUser");
    const auto reference = reporter.times.find("ReadTheSameColumnsOnAnOpenConnection");
    if (fill != reporter.times.end() && reference != reporter.times.end() && reference->second > 0) {
        std::printf("Record list of %d users / the same columns read on an open connection: %.2f\n", kUsers,
                    fill->second / reference->second);
    }
    benchmark::Shutdown();
    return 0;
}

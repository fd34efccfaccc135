// The CSV reader against Debian's libcsv on a generated 100 MB file; the import of 100,000 item
// rows (every column of the map, half the IDs there already) into the embedded database against
// sqlite3's own ".import --csv" of the same file into the same, empty schema and against a loop of
// prepared statements doing the same work; and on MariaDB (when the test services run) the import
// of 20,000 such rows against that loop, the same import with the items' substring index and
// without it, and the 100,000 rows once each way. Each prints its ratio as soon as it is measured,
// and whether it met its goal: the reader at most 2 times libcsv, the import at most 1.5 times the
// loop, which does the same work (sqlite3 only inserts, and the substring index's part is a cost to
// know, so their ratios have no goal). Each ratio is the median of repeated pairs (Repeats.h), each
// side of a pair from the same start: on MariaDB a pair of 100,000-row imports takes more than three
// minutes with the reseeding, so its pairs import fewer rows. Files live on a memory file system
// when there is one, so that the ratios show the code's own cost rather than the disk's.
#include "EmbeddedDatabases.h"
#include "Goals.h"
#include "MariaDbItems.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/schema/Schema.h"
#include "data/search/SubstringIndex.h"
#include "data/upgrade/Setup.h"
#include "import/CSVRecordSet.h"
#include "import/RecordImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <csv.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace ambrel;

constexpr int kRows = 100'000;
// The rows of an import of a pair on MariaDB.
constexpr int kMariaDbRows = 20'000;
constexpr int kColumns = 25;
constexpr int kBatch = 500;
QString gFolder;
bench::GoalList gGoals;

// A figure's line, printed at once.
void printLine(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// About 100 MB of records: quoted fields with commas, doubled quotes and line ends, plain ones,
// CR LF between records.
QString bigCsv() {
    const QString file = gFolder + QStringLiteral("/big.csv");
    if (QFile::exists(file)) return file;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return {};
    QByteArray chunk;
    for (qint64 n = 0; out.size() + chunk.size() < 100LL * 1024 * 1024; ++n) {
        chunk += "R" + QByteArray::number(n) + ",plain text field,\"quoted, with comma\",12345.67,";
        chunk += "\"a \"\"quoted\"\" word\",\"two\r\nlines\",x,,last field of the record\r\n";
        if (chunk.size() > (1 << 20)) {
            out.write(chunk);
            chunk.clear();
        }
    }
    out.write(chunk);
    return file;
}

struct Counts {
    qint64 fields = 0;
    qint64 bytes = 0;
    qint64 records = 0;
};

void onField(void*, size_t length, void* data) {
    auto* counts = static_cast<Counts*>(data);
    ++counts->fields;
    counts->bytes += qint64(length);
}
void onRecord(int, void* data) { ++static_cast<Counts*>(data)->records; }

void ReaderAgainstLibcsv(benchmark::State& state) {
    const QString file = bigCsv();
    Counts ours, theirs;
    for (auto _ : state) {
        const bench::Pairs pairs = bench::runPairs(
            [&] {
                ours = {};
                return bench::secondsOf([&] {
                    for (importstuff::CSVRecordSet reader(file); !reader.eof(); reader.moveNext()) {
                        ++ours.records;
                        for (int f = 1; f <= reader.fieldCount(); ++f) {
                            ++ours.fields;
                            ours.bytes += reader.fieldView(f).size();
                        }
                    }
                });
            },
            [&] {
                theirs = {};
                return bench::secondsOf([&] {
                    csv_parser parser;
                    csv_init(&parser, 0);
                    // Blanks are bytes like any other, as the reader has them.
                    csv_set_space_func(&parser, [](unsigned char) { return 0; });
                    QFile in(file);
                    in.open(QIODevice::ReadOnly);
                    QByteArray buffer(256 * 1024, '\0');
                    for (qint64 got; (got = in.read(buffer.data(), buffer.size())) > 0;)
                        csv_parse(&parser, buffer.constData(), size_t(got), &onField, &onRecord, &theirs);
                    csv_fini(&parser, &onField, &onRecord, &theirs);
                    csv_free(&parser);
                });
            });
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["libcsv_ms"] = pairs.referenceSeconds().median * 1000;
        printLine(QStringLiteral("CSV reader / libcsv on %1 MB (%2 records, %3 fields; libcsv %4 fields): %5")
                      .arg(QFileInfo(file).size() >> 20)
                      .arg(ours.records)
                      .arg(ours.fields)
                      .arg(theirs.fields)
                      .arg(pairs.ratio().median, 0, 'f', 2));
        // The reader decodes every field into text as well, which libcsv leaves to its caller.
        gGoals.add("The CSV reader / libcsv", pairs.ratio(), bench::atMost(2));
    }
}

// An import file of so many records of 25 columns; record n holds ID "N" and n.
QString importCsv(int rows = kRows) {
    const QString file = gFolder + QStringLiteral("/items-%1.csv").arg(rows);
    if (QFile::exists(file)) return file;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return {};
    QByteArray all;
    for (int n = 0; n < rows; ++n) {
        const QByteArray id = QByteArray::number(n);
        all += "N" + id;
        for (int column = 2; column <= kColumns; ++column) {
            // Status, holder and the dates: words and counts the import reads as such.
            if (column == 10)
                all += ",IN";
            else if (column == 22)
                all += ",";
            else if (column == 23 || column == 24)
                all += ",3311280000";
            else
                all += ",v" + QByteArray::number(column) + "-" + id;
        }
        all += "\r\n";
    }
    out.write(all);
    return file;
}

importstuff::ColumnMap identityMap() {
    importstuff::ColumnMap map;
    for (int row = 0; row < kColumns; ++row) map.sources << QString::number(row + 1);
    for (const int number :
         {0, 1, 2, 3, 4, 5, 6, 16, 36, 9, 19, 20, 21, 22, 23, 24, 25, 29, 31, 32, 35, 43, 40, 41, 42})
        map.targets << QString::number(number);
    map.dateConversion = QStringLiteral("Don't convert date format");
    return map;
}

// Half the IDs of a file of so many rows, with other values, in the items table of the open
// connection.
bool seedHalf(QSqlDatabase db, int rows = kRows) {
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into items (itemfield0, itemfield1) values (?, 'old')"));
    for (int n = 0; n < rows; n += 2) {
        insert.bindValue(0, QStringLiteral("N%1").arg(n));
        if (!insert.exec()) return false;
    }
    return db.commit();
}

// The same work as the import, written by hand: for each record look the ID up, then insert it
// with its 24 values or update them, prepared statements, one transaction per batch.
double preparedLoop(QSqlDatabase db, const QString& file) {
    QElapsedTimer clock;
    clock.start();
    QStringList columns;
    for (const int column : {1, 2, 3, 4, 5, 6, 16, 8, 7, 19, 20, 21, 22, 23, 24, 25, 29, 31, 32, 35, 12, 9, 10, 11})
        columns << QStringLiteral("itemfield%1").arg(column);
    QSqlQuery find(db), insert(db), update(db);
    find.prepare(QStringLiteral("select * from items where itemfield0 = ?"));
    insert.prepare(QStringLiteral("insert into items (itemfield0, %1) values (?%2)")
                       .arg(columns.join(u", "), QStringLiteral(", ?").repeated(columns.size())));
    update.prepare(QStringLiteral("update items set %1 = ? where itemfield0 = ?").arg(columns.join(u" = ?, ")));
    importstuff::CSVRecordSet reader(file);
    while (!reader.eof()) {
        db.transaction();
        for (int n = 0; n < kBatch && !reader.eof(); ++n, reader.moveNext()) {
            const QString id = reader.idxField(1)->stringValue();
            find.bindValue(0, id);
            find.exec();
            const bool exists = find.next();
            find.finish();
            QSqlQuery& write = exists ? update : insert;
            int position = 0;
            if (!exists) write.bindValue(position++, id);
            for (int f = 2; f <= kColumns; ++f) write.bindValue(position++, reader.idxField(f)->stringValue());
            if (exists) write.bindValue(position, id);
            write.exec();
        }
        db.commit();
    }
    return clock.nsecsElapsed() / 1e9;
}

double runImport(const QString& file, int rows = kRows) {
    QElapsedTimer clock;
    clock.start();
    const importstuff::ColumnMap map = identityMap();
    const auto report = importstuff::dbimport2({.table = QStringLiteral("items"), .path = file, .batchRecords = kBatch},
                                               {.columnMap = [map] { return map; }});
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (report.inserted != rows / 2 || report.updated != rows / 2) {
        std::fprintf(stderr, "import: %lld new, %lld changed, %lld skipped\n", report.inserted, report.updated,
                     report.skippedCount);
    }
    return seconds;
}

QSqlDatabase sqliteFile(const QString& name, const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.open();
    return db;
}

// A copy of the empty items file at `file`.
void emptyCopy(const QString& empty, const QString& file) {
    QFile::remove(file);
    QFile::copy(empty, file);
}

void ImportOnTheEmbeddedDatabase(benchmark::State& state) {
    const QString file = importCsv();
    const QString made = gFolder + QStringLiteral("/made");
    if (!bench::makeEmbeddedDatabases(made)) state.SkipWithError("cannot make the databases");
    const QString empty = databaseutils::embeddedPath(init::itemsbase);
    databaseutils::resetConnections();
    std::vector<double> overCli;
    for (auto _ : state) {
        const bench::Pairs pairs = bench::runPairs(
            [&] {
                // sqlite3's own import of the same file into the same schema, without any rows,
                // beside each of the program's imports.
                const QString cliFile = gFolder + QStringLiteral("/cli.amb");
                emptyCopy(empty, cliFile);
                QProcess cli;
                cli.setStandardErrorFile(QProcess::nullDevice());
                cli.setStandardOutputFile(QProcess::nullDevice());
                const double cliSeconds = bench::secondsOf([&] {
                    cli.start(QStringLiteral("sqlite3"), {cliFile, QStringLiteral(".import --csv %1 items").arg(file)});
                    cli.waitForFinished(-1);
                });

                // The program's import, half the IDs there already.
                const QString importFolder = gFolder + QStringLiteral("/import");
                QDir(importFolder).removeRecursively();
                QDir().mkpath(importFolder);
                QFile::copy(empty, importFolder + u'/' + QFileInfo(empty).fileName());
                for (const QString& other : QDir(made).entryList({QStringLiteral("*.amb")})) {
                    if (other != QFileInfo(empty).fileName())
                        QFile::copy(made + u'/' + other, importFolder + u'/' + other);
                }
                {
                    QSqlDatabase db =
                        sqliteFile(QStringLiteral("seed"), importFolder + u'/' + QFileInfo(empty).fileName());
                    seedHalf(db);
                    db.close();
                }
                QSqlDatabase::removeDatabase(QStringLiteral("seed"));
                datastore::datalocation = importFolder + u'/';
                databaseutils::resetConnections();
                const double seconds = runImport(file);
                overCli.push_back(seconds / cliSeconds);
                return seconds;
            },
            [&] {
                const QString loopFile = gFolder + QStringLiteral("/loop.amb");
                emptyCopy(empty, loopFile);
                double seconds = 0;
                {
                    QSqlDatabase db = sqliteFile(QStringLiteral("loop"), loopFile);
                    seedHalf(db);
                    seconds = preparedLoop(db, file);
                    db.close();
                }
                QSqlDatabase::removeDatabase(QStringLiteral("loop"));
                return seconds;
            });
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["prepared_loop_ms"] = pairs.referenceSeconds().median * 1000;
        printLine(QStringLiteral("%1 item rows on the embedded database: import / sqlite3 .import --csv: %2, "
                                 "import / prepared statements: %3")
                      .arg(kRows)
                      .arg(bench::Spread::of(overCli).median, 0, 'f', 2)
                      .arg(pairs.ratio().median, 0, 'f', 2));
        std::printf(
            "%d item rows imported on the embedded database (half of them there already): %.1f s, the "
            "prepared statements %.1f s (medians of %d pairs)\n",
            kRows, pairs.measuredSeconds().median, pairs.referenceSeconds().median, pairs.ratio().count);
        gGoals.add("The record import on the embedded database / prepared statements", pairs.ratio(),
                   bench::atMost(1.5));
    }
}

// The items' substring index on MariaDB made anew, empty, with its triggers; or dropped.
void setSubstringIndex(QSqlDatabase db, bool made) {
    const databaseutils::SchemaTable& items = *databaseutils::schemaTable(u"items");
    const databaseutils::SubstringIndexNames names = databaseutils::substringIndexNames(*items.substringIndex);
    for (const QString& trigger : names.noting) QSqlQuery(db).exec(QStringLiteral("drop trigger if exists ") + trigger);
    for (const QString& table : names.serverTables())
        QSqlQuery(db).exec(QStringLiteral("drop table if exists ") + table);
    if (!made) return;
    databaseutils::OpenDatabase program(init::itemsbase);
    platform::Status notes = platform::Status::success();
    databaseutils::makeSubstringIndex(*program, items, notes);
    if (!notes.messages().isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(notes.reason()));
}

void printSpread(const char* what, const bench::Spread& spread) {
    std::printf("%s: %.3g; median of %d %s, middle half %.3g to %.3g, all %.3g to %.3g\n", what, spread.median,
                spread.count, spread.counted, spread.lowerQuartile, spread.upperQuartile, spread.lowest,
                spread.highest);
    std::fflush(stdout);
}

void ImportOnMariaDb(benchmark::State& state) {
    if (!bench::MariaDbItems::available()) {
        state.SkipWithError("no MariaDB (start the test services)");
        for (auto _ : state) {
        }
        return;
    }
    const QString file = importCsv(kMariaDbRows);
    for (auto _ : state) {
        const bench::MariaDbItems database(0);
        if (!database.ready()) {
            state.SkipWithError("cannot make the MariaDB databases");
            break;
        }
        QSqlDatabase db = database.connection();
        // Each side starts from the same half of the rows, with the substring index made anew (no
        // notes of the seeding) or without it.
        const auto seeded = [&](int rows, bool indexed) {
            setSubstringIndex(db, false);
            QSqlQuery(db).exec(QStringLiteral("delete from items"));
            seedHalf(db, rows);
            setSubstringIndex(db, indexed);
        };
        const auto imported = [&](bool indexed) {
            seeded(kMariaDbRows, indexed);
            return runImport(file, kMariaDbRows);
        };
        const bench::Pairs pairs = bench::runPairs([&] { return imported(true); },
                                                   [&] {
                                                       seeded(kMariaDbRows, true);
                                                       return preparedLoop(db, file);
                                                   });
        state.SetIterationTime(pairs.measuredSeconds().median);
        state.counters["prepared_loop_ms"] = pairs.referenceSeconds().median * 1000;
        gGoals.add(QStringLiteral("The record import of %1 rows on MariaDB / prepared statements, a transaction per "
                                  "batch")
                       .arg(kMariaDbRows)
                       .toStdString(),
                   pairs.ratio(), bench::atMost(1.5));

        // What the substring index's triggers add to the import: the notes of every row it changes.
        const bench::Pairs indexed = bench::runPairs([&] { return imported(true); }, [&] { return imported(false); });
        printSpread(QStringLiteral("The record import of %1 rows on MariaDB with the items' substring index / "
                                   "without it")
                        .arg(kMariaDbRows)
                        .toUtf8()
                        .constData(),
                    indexed.ratio());
        std::printf("  the import %.1f s with it, %.1f s without it (medians)\n", indexed.measuredSeconds().median,
                    indexed.referenceSeconds().median);

        // The whole file once each way, for what an operator waits.
        const QString whole = importCsv(kRows);
        seeded(kRows, true);
        const double withIndex = runImport(whole);
        seeded(kRows, false);
        const double withoutIndex = runImport(whole);
        std::printf(
            "%d item rows imported on MariaDB (half of them there already), one run each: %.1f s with the "
            "substring index, %.1f s without it\n",
            kRows, withIndex, withoutIndex);
        std::fflush(stdout);
    }
}

BENCHMARK(ReaderAgainstLibcsv)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ImportOnTheEmbeddedDatabase)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ImportOnMariaDb)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::unique_ptr<QTemporaryDir> folder = bench::memoryFolder();
    if (!folder->isValid()) return 1;
    gFolder = folder->path();
    benchmark::RunSpecifiedBenchmarks();
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}

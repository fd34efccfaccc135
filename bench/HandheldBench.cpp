// 500 barcodes downloaded at 9,600 baud from the simulated Tarrow and Quenby I readers through the
// program's serial port, against the line time of the same bytes (goal: at most 1.2 times each); the
// median of seven downloads from each.
#include "Goals.h"

#include "handheld/QuenbyReader.h"
#include "handheld/TarrowReader.h"
#include "handheld/support/SimulatedReader.h"
#include "net/Serial.h"
#include "ui/handheld/SerialPortLine.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace ambrel;
using Model = testing::SimulatedReader::Model;

constexpr int kBarcodes = 500;
constexpr int kBaud = 9600;

// Row i holds "50123456" and i padded to five digits, so row 7 is "5012345600007" and every
// barcode is 13 characters long and different. With stamps, the rows lie three seconds apart from
// 09:00:00, the last (i = 499) at 09:24:57; without them the time is nullopt.
QList<handheld::ScanRow> barcodes(bool stamped) {
    QList<handheld::ScanRow> rows;
    const QDateTime start(QDate(2026, 12, 16), QTime(9, 0));
    for (int i = 0; i < kBarcodes; ++i) {
        rows.append({stamped ? std::optional(start.addSecs(i * 3)) : std::nullopt,
                     QStringLiteral("50123456%1").arg(i, 5, 10, QLatin1Char('0'))});
    }
    return rows;
}

bench::GoalList gGoals;

// The repeated downloads' seconds over the line time of their bytes.
void report(benchmark::State& state, const std::string& what, const bench::Spread& ratio, double line) {
    // The ratio was seconds over line time, so multiplying by the line time gives the median
    // download back in seconds. Both benchmarks use manual time, which takes its figure from this
    // call.
    state.SetIterationTime(ratio.median * line);
    state.counters["line_seconds"] = line;
    state.counters["ratio"] = ratio.median;
    gGoals.add(what, ratio, bench::atMost(1.2));
}

void BM_TarrowDownload500(benchmark::State& state) {
    for (auto _ : state) {
        double line = 0;
        const bench::Spread ratio = bench::repeated([&] {
            // Each repeat builds its own reader, serial port and line, so no download starts from
            // what an earlier one left behind.
            testing::SimulatedReader reader(Model::Tarrow, {.baud = kBaud, .bitsPerByte = 10});
            reader.hold(barcodes(false));
            ui::Serial serial;
            // The lambda hands out the address of the local serial, which must therefore be
            // declared before the port and outlive it.
            ui::SerialPortLine port([&] { return &serial; });
            handheld::ReaderPort readerPort(port, handheld::systemClock());
            handheld::TarrowReader::Download outcome;
            const double seconds =
                bench::secondsOf([&] { outcome = handheld::TarrowReader(readerPort).download(reader.port()); });
            if (outcome.barcodes.size() != kBarcodes) state.SkipWithError("not every barcode came");
            // Ten bits per byte, as the reader was set up with: 9,600 bytes would take 10 seconds
            // at 9,600 baud.
            line = static_cast<double>(reader.tarrowDownload().size()) * 10 / kBaud;
            return seconds / line;
        });
        report(state, "500 barcodes from the Tarrow reader / their line time", ratio, line);
    }
}
// One iteration is enough, as the repeats run inside it.
BENCHMARK(BM_TarrowDownload500)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

void BM_QuenbyDownload500(benchmark::State& state) {
    for (auto _ : state) {
        double line = 0;
        const bench::Spread ratio = bench::repeated([&] {
            testing::SimulatedReader reader(Model::Quenby, {.baud = kBaud, .bitsPerByte = 11});
            reader.hold(barcodes(true));
            ui::Serial serial;
            ui::SerialPortLine port([&] { return &serial; });
            handheld::ReaderPort readerPort(port, handheld::systemClock());
            handheld::QuenbyReader quenby(readerPort);
            // Connecting comes before the clock starts, so the ratio covers the download alone;
            // the Tarrow download is given the port's name inside its timed call.
            if (quenby.connect(reader.port(), {reader.port()}).result !=
                handheld::QuenbyReader::Connection::Result::Opened) {
                state.SkipWithError("the port did not open");
                return 0.0;
            }
            handheld::QuenbyReader::Download outcome;
            const double seconds =
                bench::secondsOf([&] { outcome = quenby.download(handheld::QuenbyReader::Destination::DataBox); });
            if (outcome.download.rows.size() != kBarcodes) state.SkipWithError("not every barcode came");
            // The factor must match the reader's bitsPerByte of 11, or the ratio would be measured
            // against the wrong line time.
            line = static_cast<double>(reader.quenbyDownload().size()) * 11 / kBaud;
            return seconds / line;
        });
        report(state, "500 barcodes from the Quenby I reader / their line time", ratio, line);
    }
}
BENCHMARK(BM_QuenbyDownload500)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first. A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}

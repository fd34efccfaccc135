// 500 barcodes downloaded at 9,600 baud from the simulated Tarrow and Quenby I readers through the
// program's serial port, against the line time of the same bytes (goal: at most 1.2 times each).
#include "Goals.h"

#include "handheld/QuenbyReader.h"
#include "handheld/TarrowReader.h"
#include "handheld/support/SimulatedReader.h"
#include "net/Serial.h"
#include "ui/handheld/SerialPortLine.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace ambrel;
using Model = testing::SimulatedReader::Model;

constexpr int kBarcodes = 500;
constexpr int kBaud = 9600;

QList<handheld::ScanRow> barcodes(bool stamped) {
    QList<handheld::ScanRow> rows;
    const QDateTime start(QDate(2026, 12, 16), QTime(9, 0));
    for (int i = 0; i < kBarcodes; ++i) {
        rows.append({stamped ? std::optional(start.addSecs(i * 3)) : std::nullopt,
                     QStringLiteral("50123456%1").arg(i, 5, 10, QLatin1Char('0'))});
    }
    return rows;
}

void report(benchmark::State& state, double seconds, qsizetype bytes, double bitsPerByte) {
    const double line = static_cast<double>(bytes) * bitsPerByte / kBaud;
    state.counters["seconds"] = seconds;
    state.counters["line_seconds"] = line;
    state.counters["ratio"] = seconds / line;
}

void BM_TarrowDownload500(benchmark::State& state) {
    for (auto _ : state) {
        testing::SimulatedReader reader(Model::Tarrow, {.baud = kBaud, .bitsPerByte = 10});
        reader.hold(barcodes(false));
        ui::Serial serial;
        ui::SerialPortLine line([&] { return &serial; });
        handheld::ReaderPort port(line, handheld::systemClock());
        QElapsedTimer timer;
        timer.start();
        const handheld::TarrowReader::Download outcome = handheld::TarrowReader(port).download(reader.port());
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (outcome.barcodes.size() != kBarcodes) state.SkipWithError("not every barcode came");
        report(state, seconds, reader.tarrowDownload().size(), 10);
    }
}
BENCHMARK(BM_TarrowDownload500)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_QuenbyDownload500(benchmark::State& state) {
    for (auto _ : state) {
        testing::SimulatedReader reader(Model::Quenby, {.baud = kBaud, .bitsPerByte = 11});
        reader.hold(barcodes(true));
        ui::Serial serial;
        ui::SerialPortLine line([&] { return &serial; });
        handheld::ReaderPort port(line, handheld::systemClock());
        handheld::QuenbyReader quenby(port);
        if (quenby.connect(reader.port(), {reader.port()}).result !=
            handheld::QuenbyReader::Connection::Result::Opened) {
            state.SkipWithError("the port did not open");
            return;
        }
        QElapsedTimer timer;
        timer.start();
        const handheld::QuenbyReader::Download outcome = quenby.download(handheld::QuenbyReader::Destination::DataBox);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (outcome.download.rows.size() != kBarcodes) state.SkipWithError("not every barcode came");
        report(state, seconds, reader.quenbyDownload().size(), 11);
    }
}
BENCHMARK(BM_QuenbyDownload500)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::FiguresReporter figures;
    benchmark::RunSpecifiedBenchmarks(&figures);
    figures.report("500 barcodes from the Tarrow reader / their line time", "BM_TarrowDownload500", "ratio", "",
                   bench::atMost(1.2));
    figures.report("500 barcodes from the Quenby I reader / their line time", "BM_QuenbyDownload500", "ratio", "",
                   bench::atMost(1.2));
    benchmark::Shutdown();
    return 0;
}

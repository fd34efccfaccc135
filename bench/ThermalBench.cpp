// The thermal printer's output, in the same run:
//  - 1,000 labels of 10 texts and 2 barcodes written by the EZ command writers to the spool file,
//    beside the time a 203-dpi printer at its highest speed (8 inches a second) takes to print
//    them (goal: the spool under 1 % of that, so that a printer never waits for it);
//  - a 912 by 624 dot label picture turned into raster rows, against copying its scanlines (goal:
//    at most 3 times).
// Each figure is the median of repeated runs, or of repeated pairs of runs of the two.
#include "Goals.h"

#include "core/Init.h"
#include "thermal/RasterLabel.h"
#include "thermal/ThermalDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

using namespace ambrel;

// The processor time of this thread (kernel time in its calls included): on a shared, loaded
// machine it leaves out the time the thread waits for a processor, which the wall clock counts.
struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadClock>;
    static time_point now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return time_point(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
    }
};
using namespace Qt::StringLiterals;

bench::GoalList gGoals;

struct Label {
    std::vector<parselabels::ThermalText> texts;
    std::vector<parselabels::ThermalBarcode> barcodes;
};

std::vector<Label> labels() {
    std::vector<Label> out(1000);
    for (int n = 0; n < 1000; ++n) {
        Label& label = out[std::size_t(n)];
        for (int t = 0; t < 10; ++t) {
            label.texts.push_back({.x = 30 + t,
                                   .y = 60 + 40 * t,
                                   .size = 8 + t,
                                   .text = QStringLiteral("Item %1 line %2: Projector").arg(n).arg(t),
                                   .scale = 4.16});
        }
        label.barcodes.push_back({.x = 40,
                                  .y = 300,
                                  .height = u"15"_s,
                                  .narrow = 3,
                                  .symbology = u"Code 128"_s,
                                  .readable = true,
                                  .data = QStringLiteral("ITEM-%1").arg(n, 6, 10, QChar(u'0'))});
        label.barcodes.push_back({.x = 40,
                                  .y = 500,
                                  .height = u"12"_s,
                                  .narrow = 2,
                                  .symbology = u"Code 39"_s,
                                  .readable = false,
                                  .data = QStringLiteral("LOC%1").arg(n % 97)});
    }
    return out;
}

void SpoolOfLabels(benchmark::State& state) {
    // The spool file goes to the preferences folder of a fresh application folder.
    QTemporaryDir home;
    qputenv("AMBREL_HOME", home.path().toLocal8Bit());
    const QDir folder(home.filePath(u"Preferences"_s));
    QDir().mkpath(folder.path());
    const std::vector<Label> table = labels();
    // A 203-dpi printer at the highest speed the settings offer.
    const parselabels::ThermalSettings settings{.resolution = u"203"_s, .prspeed = u"8"_s};
    thermal::ThermalDriver driver;
    const QString spool = folder.filePath(u"spool"_s);
    // Each label and the gap after it pass under the head at the printer's speed.
    const double inches = (settings.FeedLength.toDouble() + settings.Gap.toDouble()) / 25.4 * double(table.size());
    const double printSeconds = inches / settings.prspeed.toDouble();
    for (auto _ : state) {
        std::vector<double> cpu;
        const bench::Spread spooled = bench::repeated([&] {
            const auto startCpu = ThreadClock::now();
            const double seconds = bench::secondsOf([&] {
                if (!driver.openport(settings).ok()) state.SkipWithError("no spool");
                for (const Label& label : table) {
                    driver.labelStart({.width = settings.width1, .length = settings.FeedLength});
                    for (const auto& text : label.texts) driver.text(text);
                    for (const auto& barcode : label.barcodes) driver.barcode(barcode);
                    driver.labelEnd({.copies = settings.copies});
                }
                if (!driver.closeport().ok()) state.SkipWithError("spool not written");
            });
            cpu.push_back(std::chrono::duration<double>(ThreadClock::now() - startCpu).count());
            return seconds;
        });
        state.SetIterationTime(spooled.median);
        state.counters["bytes"] = double(QFileInfo(spool).size());
        state.counters["spool_cpu_ms"] = bench::Spread::of(cpu).median * 1000;
        state.counters["print_s"] = printSeconds;
        std::printf(
            "1,000 labels: spooled in %.1f ms (median of %d runs); a 203-dpi printer at 8 inches a second "
            "prints them in %.0f s\n",
            spooled.median * 1000, spooled.count, printSeconds);
        gGoals.add("The spool of 1,000 labels, in per cent of their printing time", spooled.times(100 / printSeconds),
                   bench::under(1), " %");
    }
}

// A pair is a hundred pictures turned into raster rows against a hundred copies of their scanlines.
void RasterOfAPicture(benchmark::State& state) {
    constexpr int kEach = 100;
    QImage picture(912, 624, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    QRandomGenerator random(7);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = picture.scanLine(y);
        for (int i = 0; i < picture.bytesPerLine(); ++i) line[i] = uchar(random.bounded(256));
    }
    QByteArray copy(picture.height() * (picture.width() / 8), 0);
    for (auto _ : state) {
        const bench::Pairs pairs = bench::runPairs(
            [&] {
                return bench::secondsOf([&] {
                    for (int n = 0; n < kEach; ++n) benchmark::DoNotOptimize(thermal::rasterRows(picture).value());
                });
            },
            [&] {
                return bench::secondsOf([&] {
                    for (int n = 0; n < kEach; ++n) {
                        char* out = copy.data();
                        for (int y = 0; y < picture.height(); ++y) {
                            std::memcpy(out, picture.constScanLine(y), std::size_t(picture.width() / 8));
                            out += picture.width() / 8;
                        }
                        benchmark::DoNotOptimize(copy.data());
                        benchmark::ClobberMemory();
                    }
                });
            });
        state.SetIterationTime(pairs.measuredSeconds().median / kEach);
        state.counters["raster_us"] = pairs.measuredSeconds().median / kEach * 1e6;
        state.counters["copy_us"] = pairs.referenceSeconds().median / kEach * 1e6;
        gGoals.add("A label picture to raster rows / copying its scanlines", pairs.ratio(), bench::atMost(3));
    }
}

BENCHMARK(SpoolOfLabels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RasterOfAPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gGoals.print();
    benchmark::Shutdown();
    return 0;
}

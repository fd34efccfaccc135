// The camera on the synthetic device. Previewing at 640x480: the processor time that one second
// of the 10 ms poll costs (goal: at most 0.1 s), against the same second with the window hidden,
// the poll stopped (goal: at most 0.01 s). Take Picture: from the grab to the JPEG bytes that the
// record's picture table receives, against one conversion of a 640x480 YUYV frame by
// libv4lconvert (goal: at most twice that). Each figure is the median of seven seconds, or of
// repeated pairs of ten grabs against ten conversions.
#include "Goals.h"

#include "capture/FrameConverter.h"
#include "capture/Grabber.h"
#include "capture/SyntheticBackend.h"
#include "platform/Pictures.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <linux/videodev2.h>
#include <sys/resource.h>

#include <memory>

namespace {

using namespace ambrel::capture;

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::unique_ptr<Grabber> previewingGrabber(const std::shared_ptr<SyntheticBackend>& cameras) {
    auto grabber = std::make_unique<Grabber>(cameras);
    std::ignore = grabber->initialize();
    auto world = std::make_shared<DrawingWorld>();
    world->pixels = QImage(685, 508, QImage::Format_ARGB32_Premultiplied);
    std::ignore = grabber->setWorld(world);
    int channel = 0;
    std::ignore = grabber->newChannel(MediaKind::Video, channel);
    std::ignore = grabber->setChannelBounds(channel, QRect(337, 174, 160, 120));
    std::ignore = grabber->setChannelUsage(channel, kUsageRecord | kUsagePreview | kUsagePlayDuringRecord);
    std::ignore = grabber->startPreview();
    return grabber;
}

// Processor seconds used in one second of the event loop, polling every 10 ms or not at all.
double oneSecond(bool previewing) {
    auto cameras = std::make_shared<SyntheticBackend>();
    auto grabber = previewingGrabber(cameras);
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] { std::ignore = grabber->idle(); });
    if (previewing) poll.start(10);
    if (!previewing) std::ignore = grabber->stop();
    const double before = processSeconds();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    return processSeconds() - before;
}

ambrel::bench::GoalList gGoals;

// Seven seconds of each, the median deciding.
void BM_PreviewSecond(benchmark::State& state) {
    for (auto _ : state) {
        const ambrel::bench::Spread cpu = ambrel::bench::repeated([] { return oneSecond(true); });
        state.counters["cpu_s_per_s_previewing"] = cpu.median;
        gGoals.add("Processor time of a second of preview", cpu, ambrel::bench::atMost(0.1), " s");
    }
}
BENCHMARK(BM_PreviewSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HiddenSecond(benchmark::State& state) {
    for (auto _ : state) {
        const ambrel::bench::Spread cpu = ambrel::bench::repeated([] { return oneSecond(false); });
        state.counters["cpu_s_per_s_hidden"] = cpu.median;
        gGoals.add("Processor time of a second hidden", cpu, ambrel::bench::atMost(0.01), " s");
    }
}
BENCHMARK(BM_HiddenSecond)->Iterations(1)->Unit(benchmark::kMillisecond);

// Take Picture against the reference, one 640x480 YUYV frame to RGB, ten of each a side of a pair.
void BM_TakePictureAgainstOneFrameConversion(benchmark::State& state) {
    constexpr int kEach = 10;
    auto cameras = std::make_shared<SyntheticBackend>(SyntheticOptions{.framesPerSecond = 0});
    auto grabber = previewingGrabber(cameras);
    std::ignore = grabber->idle();
    FrameConverter converter;
    const QByteArray frame(640 * 480 * 2, '\x80');
    const FrameFormat format{.pixelFormat = V4L2_PIX_FMT_YUYV, .width = 640, .height = 480, .bytesPerLine = 1280};
    for (auto _ : state) {
        const ambrel::bench::Pairs pairs = ambrel::bench::runPairs(
            [&] {
                return ambrel::bench::secondsOf([&] {
                    for (int n = 0; n < kEach; ++n) {
                        QImage picture;
                        std::ignore = grabber->grabPicture(QSize(160, 120), picture);
                        benchmark::DoNotOptimize(ambrel::platform::pictureToBytes(picture, "JPEG"));
                    }
                });
            },
            [&] {
                return ambrel::bench::secondsOf([&] {
                    for (int n = 0; n < kEach; ++n) {
                        QImage picture;
                        std::ignore =
                            converter.convert(format, reinterpret_cast<const unsigned char*>(frame.constData()),
                                              static_cast<std::size_t>(frame.size()), picture);
                        benchmark::DoNotOptimize(picture);
                    }
                });
            });
        state.SetIterationTime(pairs.measuredSeconds().median / kEach);
        state.counters["conversion_us"] = pairs.referenceSeconds().median / kEach * 1e6;
        gGoals.add("Take Picture to the record's bytes / one frame conversion", pairs.ratio(),
                   ambrel::bench::atMost(2));
    }
}
BENCHMARK(BM_TakePictureAgainstOneFrameConversion)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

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

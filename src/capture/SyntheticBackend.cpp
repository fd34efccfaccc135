#include "capture/SyntheticBackend.h"

#include <QElapsedTimer>
#include <QPainter>

#include <array>

namespace ambrel::capture {

struct SyntheticBackend::State {
    SyntheticOptions options;
    std::vector<bool> held;
    std::vector<bool> unplugged;
    std::vector<qint64> delivered;
};

namespace {

constexpr QSize kDefaultSize(640, 480);

QString idOf(int camera) { return QStringLiteral("synthetic:%1").arg(camera); }

class SyntheticSource final : public FrameSource {
public:
    SyntheticSource(std::shared_ptr<SyntheticBackend::State> state, int camera)
        : state_(std::move(state)), camera_(camera) {
        state_->held[camera_] = true;
    }
    ~SyntheticSource() override { state_->held[camera_] = false; }

    Code start(QSize wanted) override {
        if (state_->unplugged[camera_]) return kNoDevice;
        const SyntheticCamera& camera = state_->options.cameras[camera_];
        size_ = camera.frameSize.isValid() ? camera.frameSize : wanted.isValid() ? wanted : kDefaultSize;
        streaming_ = true;
        clock_.invalidate();
        return kOk;
    }
    void stop() override { streaming_ = false; }
    bool streaming() const override { return streaming_; }

    Code read(QImage& frame) override {
        if (state_->unplugged[camera_]) return kNoDevice;
        if (!streaming_) return kOk;
        const int rate = state_->options.framesPerSecond;
        if (rate > 0 && clock_.isValid() && clock_.elapsed() * rate < 1000) return kOk;
        clock_.start();
        qint64& delivered = state_->delivered[camera_];
        const int unplugAfter = state_->options.cameras[camera_].framesBeforeUnplug;
        if (unplugAfter >= 0 && delivered >= unplugAfter) {
            state_->unplugged[camera_] = true;
            streaming_ = false;
            return kNoDevice;
        }
        frame = syntheticFrame(size_, delivered++);
        return kOk;
    }
    QSize frameSize() const override {
        const SyntheticCamera& camera = state_->options.cameras[camera_];
        return camera.frameSize.isValid() ? camera.frameSize : size_;
    }

private:
    std::shared_ptr<SyntheticBackend::State> state_;
    int camera_;
    QSize size_ = kDefaultSize;
    bool streaming_ = false;
    QElapsedTimer clock_;
};

}  // namespace

QImage syntheticFrame(QSize size, qint64 number) {
    static constexpr std::array<QRgb, 8> kBands = {0xffc0c0c0, 0xffc0c000, 0xff00c0c0, 0xff00c000,
                                                   0xffc000c0, 0xffc00000, 0xff0000c0, 0xff202020};
    QImage frame(size, QImage::Format_RGB32);
    if (frame.isNull()) return frame;
    const int width = size.width();
    const int band = std::max(1, width / 8);
    const int shift = static_cast<int>((number * 4) % (band * 8));
    QPainter g(&frame);
    for (int k = -8; k * band < width; ++k) {
        g.fillRect(k * band + shift, 0, band, size.height(), QColor::fromRgb(kBands[(k % 8 + 8) % 8]));
    }
    // The square runs along the diagonal and back, one pixel per frame.
    const int side = std::max(1, size.height() / 4);
    const int travelX = std::max(1, width - side), travelY = std::max(1, size.height() - side);
    const auto bounce = [](qint64 step, int travel) {
        const qint64 phase = step % (2 * travel);
        return static_cast<int>(phase < travel ? phase : 2 * travel - phase);
    };
    g.fillRect(bounce(number, travelX), bounce(number, travelY), side, side, Qt::white);
    return frame;
}

SyntheticBackend::SyntheticBackend(SyntheticOptions options) : state_(std::make_shared<State>()) {
    const std::size_t cameras = options.cameras.size();
    state_->options = std::move(options);
    state_->held.assign(cameras, false);
    state_->unplugged.assign(cameras, false);
    state_->delivered.assign(cameras, 0);
}

SyntheticBackend::~SyntheticBackend() = default;

DeviceList SyntheticBackend::devices(MediaKind kind) {
    DeviceList list;
    if (kind == MediaKind::Sound) {
        for (const QString& name : state_->options.microphones) list.push_back({.name = name, .id = name});
        return list;
    }
    for (std::size_t i = 0; i < state_->options.cameras.size(); ++i) {
        if (state_->unplugged[i]) continue;  // gone, as an unplugged camera is
        const SyntheticCamera& camera = state_->options.cameras[i];
        list.push_back({.name = camera.name,
                        .id = idOf(static_cast<int>(i)),
                        .inputs = camera.inputs,
                        .available = !camera.busy && !state_->held[i]});
    }
    return list;
}

CaptureBackend::Opened SyntheticBackend::open(const QString& id, int input) {
    for (std::size_t i = 0; i < state_->options.cameras.size(); ++i) {
        if (idOf(static_cast<int>(i)) != id || state_->unplugged[i]) continue;
        const SyntheticCamera& camera = state_->options.cameras[i];
        if (camera.busy || state_->held[i]) return {.code = kBusy};
        if (input < 0 || input >= std::max<qsizetype>(1, camera.inputs.size())) return {.code = kBadValue};
        return {.source = std::make_unique<SyntheticSource>(state_, static_cast<int>(i))};
    }
    return {.code = kNoDevice};
}

qint64 SyntheticBackend::framesDelivered(int camera) const { return state_->delivered.at(camera); }

bool SyntheticBackend::held(int camera) const { return state_->held.at(camera); }

}  // namespace ambrel::capture

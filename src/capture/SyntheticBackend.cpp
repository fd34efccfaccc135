/*
 * Makes cameras and microphones out of computed data. The back end and the sources it opens share
 * one State through a shared_ptr, so a source stays usable after the back end is gone, and what it
 * does to its camera shows in the back end's later answers. A camera read checks for unplugging,
 * then the pace, then draws the next numbered pattern frame and puts it through the picture
 * adjustments. Microphones read only the options from State and keep their settings to themselves.
 * State has no lock, so its users belong on one thread.
 */
#include "capture/SyntheticBackend.h"

#include "capture/Components.h"

#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>

namespace ambrel::capture {

// Each vector has one entry per camera, indexed by the camera's place in options.cameras. The
// constructor sizes them once; the sources then index them without a check.
struct SyntheticBackend::State {
    SyntheticOptions options;
    std::vector<bool> held;
    std::vector<bool> unplugged;
    std::vector<qint64> delivered;
    // Device state that outlives an opening, as a driver keeps it.
    std::vector<PictureSettings> controls;
    std::vector<double> rates;
    // With framesPerSecond at 0 reads are not paced, but the time stamps still need a step, so 30
    // stands in.
    double nominalRate() const { return options.framesPerSecond > 0 ? options.framesPerSecond : 30.0; }
};

namespace {

constexpr QSize kDefaultSize(640, 480);

// The number is the camera's place in the options, not in the list devices() returns, so an id
// stays the same when an earlier camera is unplugged.
QString idOf(int camera) { return QStringLiteral("synthetic:%1").arg(camera); }

class SyntheticSource final : public FrameSource {
public:
    // The flag set here and cleared in the destructor is what makes open() answer kBusy for a
    // second opening; open() must check it before it makes a source.
    SyntheticSource(std::shared_ptr<SyntheticBackend::State> state, int camera)
        : state_(std::move(state)), camera_(camera) {
        state_->held[camera_] = true;
    }
    ~SyntheticSource() override { state_->held[camera_] = false; }

    // An unplugged camera answers as the system answers for a real one: ENODEV.
    Code start(QSize wanted) override {
        if (state_->unplugged[camera_]) return -ENODEV;
        const SyntheticCamera& camera = state_->options.cameras[camera_];
        // The camera's fixed size wins, then the size asked for, then 640 by 480. A default QSize
        // is invalid, which is how both say that no size was given.
        size_ = camera.frameSize.isValid() ? camera.frameSize : wanted.isValid() ? wanted : kDefaultSize;
        streaming_ = true;
        // With the clock invalid, the first read after a start delivers at once instead of waiting
        // out a frame period.
        clock_.invalidate();
        return kOk;
    }
    void stop() override { streaming_ = false; }
    bool streaming() const override { return streaming_; }

    // kOk with `frame` untouched means that no new frame is due yet or that the source is not
    // streaming.
    Code read(QImage& frame, qint64* timeUs) override {
        if (state_->unplugged[camera_]) return -ENODEV;
        if (!streaming_) return kOk;
        const double rate = state_->rates[camera_];
        // Milliseconds times frames a second reach 1000 after one period: at 30 a second, 33 ms
        // give 990 and no frame, 34 ms give 1020 and a frame.
        if (state_->options.framesPerSecond > 0 && clock_.isValid() && clock_.elapsed() * rate < 1000) return kOk;
        // The clock restarts at each delivery, so a late reader gets one frame and no burst to
        // catch up.
        clock_.start();
        qint64& delivered = state_->delivered[camera_];
        const int unplugAfter = state_->options.cameras[camera_].framesBeforeUnplug;
        // The count runs over all openings. With a limit of 3, frames 0 to 2 are delivered and the
        // next read that is due marks the camera unplugged, after which devices() leaves it out
        // and open() no longer finds it.
        if (unplugAfter >= 0 && delivered >= unplugAfter) {
            state_->unplugged[camera_] = true;
            streaming_ = false;
            return -ENODEV;
        }
        // Stamps are counted from the rate, not taken from the clock, so they are the same in
        // every run: 0, 33333, 66666 at 30 frames a second.
        if (timeUs != nullptr) *timeUs = stamp_;
        stamp_ += std::llround(1e6 / rate);
        frame = adjustedFrame(syntheticFrame(size_, delivered++), state_->controls[camera_]);
        return kOk;
    }

    Code control(PictureControl which, int& value) override {
        value = state_->controls[camera_][static_cast<std::size_t>(which)];
        return kOk;
    }
    Code setControl(PictureControl which, int value) override {
        if (value < 0 || value > kPictureControlMax) return kBadValue;
        state_->controls[camera_][static_cast<std::size_t>(which)] = value;
        return kOk;
    }
    Code frameRate(double& perSecond) override {
        perSecond = state_->rates[camera_];
        return kOk;
    }
    Code setFrameRate(double perSecond) override {
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(perSecond >= 1 && perSecond <= 120)) return kBadValue;
        state_->rates[camera_] = perSecond;
        return kOk;
    }
    QSize frameSize() const override {
        // A fixed size is known before start(); otherwise this is the size of the last start, or
        // the default before the first.
        const SyntheticCamera& camera = state_->options.cameras[camera_];
        return camera.frameSize.isValid() ? camera.frameSize : size_;
    }

private:
    std::shared_ptr<SyntheticBackend::State> state_;
    int camera_;
    QSize size_ = kDefaultSize;
    bool streaming_ = false;
    QElapsedTimer clock_;
    qint64 stamp_ = 0;
};

// A microphone that hears a 440 Hz tone at half the full level, times its gain.
class SyntheticMicrophone final : public SoundInput {
public:
    SyntheticMicrophone(std::shared_ptr<SyntheticBackend::State> state) : state_(std::move(state)) {}

    Code gain(double& factor) override {
        factor = gain_;
        return kOk;
    }
    Code setGain(double factor) override {
        // The negated range refuses NaN as well.
        if (!(factor >= 0 && factor <= 16)) return kBadValue;
        gain_ = factor;
        return kOk;
    }
    Code inputSource(int& source) override {
        source = source_;
        return kOk;
    }
    Code setInputSource(int source) override {
        if (source < 1 || source > 2) return kBadValue;  // its microphone and its line input
        source_ = source;
        return kOk;
    }
    Code automaticGain(int& on) override {
        on = automatic_;
        return kOk;
    }
    Code setAutomaticGain(int on) override {
        automatic_ = on;
        return kOk;
    }
    Code start(const SoundFormat& format) override {
        if (!soundFormatKnown(format)) return kBadValue;
        format_ = format;
        started_ = true;
        clock_.start();
        return kOk;
    }
    void stop() override { started_ = false; }
    Code read(QByteArray& chunk) override {
        if (!started_) return kWrongState;
        const int rate = static_cast<int>(format_.rate >> 16);
        // Unpaced, a read gives a thirtieth of a second: 1470 sample frames at 44100.
        qint64 frames = rate / 30;
        if (state_->options.framesPerSecond > 0) {
            // The amount due is the clock's whole time less what was already given, so rounding
            // does not add up over many reads: 100 ms at 44100 make 4410 frames, and with 2940
            // heard 1470 are new. When none are new, `chunk` is left as it was.
            frames = clock_.elapsed() * rate / 1000 - heard_;
            if (frames <= 0) return kOk;
        }
        const int bytes = format_.sampleSize / 8;
        chunk = QByteArray(static_cast<qsizetype>(frames) * bytes * format_.channels, '\0');
        auto* out = reinterpret_cast<unsigned char*>(chunk.data());
        const bool little = format_.compression == fourCharCode(u"sowt");
        const bool offset = format_.compression == fourCharCode(u"raw ");
        for (qint64 f = 0; f < frames; ++f) {
            // Counting the phase from heard_ joins the tone without a click from one chunk to the
            // next. A gain of 2 reaches full level; beyond that the peaks are cut off flat.
            const double level = std::clamp(0.5 * gain_ * std::sin(2 * M_PI * 440.0 * (heard_ + f) / rate), -1.0, 1.0);
            const auto value = static_cast<std::int64_t>(level * ((std::int64_t{1} << (format_.sampleSize - 1)) - 1));
            for (int c = 0; c < format_.channels; ++c) {
                for (int b = 0; b < bytes; ++b) {
                    // Picks the byte to write next: a big-endian 16-bit sample shifts by 8 and
                    // then 0, a little-endian one by 0 and then 8.
                    const int shift = 8 * (little ? b : bytes - 1 - b);
                    *out++ = static_cast<unsigned char>(((offset ? value + 128 : value) >> shift) & 0xff);
                }
            }
        }
        heard_ += frames;
        // Metering is the reader's duty: SoundInput sees no chunk by itself, so without this call
        // the levels would not move.
        measure(chunk, format_);
        return kOk;
    }

private:
    std::shared_ptr<SyntheticBackend::State> state_;
    double gain_ = 1.0;
    int source_ = 1;
    int automatic_ = 0;
    bool started_ = false;
    SoundFormat format_;
    QElapsedTimer clock_;
    qint64 heard_ = 0;
};

int channelOf(QRgb pixel, int c) { return c == 0 ? qRed(pixel) : c == 1 ? qGreen(pixel) : qBlue(pixel); }

}  // namespace

QImage adjustedFrame(const QImage& frame, const PictureSettings& settings) {
    const auto setting = [&](PictureControl which) { return settings[static_cast<std::size_t>(which)]; };
    // Neutral settings return the frame itself, in its own format; otherwise the result is RGB32,
    // which the QRgb access to the lines below depends on.
    if (std::all_of(settings.begin(), settings.end(), [](int v) { return v == kNeutralControl; })) return frame;
    QImage out = frame.convertToFormat(QImage::Format_RGB32);
    const int sharpness = setting(PictureControl::Sharpness);
    if (sharpness < kNeutralControl) {
        // Shrinking to a quarter and enlarging again with smoothing makes a cheap blur. The
        // smaller size is kept at one pixel at least, since scaling to zero would give a null
        // image.
        const QImage soft = out.scaled(std::max(1, out.width() / 4), std::max(1, out.height() / 4),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .scaled(out.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The share of the blurred picture: 0 at the neutral setting, 0.5 at 16384 and 1 at 0.
        // Settings above neutral do not get here and change nothing.
        const double amount = (kNeutralControl - sharpness) / static_cast<double>(kNeutralControl);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            const auto* blurred = reinterpret_cast<const QRgb*>(soft.constScanLine(y));
            for (int x = 0; x < out.width(); ++x) {
                int mixed[3];
                for (int c = 0; c < 3; ++c)
                    mixed[c] = static_cast<int>(
                        std::lround(channelOf(line[x], c) * (1 - amount) + channelOf(blurred[x], c) * amount));
                line[x] = qRgb(mixed[0], mixed[1], mixed[2]);
            }
        }
    }
    // In levels, not as a fraction: a setting of 0 gives -128, and 49152 gives +64.
    const double brightness = (setting(PictureControl::Brightness) - kNeutralControl) / 256.0;
    const double contrast = setting(PictureControl::Contrast) / static_cast<double>(kNeutralControl);
    const double white = setting(PictureControl::WhiteLevel) / static_cast<double>(kNeutralControl);
    const double saturation = setting(PictureControl::Saturation) / static_cast<double>(kNeutralControl);
    // In degrees: a setting of 0 gives -180, and 49152 gives +90.
    const int turn =
        static_cast<int>(std::lround((setting(PictureControl::Hue) - kNeutralControl) * 180.0 / kNeutralControl));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            QColor colour = QColor::fromRgb(line[x]);
            // Skipped when there is nothing to turn or scale, which spares the pixels a rounding
            // trip through whole-number HSV.
            if (turn != 0 || saturation != 1.0) {
                int h = 0, sat = 0, v = 0;
                colour.getHsv(&h, &sat, &v);
                // A grey has hue -1, which must stay -1 to remain grey. The double remainder keeps
                // the others in 0 to 359: hue 30 turned by -90 gives -60 and then 300.
                if (h >= 0) h = ((h + turn) % 360 + 360) % 360;
                colour = QColor::fromHsv(h, std::clamp(static_cast<int>(std::lround(sat * saturation)), 0, 255), v);
            }
            int rgb[3] = {colour.red(), colour.green(), colour.blue()};
            for (int& c : rgb) {
                // The order matters: white level scales from black, contrast then spreads about
                // 128, and brightness is added last so that contrast does not scale it. At
                // contrast 1.5 alone, 200 becomes 236.
                const double scaled = ((c * white) - 128.0) * contrast + 128.0 + brightness;
                c = std::clamp(static_cast<int>(std::lround(scaled)), 0, 255);
            }
            line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
        }
    }
    return out;
}

QImage syntheticFrame(QSize size, qint64 number) {
    static constexpr std::array<QRgb, 8> kBands = {0xffc0c0c0, 0xffc0c000, 0xff00c0c0, 0xff00c000,
                                                   0xffc000c0, 0xffc00000, 0xff0000c0, 0xff202020};
    QImage frame(size, QImage::Format_RGB32);
    // An empty size gives a null image, which a painter cannot draw on.
    if (frame.isNull()) return frame;
    const int width = size.width();
    const int band = std::max(1, width / 8);
    // The bands move four pixels a frame and repeat after eight of them: at width 640 a band is 80
    // wide and the pattern returns after 160 frames.
    const int shift = static_cast<int>((number * 4) % (band * 8));
    QPainter g(&frame);
    // Starting eight bands to the left fills the space that the shift opens at the left edge. The
    // remainder is made positive for those: k of -3 takes colour 5.
    for (int k = -8; k * band < width; ++k) {
        g.fillRect(k * band + shift, 0, band, size.height(), QColor::fromRgb(kBands[(k % 8 + 8) % 8]));
    }
    // The square runs along the diagonal and back, one pixel per frame.
    const int side = std::max(1, size.height() / 4);
    const int travelX = std::max(1, width - side), travelY = std::max(1, size.height() - side);
    // Folds a growing count into a way there and back: with a travel of 520, step 600 lies past
    // the turn and gives 1040 - 600 = 440.
    const auto bounce = [](qint64 step, int travel) {
        const qint64 phase = step % (2 * travel);
        return static_cast<int>(phase < travel ? phase : 2 * travel - phase);
    };
    g.fillRect(bounce(number, travelX), bounce(number, travelY), side, side, Qt::white);
    return frame;
}

SyntheticBackend::SyntheticBackend(SyntheticOptions options) : state_(std::make_shared<State>()) {
    // Taken before the options are moved from. The options must also be in State before
    // nominalRate() is asked below.
    const std::size_t cameras = options.cameras.size();
    state_->options = std::move(options);
    state_->held.assign(cameras, false);
    state_->unplugged.assign(cameras, false);
    state_->delivered.assign(cameras, 0);
    PictureSettings neutral;
    neutral.fill(kNeutralControl);
    state_->controls.assign(cameras, neutral);
    state_->rates.assign(cameras, state_->nominalRate());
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
        // A camera without named inputs still accepts input 0, and nothing else.
        if (input < 0 || input >= std::max<qsizetype>(1, camera.inputs.size())) return {.code = kBadValue};
        return {.source = std::make_unique<SyntheticSource>(state_, static_cast<int>(i))};
    }
    return {.code = kNoDevice};
}

std::unique_ptr<SoundInput> SyntheticBackend::openSound(const QString& id) {
    if (!state_->options.microphones.contains(id)) return nullptr;
    return std::make_unique<SyntheticMicrophone>(state_);
}

// The checked access throws std::out_of_range for an index that is no camera.
qint64 SyntheticBackend::framesDelivered(int camera) const { return state_->delivered.at(camera); }

bool SyntheticBackend::held(int camera) const { return state_->held.at(camera); }

}  // namespace ambrel::capture

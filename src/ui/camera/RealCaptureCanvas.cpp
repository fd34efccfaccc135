/*
 * Drives a sequence grabber for one canvas: opens it, makes its channels, shows its frames and
 * puts devices, settings and recording behind plain calls. Initialize has to come first; until
 * then onGrabber gives kNoGrabber. UseDataProc chooses between two paths: the grabber previews
 * into a window-sized buffer that paint copies from, or it records into a data procedure, which
 * gets the canvas's registry key. VideoPreviewState remembers whether frames should run again
 * after a channel or device change, and frameShown_ tells paint whether the buffer holds a frame.
 * Event_Close stops and releases the grabber, and the destructor closes it.
 */
#include "ui/camera/RealCaptureCanvas.h"

#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "capture/Grabber.h"
#include "capture/MovieRecording.h"
#include "platform/Application.h"
#include "platform/widgets/Window.h"
#include "ui/camera/CameraSettings.h"

#include <QFile>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <utility>

namespace ambrel::ui {

using capture::Code;
using capture::kOk;

namespace {

// The map holds bare pointers and owns no canvas: the constructor adds an entry and the destructor
// takes it out. Being a function's static, it is made at the first use, whichever canvas comes
// first.
std::map<int, RealCaptureCanvas*>& registry() {
    static std::map<int, RealCaptureCanvas*> canvases;
    return canvases;
}

// Turns edges into Qt's corner and size: top 10, left 20, bottom 250, right 340 becomes x 20, y
// 10, width 320, height 240.
QRect channelBounds(int top, int left, int bottom, int right) { return {left, top, right - left, bottom - top}; }

struct PlayFlagName {
    int value;
    const char16_t* name;
};
// Each row stands for a single flag value, not for a combination of them.
constexpr std::array<PlayFlagName, 8> kPlayFlagNames = {{
    {0, u"Channel Play Normal"},
    {1, u"Channel Play Fast"},
    {2, u"Channel Play High Quality"},
    {4, u"Channel Play All Data"},
    {8, u"Channel Play Pre Mix"},
    {16, u"Channel Play Post Mix"},
    {32, u"Channel Play Pre Conversion"},
    {64, u"Channel Play Post Conversion"},
}};

struct Colour {
    int red, green, blue;
    QColor color() const { return QColor(red, green, blue); }
};

// The colour bars: the top bars and the strip under them, left to right.
constexpr std::array<std::pair<Colour, Colour>, 7> kBars = {{
    {{204, 204, 204}, {0, 0, 255}},
    {{254, 254, 0}, {19, 19, 19}},
    {{0, 255, 255}, {255, 0, 255}},
    {{0, 255, 0}, {19, 19, 19}},
    {{255, 0, 255}, {0, 255, 255}},
    {{255, 0, 0}, {19, 19, 19}},
    {{0, 0, 255}, {204, 204, 204}},
}};

// The bottom row in drawing order: colour, left edge and width as fractions of the width.
struct Band {
    // The bands overlap, so their order in the table matters: a later one covers part of an
    // earlier one.
    Colour colour;
    double left;
    double width;
};
constexpr std::array<Band, 8> kBottomRow = {{
    {{8, 62, 89}, 0, 0.1765625},
    {{254, 254, 254}, 0.1734375, 0.178125},
    {{58, 62, 126}, 0.35, 0.178125},
    {{19, 19, 19}, 0.525, 0.165625},
    {{0, 0, 0}, 0.715625, 0.171875},
    {{19, 19, 19}, 0.7625, 0.053125},
    {{38, 38, 38}, 0.8125, 0.1390625},
    {{19, 19, 19}, 0.8609375, 0.171875},
}};

// A description names a component type in its first four characters; longer ones name a subtype too,
// which no component of the capture layer has.
std::optional<std::int32_t> componentType(QStringView description) {
    // Cutting a longer description to four characters would find components that the caller did
    // not ask for, so it gives no type at all.
    if (description.size() > 4) return std::nullopt;
    std::uint32_t type = 0;
    // The first character ends up in the highest byte and missing ones count as zero: "barg" gives
    // 0x62617267, "ab" gives 0x61620000.
    for (int i = 0; i < 4; ++i) type = (type << 8) + (i < description.size() ? description[i].unicode() & 0xff : 0);
    return static_cast<std::int32_t>(type);
}

}  // namespace

RealCaptureCanvas::RealCaptureCanvas(QWidget* parent) : Canvas(parent) {
    mPreviewWhileRecording = true;
    // The caption stands until a setting of the same name replaces it.
    BlueScreenCaption = QStringLiteral("No Active Device");
    // No grabber yet: of this only the remembered preview state stays.
    VideoPreview(true);
    // The timer is only made here; Initialize starts it, so no idle call comes from it before the
    // grabber has been set up.
    pollTimer = std::make_unique<CaptureClassTimer>(this);
    // Keys stay unique while canvases come and go.
    refCon_ = static_cast<int>(registry().size()) + 1;
    while (registry().contains(refCon_)) ++refCon_;
    // The count alone is no proof of a free key: with keys 2 and 3 left, it proposes 3, which is
    // taken, so this canvas gets 4.
    registry()[refCon_] = this;
}

RealCaptureCanvas::~RealCaptureCanvas() {
    // After Event_Close the timer and the grabber have already been stopped, so this is for a
    // canvas destroyed without it.
    if (!closed_) {
        StopPollTimer();
        std::ignore = SGStop(theSGComp);
    }
    // The two channels go separately, so a failure on the sound channel is raised and the video
    // channel is still tried. LastError_ is set before the event, so that a handler can read the
    // text.
    const auto dispose = [this](int& channel) {
        const Code code = onGrabber([&](capture::Grabber& g) { return g.disposeChannel(channel); });
        if (code != kOk) {
            LastError_ = QStringLiteral("SGDisposeChannel err: ") + QString::number(code);
            raiseError(code);
        }
    };
    dispose(sgSoundChannel);
    dispose(sgVideoChannel);
    // Cleared before the component closes: from here on onGrabber gives kNoGrabber instead of
    // calling into a closed grabber.
    grabber_ = nullptr;
    if (const Code code = capture::components::close(theSGComp); code != kOk) {
        LastError_ = QStringLiteral("Close Component err: ") + QString::number(code);
        raiseError(code);
    }
    // Record sets this flag only when the canvas builds the movie itself, so the movie can still
    // be finished after the grabber is closed.
    if (isRecording) {
        isRecording = false;
        std::ignore = FinishMovieEdits();
    }
    DestroyImageSeqs();
    decompGworld.reset();
    // From here on SeqGrabbers gives nullptr for this key, and a data procedure call that looks it
    // up finds no canvas.
    registry().erase(refCon_);
}

bool RealCaptureCanvas::applySetting(std::string_view key, const platform::SettingValue& value) {
    // The type is checked along with the key: a caption that is not text falls through to the base
    // class, which decides what to do with it.
    if (key == "BlueScreenCaption" && std::holds_alternative<std::string_view>(value)) {
        const std::string_view text = std::get<std::string_view>(value);
        BlueScreenCaption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return true;
    }
    // Pairs each key with its field, so that one loop sets all the switches. UseDataProc has to be
    // set before Initialize, which picks the grabber's world and installs the data procedure by
    // its value.
    const std::array<std::pair<std::string_view, bool*>, 5> switches = {{{"isActive", &isActive},
                                                                         {"EnableVideo", &EnableVideo},
                                                                         {"EnableSound", &EnableSound},
                                                                         {"ColorBars", &ColorBars},
                                                                         {"UseDataProc", &UseDataProc}}};
    for (const auto& [name, field] : switches) {
        if (key == name && std::holds_alternative<bool>(value)) {
            *field = std::get<bool>(value);
            return true;
        }
    }
    return Canvas::applySetting(key, value);
}

// --- Wrappers of single grabber calls ---------------------------------------------------------

int RealCaptureCanvas::OpenDefaultComponent(QStringView type) {
    return capture::components::openDefault(capture::fourCharCode(type));
}

Code RealCaptureCanvas::SGInitialize(int grabber) {
    return capture::components::withGrabber(grabber, [](capture::Grabber& g) { return g.initialize(); });
}

// The device is accepted for the shape of the call and not used.
Code RealCaptureCanvas::SGSetGWorld(int grabber, const std::shared_ptr<capture::DrawingWorld>& world, int /*device*/) {
    return capture::components::withGrabber(grabber, [&](capture::Grabber& g) { return g.setWorld(world); });
}

Code RealCaptureCanvas::SGSetDataRef(int grabber, int /*dataRef*/, int /*dataRefType*/, int /*flags*/) {
    // Always no data reference and the flag of a recording that makes no movie.
    return capture::components::withGrabber(
        grabber, [](capture::Grabber& g) { return g.setDataRef(capture::kDataRefDontMakeMovie); });
}

Code RealCaptureCanvas::SGStartPreview(int grabber) {
    return capture::components::withGrabber(grabber, [](capture::Grabber& g) { return g.startPreview(); });
}

Code RealCaptureCanvas::SGIdle(int grabber) {
    return capture::components::withGrabber(grabber, [](capture::Grabber& g) { return g.idle(); });
}

// Goes to the held grabber and not to the number passed in, so before Initialize it gives
// kNoGrabber and does nothing.
Code RealCaptureCanvas::SGPause(int /*grabber*/, int pause) {
    return onGrabber([&](capture::Grabber& g) { return g.pause(pause); });
}

Code RealCaptureCanvas::SGStop(int grabber) {
    const Code code = capture::components::withGrabber(grabber, [](capture::Grabber& g) { return g.stop(); });
    // Runs whatever the code is: once a stop has been asked for, the last frame gives way to the
    // idle picture even if the stop failed.
    forgetFrames();
    return code;
}

Code RealCaptureCanvas::SGRelease(int grabber) {
    return capture::components::withGrabber(grabber, [](capture::Grabber& g) { return g.release(); });
}

void RealCaptureCanvas::SGRecord() {
    // The code is dropped here, so a caller that must know whether recording began has to ask the
    // grabber's mode, or call startRecord itself as Record does.
    std::ignore = onGrabber([](capture::Grabber& g) { return g.startRecord(); });
}

Code RealCaptureCanvas::IdleResult() { return SGIdle(theSGComp); }

void RealCaptureCanvas::stopAndTell() {
    // A movie that the stop could not finish is told; a canvas without a grabber had nothing to stop.
    if (const Code stopped = SGStop(theSGComp); stopped != kOk && stopped != capture::kNoGrabber) raiseError(stopped);
}

void RealCaptureCanvas::raiseError(Code code) {
    // Calling an empty std::function throws, so a canvas without a handler skips the event.
    if (Error) Error(code);
}

std::int32_t RealCaptureCanvas::OSTypeToLong(QStringView code) { return capture::fourCharCode(code); }

// --- Set-up, idle and pause -------------------------------------------------------------------

std::shared_ptr<capture::DrawingWorld> RealCaptureCanvas::windowPort() {
    // The surface is made once and then kept, with the size that the window had at the first call.
    if (port_) return port_;
    // Without a window the surface reaches just to the canvas's far corner: a canvas of 320 by 240
    // at left 20, top 10 needs 340 by 250.
    const QSize size = window() != nullptr ? window()->contentSize() : QSize(left() + width(), top() + height());
    port_ = std::make_shared<capture::DrawingWorld>();
    // An image without width or height would be a null QImage that nothing can be drawn into, so
    // each side is at least 1.
    port_->pixels = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // Places that the grabber has not drawn stay transparent, and paint lets the idle picture show
    // through them.
    port_->pixels.fill(Qt::transparent);
    // The area comes in window coordinates while the widget's update wants its own: with the
    // canvas at left 20, top 10, a change at 20, 10 repaints from 0, 0.
    port_->changed = [this](const QRect& area) {
        frameShown_ = true;
        widget()->update(area.translated(-left(), -top()));
    };
    return port_;
}

void RealCaptureCanvas::forgetFrames() {
    // Repaints only when a frame was showing. The pixels stay in the surface; paint ignores them
    // until the grabber reports its next change.
    if (!frameShown_) return;
    frameShown_ = false;
    refresh();
}

void RealCaptureCanvas::Initialize() {
    theSGComp = -1;
    theSGComp = OpenDefaultComponent(u"barg");
    // The pointer belongs to the component, not to the canvas, and holds until the destructor
    // closes that component.
    grabber_ = capture::components::grabber(theSGComp);
    // The steps build on each other: a failing one skips those after it, while the poll timer at
    // the end starts in any case.
    if (theSGComp >= 1 && SGInitialize(theSGComp) == kOk) {
        // The world the grabber draws into: the window's surface, or a buffer of the canvas's size
        // when the frames go to the data procedure. One that cannot be made throws from here.
        GWorld = UseDataProc ? std::make_unique<GWorldWrapper>(width(), height(), u"2vuy")
                             : std::make_unique<GWorldWrapper>(top(), left(), width(), height(), windowPort());
        // The world goes in before the channels are made, since making the video channel may
        // already start the preview.
        Code err = SGSetGWorld(theSGComp, GWorld->handle, 0);
        if (err == kOk) {
            if (UseDataProc) err = SGSetDataRef(theSGComp, 0, 0, capture::kDataRefDontMakeMovie);
            if (err == kOk) {
                CreateSGChannel();
                // Making the video channel may already have started a recording, as the preview is
                // remembered from the constructor. It is stopped, given the data procedure and
                // started again, so that the procedure is in place before the recording that
                // stays. The procedure is static and gets refCon_ to tell canvases apart.
                if (UseDataProc) {
                    std::ignore = SGStop(theSGComp);
                    std::ignore = onGrabber(
                        [this](capture::Grabber& g) { return g.setDataProc(&RealCaptureCanvas::DataProc, refCon_); });
                    SGRecord();
                }
            }
            // Overwrites a record size set earlier: one that should last has to be set after
            // Initialize.
            videoRecordWidth_ = VideoSourceWidth();
            videoRecordHeight_ = VideoSourceHeight();
            recordSizeChanged();
        }
    }
    StartPollTimer();
}

void RealCaptureCanvas::CreateSGChannel() {
    // Marks the video channel as none until makeChannel stores a number, so a failure leaves a
    // value below 1 here.
    sgVideoChannel = -1;
    // A sound channel is made too, as the grabber keeps one; its reference is not kept.
    int sound = 0;
    // Because the number is dropped, sgSoundChannel stays 0 and the sound calls have no channel
    // until SoundEnabled or UserSettings gives them one.
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.newChannel(capture::MediaKind::Sound, sound); });
    makeChannel(capture::MediaKind::Video);
}

void RealCaptureCanvas::makeChannel(capture::MediaKind kind) {
    const bool video = kind == capture::MediaKind::Video;
    int made = 0;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.newChannel(kind, made); });
    // On failure the number held so far is left as it was.
    if (code != kOk) return;
    int& channel = video ? sgVideoChannel : sgSoundChannel;
    channel = made;
    if (channel < 1) return;
    // The bounds are in window coordinates, like the surface. With the data procedure the channel
    // only records; otherwise it also previews, and goes on showing frames during a recording.
    std::ignore = onGrabber([&](capture::Grabber& g) {
        std::ignore = g.setChannelBounds(channel, channelBounds(top(), left(), top() + height(), left() + width()));
        return g.setChannelUsage(
            channel, UseDataProc ? capture::kUsageRecord
                                 : capture::kUsageRecord | capture::kUsagePreview | capture::kUsagePlayDuringRecord);
    });
    // A new video channel shows nothing by itself, so the remembered preview is started again: as
    // a recording with the data procedure, as a real preview without it.
    if (video && VideoPreviewState) {
        if (UseDataProc) {
            SGRecord();
        } else {
            std::ignore = SGStartPreview(theSGComp);
        }
    }
}

void RealCaptureCanvas::Pause(bool pause) {
    // Keeps what was asked for, whatever the grabber answers. The short pauses around dialogs and
    // still pictures call SGPause directly and leave this value alone.
    mPauseEnabled = pause;
    std::ignore = SGPause(theSGComp, pause ? 1 : 0);
}

void RealCaptureCanvas::Event_Close() {
    // The timer goes first, so that no idle call reaches the grabber while it is stopped and
    // released.
    StopPollTimer();
    stopAndTell();
    // The devices go back at once, so that the camera is free for the next window or program.
    std::ignore = SGRelease(theSGComp);
    // Set before the handler runs, so that a destructor running later does not stop the grabber a
    // second time.
    closed_ = true;
    if (Close) Close();
}

void RealCaptureCanvas::SetBounds(int top, int left, int right, int bottom) {
    std::ignore = onGrabber([&](capture::Grabber& g) {
        // The parameters here come as right, bottom, but channelBounds takes bottom before right;
        // keep the swap. The canvas itself does not move, only the place where the grabber draws.
        return g.setChannelBounds(sgVideoChannel, channelBounds(top, left, bottom, right));
    });
}

// --- Drawing ------------------------------------------------------------------------------------

void RealCaptureCanvas::Event_Paint(QPainter& g) {
    if (PaintInactive && PaintInactive(g)) return;
    const int w = width(), h = height();
    if (!ColorBars) {
        g.fillRect(0, 0, w, h, QColor(0, 0, 255));
        QFont font = g.font();
        font.setPixelSize(18);
        font.setBold(true);
        g.setFont(font);
        g.setPen(QColor(255, 255, 255));
        if (BlueScreenCaption.isEmpty()) return;
        // A caption wider than the canvas is made smaller until it fits, rather than cut at both sides.
        constexpr int kSmallest = 8;
        // Room left free on both sides: at a width of 200 the caption may take 192 pixels. Once
        // the font is down to 8 pixels the loop ends, even if the caption is still wider.
        constexpr int kEdge = 4;
        while (font.pixelSize() > kSmallest && QFontMetricsF(font).horizontalAdvance(BlueScreenCaption) > w - 2 * kEdge)
            font.setPixelSize(font.pixelSize() - 1);
        g.setFont(font);
        const int sw = static_cast<int>(QFontMetricsF(font).horizontalAdvance(BlueScreenCaption));
        // Measured as if wrapped within the canvas width, in a rectangle tall enough not to limit
        // it; the drawing below puts the caption on a single line.
        const int sh =
            QFontMetrics(font).boundingRect(QRect(0, 0, w, 10000), Qt::TextWordWrap, BlueScreenCaption).height();
        // The caption's baseline lies at y: the text stands above the middle.
        g.drawText(QPoint(w / 2 - sw / 2, h / 2 - sh / 2), BlueScreenCaption);
        return;
    }
    // Truncated to whole pixels: a width of 640 gives bars of 91, and the remainder is taken up by
    // the last bar.
    const int bw = static_cast<int>(w / 7.0);
    const int th = static_cast<int>(h * 0.6666666666666666);
    const int mh = static_cast<int>(h * 0.125);
    const int by = static_cast<int>(h * 0.75);
    const int bh = static_cast<int>(h * 0.25);
    // Each rectangle's width is the next one's right edge: the next one paints over the rest, so
    // the bars meet without gaps and the last one reaches the right edge.
    for (int i = 0; i < static_cast<int>(kBars.size()); ++i) {
        // At a width of 640 the second bar starts at 91 and is painted 182 wide, and the third
        // then covers it from 182 on. The last starts at 546 and runs past the edge, where it is
        // cut.
        g.fillRect(i * bw, 0, i * bw + bw, th, kBars[static_cast<std::size_t>(i)].first.color());
        g.fillRect(i * bw, th, i * bw + bw, mh, kBars[static_cast<std::size_t>(i)].second.color());
    }
    // Has to come after the bars, because the strip reaches below the row's upper edge: at a
    // height of 480 the strip covers 320 to 380 and this row starts at 360.
    for (const Band& band : kBottomRow) {
        const int x = static_cast<int>(w * band.left);
        g.fillRect(x, by, x + static_cast<int>(w * band.width), bh, band.colour.color());
    }
}

void RealCaptureCanvas::paint(QPainter& g) {
    // The idle picture always goes first and the frame over it, so it shows wherever the surface
    // is transparent.
    Event_Paint(g);
    // What the grabber or the data procedure drew over the canvas's place in its window.
    if (frameShown_ && port_) g.drawImage(QPoint(0, 0), port_->pixels, QRect(left(), top(), width(), height()));
}

// --- Devices and preview modes -----------------------------------------------------------------

Code RealCaptureCanvas::fetchDeviceList(int channel, std::optional<capture::DeviceList>& held, int* selected) {
    // Emptied before the call, so a failed fetch leaves no old list behind. Callers have to check
    // the code before they use the list, and `selected` is written only on success.
    held.reset();
    capture::DeviceList list;
    int chosen = -1;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.deviceList(channel, list, chosen); });
    if (code != kOk) return code;
    held = std::move(list);
    if (selected != nullptr) *selected = chosen;
    return kOk;
}

int RealCaptureCanvas::VideoDeviceCount() {
    const Code code = fetchDeviceList(sgVideoChannel, theSGVideoDeviceList);
    // A caller has to test for a negative result before using it as a count. The list is fetched
    // anew at each call, so an index is good only for the devices present at that moment.
    return code != kOk ? code : static_cast<int>(theSGVideoDeviceList->size());
}

QString RealCaptureCanvas::VideoDevice(int index) {
    if (fetchDeviceList(sgVideoChannel, theSGVideoDeviceList) != kOk) return {};
    // The list may have become shorter since the caller counted, so an index outside it gives an
    // empty name and no error.
    if (index < 0 || index >= static_cast<int>(theSGVideoDeviceList->size())) return {};
    const capture::DeviceEntry& device = (*theSGVideoDeviceList)[static_cast<std::size_t>(index)];
    // Names as the device records hold them: at most 63 bytes.
    const auto counted = [](const QString& name) {
        // Writing the name into its record form and reading it back applies the length limit, so a
        // longer name comes out shortened.
        const QByteArray field = capture::countedName(name);
        return capture::readCountedName(
            {reinterpret_cast<const std::uint8_t*>(field.constData()), static_cast<std::size_t>(field.size())});
    };
    QStringList inputs;
    for (const QString& input : device.inputs) inputs.append(counted(input));
    return capture::deviceDescription(counted(device.name), inputs);
}

QString RealCaptureCanvas::deviceName(int channel) const {
    QString device, input;
    int number = 0;
    const Code code =
        onGrabber([&](capture::Grabber& g) { return g.channelDeviceAndInputNames(channel, device, input, number); });
    // Only the device's name is wanted; the input's name and number are fetched because the call
    // gives all three together.
    return code == kOk ? device : QString();
}

QString RealCaptureCanvas::VideoDeviceName() { return deviceName(sgVideoChannel); }

int RealCaptureCanvas::SoundDeviceCount() {
    const Code code = fetchDeviceList(sgSoundChannel, theSGSoundDeviceList);
    return code != kOk ? code : static_cast<int>(theSGSoundDeviceList->size());
}

QString RealCaptureCanvas::SoundDevice(int index) {
    if (fetchDeviceList(sgSoundChannel, theSGSoundDeviceList) != kOk) return {};
    if (index < 0 || index >= static_cast<int>(theSGSoundDeviceList->size())) return {};
    // The name is given as the list holds it, without the length limit and the inputs that
    // VideoDevice works with.
    return (*theSGSoundDeviceList)[static_cast<std::size_t>(index)].name;
}

QString RealCaptureCanvas::SoundDeviceName() { return deviceName(sgSoundChannel); }

int RealCaptureCanvas::PreviewMode() {
    int flags = 0;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.channelPlayFlags(sgVideoChannel, flags); });
    // Flags and error share the return value: zero or more is a set of flags, a negative value is
    // the code.
    return code == kOk ? flags : code;
}

void RealCaptureCanvas::PreviewMode(int flags) {
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.setChannelPlayFlags(sgVideoChannel, flags); });
}

QString RealCaptureCanvas::PreviewModeName(int mode) {
    for (const PlayFlagName& row : kPlayFlagNames) {
        // Only an exact match has a name: mode 3, which is 1 and 2 together, gives an empty
        // string.
        if (row.value == mode) return QString::fromUtf16(row.name);
    }
    return {};
}

// --- Pictures, frame sizes and recording --------------------------------------------------------

QImage RealCaptureCanvas::GrabPicture(int width, int height) {
    // This path hands out the last decompressed frame at its own size and ignores the width and
    // height asked for; before there is such a frame the picture is null.
    if (UseDataProc) return decompGworld ? decompGworld->CopyToPicture() : QImage();
    // Pending events first: the poll timer's idle calls and the preview's drawing.
    for (int pass = 0; pass < 10; ++pass) platform::doEvents();
    QImage picture;
    // Paused so that the preview stands still during the grab, and resumed whether or not the grab
    // succeeded. Its code is dropped, so without a grabber the caller sees just a null picture.
    std::ignore = SGPause(theSGComp, 1);
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.grabPicture(QSize(width, height), picture); });
    std::ignore = SGPause(theSGComp, 0);
    return picture;
}

int RealCaptureCanvas::VideoWidth() {
    QSize size;
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.imageSize(sgVideoChannel, size); });
    // A new QSize is invalid (-1 by -1), so a missing grabber, or a call that fills nothing in,
    // gives 0 and not -1.
    return size.isValid() ? size.width() : 0;
}

int RealCaptureCanvas::VideoHeight() {
    QSize size;
    std::ignore = onGrabber([&](capture::Grabber& g) { return g.imageSize(sgVideoChannel, size); });
    return size.isValid() ? size.height() : 0;
}

void RealCaptureCanvas::VideoRecordSize(int width, int height) {
    videoRecordWidth_ = width;
    videoRecordHeight_ = height;
    recordSizeChanged();
}

void RealCaptureCanvas::VideoRecordWidth(int width) {
    videoRecordWidth_ = width;
    recordSizeChanged();
}

void RealCaptureCanvas::VideoRecordHeight(int height) {
    videoRecordHeight_ = height;
    recordSizeChanged();
}

void RealCaptureCanvas::recordSizeChanged() {
    // Recorded frames are compressed at the record size.
    onGrabber([&](capture::Grabber& g) {
        // The fields keep the size even while there is no grabber to take it.
        g.setRecordSize(QSize(videoRecordWidth_, videoRecordHeight_));
        return kOk;
    });
}

void RealCaptureCanvas::Record(const QString& file) {
    if (file.isEmpty()) return;
    // A file that is there goes only once the recording has started: the movie is written beside it
    // and takes its place then.
    if (UseDataProc) {
        // Each step raises its own failure.
        Code code = createmoviestorage(file);
        if (code == kOk) code = addtracksToMovie();
        if (code == kOk) {
            code = outputMovie->begin();
            if (code != kOk) raiseError(code);
        }
        // Drops the half-built movie; isRecording was never set, so Stop and the destructor have
        // nothing of it to finish.
        if (code != kOk) {
            outputMovie.reset();
            return;
        }
        // The blocks that the data procedure receives from now on belong to the recording.
        isRecording = true;
    } else {
        // The grabber records at the canvas's own size here, replacing a size set through
        // VideoRecordSize.
        VideoRecordSize(width(), height());
        const Code code = onGrabber([&](capture::Grabber& g) {
            // The output has to be known before the grabber prepares, and preparing comes before
            // the start; the first failure ends the chain and is the code raised.
            if (const Code output = g.setDataOutput(file, 9); output != kOk) return output;
            if (const Code prepared = g.prepare(true, true); prepared != kOk) return prepared;
            return g.startRecord();
        });
        if (code != kOk) {
            raiseError(code);
            // A refused start leaves the recording not started; one that started without a device
            // still records what it can.
            bool previewing = false, recording = false;
            if (onGrabber([&](capture::Grabber& g) { return g.mode(previewing, recording); }) != kOk || !recording)
                return;
        }
    }
    isActive = true;
}

Code RealCaptureCanvas::Stop() {
    isActive = false;
    if (UseDataProc) {
        // The grabber goes on recording into the data procedure: the preview stays.
        isRecording = false;
        return FinishMovieEdits();
    }
    // Each call runs whatever the one before gave; the first failure (a movie that could not be
    // finished, say) is the result.
    Code first = kOk;
    // A braced list is evaluated from left to right, so stop, release and preview have all run
    // before the first Error is raised. If the stop and the preview both fail, both are raised and
    // the stop's code is returned.
    for (const Code code : {SGStop(theSGComp), SGRelease(theSGComp), SGStartPreview(theSGComp)}) {
        if (code == kOk) continue;
        raiseError(code);
        if (first == kOk) first = code;
    }
    return first;
}

// --- Poll timer, idle time, clean-up -------------------------------------------------------------

void RealCaptureCanvas::StartPollTimer() {
    if (pollTimer) pollTimer->Start();
}

void RealCaptureCanvas::StopPollTimer() {
    if (pollTimer) pollTimer->Stop();
}

void RealCaptureCanvas::Idle() {
    // IdleResult hands the code back quietly; this one raises Error again at each call for as long
    // as the grabber keeps failing.
    if (const Code code = IdleResult(); code != kOk) raiseError(code);
}

BoundsRect RealCaptureCanvas::GetRect() const { return {top(), left(), top() + height(), left() + width()}; }

int RealCaptureCanvas::FindNextComponent(QStringView description, int previous) {
    const std::optional<std::int32_t> type = componentType(description);
    // Zero means no further component, and a description that names no type gets the same answer.
    return type ? capture::components::findNext(*type, previous) : 0;
}

int RealCaptureCanvas::CountComponents(QStringView description) {
    const std::optional<std::int32_t> type = componentType(description);
    return type ? capture::components::count(*type) : 0;
}

RealCaptureCanvas* RealCaptureCanvas::SeqGrabbers(int key) {
    // Looks up with find because operator[] would add an empty entry for an unknown key, and the
    // entry count feeds the choice of new keys.
    const auto found = registry().find(key);
    return found == registry().end() ? nullptr : found->second;
}

int RealCaptureCanvas::registeredCanvases() { return static_cast<int>(registry().size()); }

// --- Device selection and channel set-up ---------------------------------------------------------

bool RealCaptureCanvas::VideoPreview() {
    bool previewing = false, recording = false;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.mode(previewing, recording); });
    // Without a grabber this counts as a failure too: Error is raised and the answer is no
    // preview.
    if (code != kOk) {
        raiseError(code);
        previewing = recording = false;
    }
    // Asking also changes the state: the answer replaces VideoPreviewState, which makeChannel and
    // the settings dialogs go by. With the data procedure the grabber previews by recording, so
    // there recording is what counts.
    VideoPreviewState = UseDataProc ? recording : previewing;
    return VideoPreviewState;
}

void RealCaptureCanvas::VideoPreview(bool preview) {
    // The channel's usage is changed while the grabber is paused.
    if (!UseDataProc) std::ignore = SGPause(theSGComp, 1);
    const int usage = capture::kUsageRecord | (preview ? capture::kUsagePreview : 0) |
                      (mPreviewWhileRecording ? capture::kUsagePlayDuringRecord : 0);
    // With the data procedure the channel keeps the record-only usage that makeChannel gave it.
    if (!UseDataProc) {
        std::ignore = onGrabber([&](capture::Grabber& g) { return g.setChannelUsage(sgVideoChannel, usage); });
    }
    if (preview) {
        VideoPreviewState = true;
        if (UseDataProc) {
            DestroyImageSeqs();
            SGRecord();
        } else {
            std::ignore = SGStartPreview(theSGComp);
        }
    } else {
        // Stops the grabber as a whole and not just the video channel, then repaints to bring back
        // the idle picture.
        stopAndTell();
        VideoPreviewState = false;
        refresh();
    }
}

int RealCaptureCanvas::VideoDeviceSelected() {
    int selected = -1;
    const Code code = fetchDeviceList(sgVideoChannel, theSGVideoDeviceList, &selected);
    // A negative result is either an error code or the -1 that stands for no selected device.
    return code != kOk ? code : selected;
}

bool RealCaptureCanvas::VideoDeviceAvailable(int index) {
    // A yes-or-no answer cannot carry a code, so the failure goes out through Error;
    // VideoDeviceInputCount returns its code instead.
    if (const Code code = fetchDeviceList(sgVideoChannel, theSGVideoDeviceList); code != kOk) {
        raiseError(code);
        return false;
    }
    if (index < 0 || index >= static_cast<int>(theSGVideoDeviceList->size())) return false;
    return (*theSGVideoDeviceList)[static_cast<std::size_t>(index)].available;
}

int RealCaptureCanvas::VideoDeviceInputCount(int index) {
    if (const Code code = fetchDeviceList(sgVideoChannel, theSGVideoDeviceList); code != kOk) return code;
    if (index < 0 || index >= static_cast<int>(theSGVideoDeviceList->size())) return 0;
    return static_cast<int>((*theSGVideoDeviceList)[static_cast<std::size_t>(index)].inputs.size());
}

void RealCaptureCanvas::PreviewWhileRecording(bool preview) {
    mPreviewWhileRecording = preview;
    std::ignore = SGPause(theSGComp, 1);
    // Takes the preview flag from the grabber's present mode and not from the remembered one;
    // VideoPreview also stores that answer and raises Error if it cannot be had.
    const int usage = capture::kUsageRecord | (VideoPreview() ? capture::kUsagePreview : 0) |
                      (mPreviewWhileRecording ? capture::kUsagePlayDuringRecord : 0);
    std::ignore = onGrabber([&](capture::Grabber& g) {
        // Channels numbered below 1 do not exist and are passed over, so a canvas without a sound
        // channel changes just the video one.
        if (sgVideoChannel > 0) std::ignore = g.setChannelUsage(sgVideoChannel, usage);
        if (sgSoundChannel > 0) std::ignore = g.setChannelUsage(sgSoundChannel, usage);
        return kOk;
    });
    std::ignore = SGPause(theSGComp, 0);
}

void RealCaptureCanvas::VideoEnabled(bool enabled) { enableChannel(capture::MediaKind::Video, enabled); }

void RealCaptureCanvas::SoundEnabled(bool enabled) { enableChannel(capture::MediaKind::Sound, enabled); }

void RealCaptureCanvas::enableChannel(capture::MediaKind kind, bool enabled) {
    const bool video = kind == capture::MediaKind::Video;
    (video ? EnableVideo : EnableSound) = enabled;
    if (enabled) {
        makeChannel(kind);
        return;
    }
    int& channel = video ? sgVideoChannel : sgSoundChannel;
    // A channel never made, or already disposed, leaves nothing to do and raises nothing.
    if (channel == 0) return;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.disposeChannel(channel); });
    // The number is kept when the disposal fails, so that a later call can try again.
    if (code != kOk) {
        raiseError(code);
        return;
    }
    channel = 0;
    if (video) forgetFrames();
    refresh();
}

// --- Settings dialogs and saved settings ----------------------------------------------------------

QString RealCaptureCanvas::runSettingsDialog(int channel, capture::MediaKind kind,
                                             const CameraSettings::Filter& filter) {
    std::optional<capture::DeviceList> devices;
    int selected = -1;
    // If the list cannot be fetched, the dialog still opens, with no devices and nothing selected.
    std::ignore = fetchDeviceList(channel, devices, &selected);
    QString device, input;
    int inputNumber = 0;
    std::ignore = onGrabber(
        [&](capture::Grabber& g) { return g.channelDeviceAndInputNames(channel, device, input, inputNumber); });
    const std::optional<CameraSettings::Choice> choice = CameraSettings::ask(
        kind, devices.value_or(capture::DeviceList{}), {.device = selected, .input = inputNumber}, filter);
    // Cancelling gives the same empty text as success, as the caller has nothing to tell in either
    // case.
    if (!choice) return {};
    const Code code =
        onGrabber([&](capture::Grabber& g) { return g.selectDevice(channel, choice->device, choice->input); });
    return code == kOk ? QString() : capture::describe(code);
}

QString RealCaptureCanvas::ShowVideoSettingsDialog() {
    // The grabber must not run on while its device may change: a preview is paused, but a
    // recording into the data procedure is stopped and has to be started anew afterwards.
    if (!UseDataProc) {
        std::ignore = SGPause(theSGComp, 1);
    } else {
        std::ignore = SGStop(theSGComp);
    }
    const QString refused = runSettingsDialog(sgVideoChannel, capture::MediaKind::Video);
    if (UseDataProc) {
        DestroyImageSeqs();
        // Frames run again only if they were wanted before; with the preview off, the grabber
        // stays stopped or paused.
        if (VideoPreviewState) SGRecord();
    } else if (VideoPreviewState) {
        std::ignore = SGPause(theSGComp, 0);
    }
    // Told last, once the grabber is running again, so that the message does not hold up the
    // picture.
    if (!refused.isEmpty()) CameraSettings::refused(refused);
    return VideoDeviceName();
}

QString RealCaptureCanvas::ShowSoundSettingsDialog() {
    if (!UseDataProc) {
        std::ignore = SGPause(theSGComp, 1);
    } else {
        std::ignore = SGStop(theSGComp);
    }
    // Differs from the video dialog in its event filter, and the image sequences are left as they
    // are, since the video device does not change.
    const QString refused =
        runSettingsDialog(sgSoundChannel, capture::MediaKind::Sound, &capture::SeqGrabberModalFilterProc);
    if (UseDataProc) {
        if (VideoPreviewState) SGRecord();
    } else if (VideoPreviewState) {
        std::ignore = SGPause(theSGComp, 0);
    }
    if (!refused.isEmpty()) CameraSettings::refused(refused);
    return SoundDeviceName();
}

bool RealCaptureCanvas::SeqGrabberModalFilterProc2(QObject*, QEvent*, int, int) { return false; }

QByteArray RealCaptureCanvas::HandleToString(std::optional<QByteArray>& handle) {
    if (!handle || handle->isEmpty()) return {};
    QByteArray bytes = std::move(*handle);
    // Moving the bytes out leaves the optional still holding an empty array; the reset is what
    // marks the handle as released.
    handle.reset();
    return bytes;
}

QByteArray RealCaptureCanvas::UserSettings() {
    QByteArray saved;
    const Code code = onGrabber([&](capture::Grabber& g) { return g.settings(saved); });
    if (code != kOk) {
        raiseError(code);
        return {};
    }
    return saved;
}

void RealCaptureCanvas::UserSettings(const QByteArray& saved) {
    // The old numbers are dropped before anything else, because the restored settings bring
    // channels of their own; a call in between finds no channel instead of an outdated one.
    sgVideoChannel = 0;
    sgSoundChannel = 0;
    stopAndTell();
    const Code restored = onGrabber([&](capture::Grabber& g) { return g.setSettings(saved); });
    // Bytes that are no settings (or no grabber) leave no channel and are not told; a saved channel
    // whose device is not there or does not open is, and the others are restored.
    const bool none = restored == capture::kBadValue || restored == capture::kNoGrabber;
    if (restored != kOk && !none) raiseError(restored);
    // Channels count from 1, and the first index without one ends the search: with video at 1 and
    // sound at 2, index 3 stops it. If two channels are of the same kind, the later one is kept.
    for (int index = 1; !none; ++index) {
        int channel = 0;
        capture::MediaKind kind = capture::MediaKind::Video;
        if (onGrabber([&](capture::Grabber& g) { return g.channelAt(index, channel, kind); }) != kOk) break;
        (kind == capture::MediaKind::Video ? sgVideoChannel : sgSoundChannel) = channel;
    }
    // Frames start again in any case, even if the preview was off before or no channel came back.
    if (UseDataProc) {
        SGRecord();
    } else {
        std::ignore = SGStartPreview(theSGComp);
    }
}

}  // namespace ambrel::ui

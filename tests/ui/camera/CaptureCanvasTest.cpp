// The capture canvas on a window of its own: idle pictures, its events, the registry, the device
// descriptions, saved settings, and its timer and pixel buffers.
#include "ui/camera/CameraFixture.h"

#include "capture/Components.h"
#include "capture/Grabber.h"
#include "capture/MovieProbe.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/WindowInstance.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"
#include "ui/camera/CarbonTimer.h"
#include "ui/camera/GWorldWrapper.h"
#include "ui/camera/RealCaptureCanvas.h"

#include <QDir>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

using namespace Qt::StringLiterals;

namespace ambrel::ui {
namespace {

// A window with one canvas that its table gives no values, at (20, 10) and of the size asked.
class CanvasHost : public platform::Window {
public:
    // The window stays hidden, so tests render the canvas through grabImage. The row has no
    // settings, which leaves the canvas at its own defaults. Expected pixels and bounds in the
    // tests are worked out from left 20, top 10 and the 160 by 120 default, so changing those
    // breaks them.
    explicit CanvasHost(int width = 160, int height = 120)
        : Window({.name = "CanvasHost", .width = 700, .height = 520, .visible = false}) {
        rows_ = {{.kind = RealCaptureCanvas::kKind,
                  .name = "Canvas",
                  .left = 20,
                  .top = 10,
                  .width = width,
                  .height = height}};
        // The result is dropped here; host() asks buildStatus() instead, where a failure can be
        // reported with its reason.
        std::ignore = addControls(rows_);
    }
    // The reference lives only as long as the window, so a test that destroys the window must read
    // what it needs first.
    RealCaptureCanvas& canvas() const { return *control<RealCaptureCanvas>(u"Canvas"); }

private:
    std::vector<platform::ControlSpec> rows_;
};

class CaptureCanvasTest : public CameraFixture {
protected:
    // Returns the window by pointer so that a test can destroy it midway. The check is an EXPECT
    // because GoogleTest's ASSERT macros work only in functions that return void.
    std::unique_ptr<CanvasHost> host(int width = 160, int height = 120) {
        auto made = std::make_unique<CanvasHost>(width, height);
        EXPECT_TRUE(made->buildStatus().ok()) << made->buildStatus().reason().toStdString();
        return made;
    }
};

TEST_F(CaptureCanvasTest, TheBlueScreenCarriesItsCaptionAboveTheMiddle) {
    auto window = host();
    const QImage drawn = platform::grabImage(window->canvas()).convertToFormat(QImage::Format_RGB32);
    // The box starts inside out, so the first caption pixel sets all four sides. With no such
    // pixel bottom stays -1, and the ASSERT below stops the test before the other sides are
    // compared.
    int top = drawn.height(), bottom = -1, left = drawn.width(), right = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            if (c == QColor(0, 0, 255)) continue;
            // White and pure blue both have a blue part of 255, so any blend of the two keeps it
            // high; a darker pixel would mean something other than the caption was drawn.
            EXPECT_GT(c.blue(), 200);  // white text antialiased on blue
            top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
        }
    }
    EXPECT_EQ(window->canvas().BlueScreenCaption, u"No Active Device");
    ASSERT_GE(bottom, 0) << "no caption drawn";
    EXPECT_LT(bottom, 60);                            // above the middle
    // The middle of a 160 wide canvas is 80. The two pixels of tolerance cover glyph widths and
    // whole-number division: left 30 and right 131 give 161 / 2 = 80.
    EXPECT_LE(std::abs((left + right) / 2 - 80), 2);  // centred
    EXPECT_GT(left, 0);                               // whole, never cut at the canvas's sides
    EXPECT_LT(right, drawn.width() - 1);
}

TEST_F(CaptureCanvasTest, TheColourBarsLieWhereTheirFractionsSay) {
    auto window = host(640, 480);
    RealCaptureCanvas& canvas = window->canvas();
    canvas.ColorBars = true;
    const QImage drawn = platform::grabImage(canvas).convertToFormat(QImage::Format_RGB32);
    struct Probe {
        int x, y;
        QColor colour;
    };
    // Most probes sit on either side of a border. Column 90 is the last of the first bar and 91
    // starts the second: 640 / 7 is 91.4, cut to 91, and the last bar starts at 6 * 91 = 546. Row
    // 320 is two thirds of 480 and row 360 three quarters, where the lower bands begin.
    const Probe probes[] = {
        {0, 0, {204, 204, 204}},  {90, 319, {204, 204, 204}}, {91, 0, {254, 254, 0}},      {546, 0, {0, 0, 255}},
        {639, 319, {0, 0, 255}},  {0, 320, {0, 0, 255}},      {91, 359, {19, 19, 19}},     {639, 359, {204, 204, 204}},
        {0, 360, {8, 62, 89}},    {110, 479, {8, 62, 89}},    {111, 360, {254, 254, 254}}, {224, 360, {58, 62, 126}},
        {336, 360, {19, 19, 19}}, {458, 360, {0, 0, 0}},      {488, 360, {19, 19, 19}},    {520, 360, {38, 38, 38}},
        {551, 360, {19, 19, 19}}, {639, 479, {19, 19, 19}},
    };
    for (const Probe& p : probes) EXPECT_EQ(drawn.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(CaptureCanvasTest, APaintInactiveHandlerThatDrewKeepsTheCanvasFromPainting) {
    auto window = host();
    RealCaptureCanvas& canvas = window->canvas();
    // The handler paints the same green both times and only its return value differs. After false
    // the canvas paints its blue over the green. The pixel at (5, 100) is clear of the caption,
    // which ends above row 60.
    for (const bool drew : {true, false}) {
        canvas.PaintInactive = [drew](QPainter& g) {
            g.fillRect(0, 0, 160, 120, Qt::green);
            return drew;
        };
        const QImage drawn = platform::grabImage(canvas).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(drawn.pixelColor(5, 100), drew ? QColor(Qt::green) : QColor(0, 0, 255)) << drew;
    }
}

TEST_F(CaptureCanvasTest, EachLiveCanvasHasItsOwnKey) {
    const int before = RealCaptureCanvas::registeredCanvases();
    auto first = host();
    auto second = host();
    EXPECT_EQ(first->canvas().refCon(), before + 1);
    EXPECT_EQ(second->canvas().refCon(), before + 2);
    EXPECT_EQ(RealCaptureCanvas::SeqGrabbers(first->canvas().refCon()), &first->canvas());
    // Copied before the reset, because the canvas that would answer refCon() goes with its window.
    const int key = first->canvas().refCon();
    first.reset();
    EXPECT_EQ(RealCaptureCanvas::SeqGrabbers(key), nullptr);
    auto third = host();
    // With the first canvas gone, a key made by counting the live ones would be before + 2 again,
    // which the second still holds; a lookup by key could then reach the wrong canvas.
    EXPECT_NE(third->canvas().refCon(), second->canvas().refCon());
}

TEST_F(CaptureCanvasTest, WithoutAGrabberEveryStepOfStopFailsAndSaysSo) {
    auto window = host();
    RealCaptureCanvas& canvas = window->canvas();
    QList<capture::Code> errors;
    canvas.Error = [&](capture::Code code) { errors << code; };
    EXPECT_EQ(canvas.Stop(), capture::kNoGrabber);
    // Stop does not give up at the first failure: each of its three steps raises Error, while the
    // caller gets a single code back.
    EXPECT_EQ(errors, QList<capture::Code>(3, capture::kNoGrabber));
    EXPECT_LT(canvas.VideoDeviceCount(), 0);
    EXPECT_EQ(canvas.VideoDevice(0), QString());
    EXPECT_EQ(canvas.GrabPicture(160, 120), QImage());
    canvas.Pause(true);
    EXPECT_TRUE(canvas.Pause());
    canvas.StopPollTimer();
    errors.clear();
    // The handler refers to the local list, which is destroyed before the window declared above
    // it. Clearing it keeps the canvas from calling into a dead list while it is torn down.
    canvas.Error = nullptr;
}

TEST_F(CaptureCanvasTest, SetUpPreviewsAtTheCanvasPlaceAndTheChannelsCanBeChanged) {
    useCameras({.cameras = {{.name = u"Cam"_s}}});
    auto window = host();
    RealCaptureCanvas& canvas = window->canvas();
    QList<capture::Code> errors;
    canvas.Error = [&](capture::Code code) { errors << code; };
    canvas.Initialize();
    ASSERT_GE(canvas.grabberInstance(), 1);
    ASSERT_GE(canvas.videoChannel(), 1);
    EXPECT_EQ(canvas.soundChannel(), 0);  // made, but not kept
    EXPECT_TRUE(canvas.pollTimer->running());
    EXPECT_EQ(canvas.VideoRecordWidth(), 640);
    EXPECT_EQ(canvas.VideoRecordHeight(), 480);
    capture::Grabber& grabber = *capture::components::grabber(canvas.grabberInstance());
    QRect bounds;
    int usage = 0;
    ASSERT_EQ(grabber.channelBounds(canvas.videoChannel(), bounds), capture::kOk);
    EXPECT_EQ(bounds, QRect(20, 10, 160, 120));
    ASSERT_EQ(grabber.channelUsage(canvas.videoChannel(), usage), capture::kOk);
    EXPECT_EQ(usage, 7);
    // BoundsRect runs top, left, bottom, right: 10 + 120 = 130 and 20 + 160 = 180.
    EXPECT_EQ(canvas.GetRect(), (BoundsRect{10, 20, 130, 180}));
    // The arguments run top, left, right, bottom, so the last two are swapped against BoundsRect.
    // Width is 330 - 20 = 310 and height 250 - 10 = 240, and the running channel must follow at
    // once.
    canvas.SetBounds(10, 20, 330, 250);
    ASSERT_EQ(grabber.channelBounds(canvas.videoChannel(), bounds), capture::kOk);
    EXPECT_EQ(bounds, QRect(20, 10, 310, 240));

    canvas.Idle();
    EXPECT_EQ(canvas.VideoWidth(), 640);
    EXPECT_EQ(canvas.GrabPicture(320, 240).size(), QSize(320, 240));
    EXPECT_EQ(canvas.PreviewMode(), 0);
    canvas.PreviewMode(128);  // refused, unreported
    EXPECT_EQ(canvas.PreviewMode(), 0);
    canvas.PreviewMode(1);
    EXPECT_EQ(canvas.PreviewMode(), 1);
    // With one camera, 0 is the sole valid index; -1 and 1 test both ends of the range.
    EXPECT_FALSE(canvas.VideoDeviceAvailable(-1));
    EXPECT_FALSE(canvas.VideoDeviceAvailable(1));
    EXPECT_TRUE(canvas.VideoDeviceAvailable(0));
    EXPECT_EQ(canvas.VideoDeviceInputCount(0), 1);

    // Sound: a channel only when switched on; its device list is the sound inputs.
    EXPECT_LT(canvas.SoundDeviceCount(), 0);
    EXPECT_EQ(canvas.SoundDeviceName(), QString());
    canvas.SoundEnabled(true);
    EXPECT_EQ(canvas.SoundDeviceCount(), 1);
    EXPECT_EQ(canvas.SoundDevice(0), u"Ambrel Synthetic Microphone");
    EXPECT_EQ(canvas.SoundDeviceName(), u"Ambrel Synthetic Microphone");

    // Saved settings come back; damaged ones leave no channel and no report.
    const QByteArray saved = canvas.UserSettings();
    canvas.UserSettings(saved);
    EXPECT_GE(canvas.videoChannel(), 1);
    EXPECT_GE(canvas.soundChannel(), 1);
    EXPECT_TRUE(canvas.VideoPreview());
    // Five bytes are a cut-off copy of the settings. Restoring them drops the channels that were
    // there rather than keeping the old ones.
    canvas.UserSettings(saved.left(5));
    EXPECT_EQ(canvas.videoChannel(), 0);
    EXPECT_EQ(canvas.soundChannel(), 0);
    // The list has been filling since before Initialize, so this also shows that the refused
    // preview mode and the sound queries without a channel raised nothing.
    EXPECT_TRUE(errors.isEmpty());

    canvas.VideoEnabled(true);
    EXPECT_GE(canvas.videoChannel(), 1);
    canvas.VideoPreview(false);
    EXPECT_FALSE(canvas.VideoPreview());
    canvas.Error = nullptr;
    canvas.Event_Close();
    // Closing has to stop the poll timer and let go of the camera, or idle calls would go on and
    // the device would stay taken.
    EXPECT_FALSE(canvas.pollTimer->running());
    EXPECT_FALSE(cameras_->held(0));
}

// The sound dialog's filter sees the dialog's events and writes to the debug log; the video dialog
// has none. Each side of the record size is set on its own, and a recording made through the data
// procedure has that size, not the camera's 640 by 480.
TEST_F(CaptureCanvasTest, TheSoundDialogsFilterAndTheRecordSize) {
    useCameras({.cameras = {{.name = u"Cam"_s}}});
    auto window = host();
    RealCaptureCanvas& canvas = window->canvas();
    canvas.UseDataProc = true;
    canvas.Initialize();
    canvas.SoundEnabled(true);
    // Filter rules hold for the whole process, so they are set back once both dialogs have run.
    QLoggingCategory::setFilterRules(u"ambrel.capture.dialogs.debug=true"_s);
    const auto yo = [](const QStringList& lines) { return lines.count(u"YO"_s); };
    // The key press is delivered synchronously, so a filter has seen at least one event before
    // Cancel ends the dialog.
    const auto typeAndCancel = [](QObject* dialog) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
        QCoreApplication::sendEvent(dialog, &press);
        dynamic_cast<CameraSettings*>(dialog)->Cancel_Action();
    };
    responder_.onModal(typeAndCancel);
    {
        // Each dialog gets a capture of its own, so lines logged for the sound dialog cannot count
        // towards the video dialog's zero.
        const testing::LogCapture log;
        EXPECT_EQ(canvas.ShowSoundSettingsDialog(), u"Ambrel Synthetic Microphone");
        EXPECT_GE(yo(log.lines()), 1);
    }
    responder_.onModal(typeAndCancel);
    {
        const testing::LogCapture log;
        EXPECT_EQ(canvas.ShowVideoSettingsDialog(), u"Cam");
        EXPECT_EQ(yo(log.lines()), 0);
    }
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(canvas.VideoPreview());

    canvas.VideoRecordWidth(320);
    // Scaling 640 by 480 to a width of 320 would give a height of 240; asking for 200 shows that
    // the height is not derived from the width.
    canvas.VideoRecordHeight(200);
    EXPECT_EQ(canvas.VideoRecordWidth(), 320);
    EXPECT_EQ(canvas.VideoRecordHeight(), 200);
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"sized.mov"_s);
    canvas.Record(file);
    ASSERT_TRUE(canvas.recording());
    // Each idle records one frame, hence the three frames the probe must count. Stop comes before
    // the probe because it finishes the file.
    for (int i = 0; i < 3; ++i) canvas.Idle();
    EXPECT_EQ(canvas.Stop(), capture::kOk);
    const QStringList video = capture::test::probe(file, "v:0");
    EXPECT_TRUE(video.contains(u"width=320"_s)) << video.join(u' ').toStdString();
    EXPECT_TRUE(video.contains(u"height=200"_s)) << video.join(u' ').toStdString();
    EXPECT_TRUE(video.contains(u"nb_read_frames=3"_s)) << video.join(u' ').toStdString();
    canvas.Event_Close();

    std::optional<QByteArray> empty = QByteArray();
    EXPECT_TRUE(RealCaptureCanvas::HandleToString(empty).isEmpty());
    EXPECT_TRUE(empty.has_value());  // an empty handle is left alone
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end. A handle with content is emptied once its bytes are returned.
    std::optional<QByteArray> bytes = QByteArray("\x00\xff a", 4);
    EXPECT_EQ(RealCaptureCanvas::HandleToString(bytes), QByteArray("\x00\xff a", 4));
    EXPECT_FALSE(bytes.has_value());
}

TEST_F(CaptureCanvasTest, PlayFlagNamesAndFourCharacterCodes) {
    // Modes without a name, whether between the known ones or beyond them, give an empty string
    // rather than an error.
    const std::pair<int, const char16_t*> names[] = {
        {0, u"Channel Play Normal"}, {64, u"Channel Play Post Conversion"}, {3, u""}, {128, u""}};
    for (const auto& [mode, name] : names)
        EXPECT_EQ(RealCaptureCanvas::PreviewModeName(mode), QString::fromUtf16(name));
    // The first character goes into the highest byte: v is 0x76, i 0x69, d 0x64 and e 0x65. A text
    // that is not four characters long cannot fill the number and gives -1.
    EXPECT_EQ(RealCaptureCanvas::OSTypeToLong(u"vide"), 0x76696465);
    EXPECT_EQ(RealCaptureCanvas::OSTypeToLong(u"vid"), -1);
}

TEST_F(CaptureCanvasTest, TimersFireTheirActionUntilStopped) {
    CarbonTimer timer(0.005);
    int fired = 0;
    timer.action = [&] { ++fired; };
    timer.Stop();  // a new timer is stopped: nothing to remove
    EXPECT_EQ(timer.ref(), -1);
    timer.Duration(0.005);  // starts a stopped timer
    EXPECT_TRUE(timer.running());
    timer.Start();  // replaces the running one
    // No event loop runs here, so doEvents has to deliver the timer's events. The loop ends at the
    // second firing, which shows that the timer repeats, and gives up after 50 passes.
    for (int pass = 0; pass < 50 && fired < 2; ++pass) {
        QThread::msleep(5);
        platform::doEvents();
    }
    EXPECT_GE(fired, 2);
    timer.Stop();
    timer.Stop();
    const int after = fired;
    // Twenty milliseconds are four periods, so a timer that was still running would have fired by
    // the next doEvents.
    QThread::msleep(20);
    platform::doEvents();
    EXPECT_EQ(fired, after);
    // Stopping a timer does not take it out of the list of timers.
    EXPECT_NE(std::find(CarbonTimer::timers().begin(), CarbonTimer::timers().end(), &timer),
              CarbonTimer::timers().end());
}

// A timer that fires only while the operator is idle, and counts the ticks it is given.
class IdleTimer final : public CarbonTimer {
public:
    using CarbonTimer::CarbonTimer;
    void startIdle() { ref_ = AttachIdleTimer(duration()); }
    int ticks = 0;

protected:
    // Counts the event before the base class decides whether to run the action, so ticks grows
    // even while firing is held back. Without the base call the action would not run from here.
    void timerEvent(QTimerEvent* event) override {
        ++ticks;
        CarbonTimer::timerEvent(event);
    }
};

// Idleness is measured on the program's clock, which the test moves; the timer's own ticks show that
// its periods went by, so nothing waits for a length of time.
TEST_F(CaptureCanvasTest, AnIdleTimerFiresOnlyWhileTheOperatorIsIdle) {
    QWidget target;
    const auto move = [&target] {
        QMouseEvent moved(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &moved);
    };
    IdleTimer idle(0.005);
    int fired = 0;
    idle.action = [&] { ++fired; };
    idle.startIdle();
    EXPECT_TRUE(idle.running());
    // The goal is fixed from the count at the time of the call: at 7 ticks, asking for 5 more
    // waits for 12. The result is false if the ticks stop coming, so callers assert it.
    const auto ticksGo = [&idle](int more) {
        const int until = idle.ticks + more;
        return testing::waitFor([&] { return idle.ticks >= until; });
    };

    // The operator moves the pointer; the clock stands, or goes on for less than the period.
    const QDateTime moved = now_;
    move();
    ASSERT_TRUE(ticksGo(5));
    // Four milliseconds is one short of the 0.005 second period, so the ten ticks waited for in
    // all must not fire.
    setNow(moved.addMSecs(4));
    ASSERT_TRUE(ticksGo(5));
    EXPECT_EQ(fired, 0);

    // A whole period without input: the timer fires, and at every tick while that lasts.
    setNow(moved.addMSecs(5));
    ASSERT_TRUE(testing::waitFor([&] { return fired >= 3; }));

    // The operator is back: no firing until a period passes again.
    move();
    // Read after the move, so firings from the idle stretch before it are not counted against the
    // timer.
    const int before = fired;
    ASSERT_TRUE(ticksGo(5));
    EXPECT_EQ(fired, before);
    setNow(moved.addSecs(1));
    ASSERT_TRUE(testing::waitFor([&] { return fired > before; }));
    idle.Stop();
    EXPECT_TRUE(responder_.messages().isEmpty());

    // A thread without an event loop holds no timer: the failure is told once, with its code.
    std::thread([] {
        IdleTimer orphan(0.1);
        orphan.startIdle();
        EXPECT_EQ(orphan.ref(), 0);
    }).join();
    // The thread has been joined, so its message is in. The list was empty just before, which
    // makes this the one report.
    EXPECT_EQ(responder_.messages(), QStringList{u"AttachIdleTimer error "_s + QString::number(capture::kWrongState)});
}

TEST_F(CaptureCanvasTest, PixelBuffers) {
    GWorldWrapper plain(30, 20);
    EXPECT_EQ(plain.GetRect(), (BoundsRect{0, 0, 20, 30}));
    // Computed from the row size the buffer reports, since rows may be padded beyond their pixels.
    EXPECT_EQ(plain.GetDataSize(), 20 * plain.GetRowBytes());
    EXPECT_TRUE(plain.locked());
    GWorldWrapper yuv(8, 6, u"2vuy");
    EXPECT_EQ(yuv.format, u"rgba");
    EXPECT_FALSE(yuv.masked);
    // Two bytes for each of 8 pixels make 16. The format member reads rgba all the same, so the
    // real layout has to be taken from the image description.
    EXPECT_EQ(yuv.GetRowBytes(), 16);
    EXPECT_EQ(yuv.GetImageDescription()->pixelFormat, capture::fourCharCode(u"2vuy"));

    QImage picture(12, 9, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30));
    // This wrapper works on the picture's own pixels: the red set through it shows up in picture.
    // The picture must therefore outlive the wrapper.
    GWorldWrapper over(picture);
    EXPECT_EQ(over.GetRect(), (BoundsRect{0, 0, 9, 12}));
    over.GetPixMap()->setPixelColor(1, 1, Qt::red);
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(over.CopyToPicture(), picture);

    EXPECT_THROW(GWorldWrapper(0, 10), GWorldError);
    EXPECT_THROW(GWorldWrapper(10, 10, u"zzzz"), GWorldError);
    // A failed construction both throws and tells the operator. The code follows the text with no
    // space between, so a code of -5 would read "NewGWorld error-5".
    EXPECT_EQ(responder_.messages(), (QStringList{u"NewGWorld error"_s + QString::number(capture::kBadValue),
                                                  u"NewGWorld error"_s + QString::number(capture::kNotSupported)}));
}

}  // namespace
}  // namespace ambrel::ui

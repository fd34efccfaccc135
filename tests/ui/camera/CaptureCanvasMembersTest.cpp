// The capture canvas's further members on the synthetic camera: the data procedure's road (frames
// decompressed, painted over, shown mirrored, recorded into a movie), picture adjustments, and the
// deck and IIDC members through the system's libraries and through a camera that records requests.
#include "capture/CaptureValues.h"
#include "capture/Components.h"
#include "capture/IidcCamera.h"
#include "capture/MovieProbe.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/Window.h"
#include "ui/camera/CameraFixture.h"
#include "ui/camera/RealCaptureCanvas.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace ambrel::ui {
namespace {

class DataProcHost : public platform::Window {
public:
    explicit DataProcHost(bool useDataProc)
        : Window({.name = "DataProcHost", .width = 700, .height = 520, .visible = false}) {
        rows_ = {{.kind = RealCaptureCanvas::kKind,
                  .name = "Canvas",
                  .left = 10,
                  .top = 20,
                  .width = 320,
                  .height = 240,
                  .settings = {{"UseDataProc", useDataProc}}}};
        std::ignore = addControls(rows_);
    }
    RealCaptureCanvas& canvas() const { return *control<RealCaptureCanvas>(u"Canvas"); }

private:
    std::vector<platform::ControlSpec> rows_;
};

class CaptureCanvasMembersTest : public CameraFixture {
protected:
    QList<capture::Code> errors_;
    void watch(RealCaptureCanvas& canvas) {
        canvas.Error = [this](capture::Code code) { errors_ << code; };
    }
};

TEST_F(CaptureCanvasMembersTest, TheDataProcedureShowsPaintsMirrorsAndRecordsTheFrames) {
    DataProcHost host(true);
    RealCaptureCanvas& canvas = host.canvas();
    watch(canvas);
    canvas.Initialize();
    ASSERT_GE(canvas.videoChannel(), 1);
    EXPECT_TRUE(canvas.RecordState());  // previewing with the data procedure is recording into it
    canvas.PaintActive = [](QPainter& g) { g.fillRect(0, 0, 8, 8, Qt::green); };
    canvas.Idle();
    ASSERT_TRUE(canvas.decompressing());
    EXPECT_EQ(canvas.lastTimeValue(), 0);
    EXPECT_EQ(canvas.decompressedFrame().size(), QSize(640, 480));
    const QImage grabbed = canvas.GrabPicture(0, 0);
    EXPECT_EQ(grabbed.pixelColor(2, 2), QColor(Qt::green));  // what the handler drew is in the picture
    // The frame fills the canvas, scaled by one half: its right half is the frame's right half.
    QImage shown = platform::grabImage(canvas).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), QSize(320, 240));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::green));
    canvas.VideoFlipHorizontal(true);
    EXPECT_TRUE(canvas.matrixPending());
    const uchar* pixels = canvas.decompressedFrame().constBits();
    canvas.Idle();
    EXPECT_FALSE(canvas.matrixPending());
    EXPECT_EQ(canvas.decompressedFrame().constBits(), pixels);  // only the display was rebuilt
    shown = platform::grabImage(canvas).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixelColor(318, 1), QColor(Qt::green));  // the left corner now at the right edge
    EXPECT_NE(shown.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(canvas.lastTimeValue(), 100);

    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"clip.mov"_s);
    canvas.Record(file);
    EXPECT_TRUE(canvas.recording());
    for (int i = 0; i < 9; ++i) canvas.Idle();
    EXPECT_EQ(canvas.Stop(), capture::kOk);
    EXPECT_FALSE(canvas.recording());
    EXPECT_EQ(canvas.preaudiotimeval, 900);
    const QStringList video = capture::test::probe(file, "v:0");
    EXPECT_TRUE(video.contains(u"nb_read_frames=9"_s)) << video.join(u' ').toStdString();
    EXPECT_TRUE(video.contains(u"width=640"_s));
    EXPECT_TRUE(video.contains(u"height=480"_s));
    EXPECT_TRUE(video.contains(u"r_frame_rate=30/1"_s)) << video.join(u' ').toStdString();
    // The set-up's sound channel went in too, its first chunk trimmed to the video before it.
    EXPECT_TRUE(capture::test::probe(file, "a:0").contains(u"codec_name=pcm_s16be"_s));
    canvas.Idle();  // the preview goes on after the recording
    EXPECT_EQ(canvas.lastTimeValue(), 1100);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.size();
    canvas.Error = nullptr;
    canvas.Event_Close();
}

// What a recording that does not start leaves: the file of that name as it was, and Error raised.
TEST_F(CaptureCanvasMembersTest, ARefusedRecordingKeepsTheFileThatWasThereAndSaysWhy) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"take.mov"_s);
    const auto writeOld = [&] {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the first take");
    };
    const auto oldKept = [&] {
        QFile old(file);
        EXPECT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "the first take");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"take.mov"_s});
    };
    writeOld();
    {
        // The data procedure's road without a video channel: no track for the pictures.
        DataProcHost host(true);
        RealCaptureCanvas& canvas = host.canvas();
        watch(canvas);
        canvas.Initialize();
        canvas.VideoEnabled(false);
        errors_.clear();
        canvas.Record(file);
        EXPECT_EQ(errors_, QList<capture::Code>{capture::kNoChannel});
        EXPECT_FALSE(canvas.recording());
        EXPECT_FALSE(canvas.isActive);
        oldKept();
        canvas.Error = nullptr;
        canvas.Event_Close();
    }
    {
        // The grabber's own recording, with the camera gone before it starts.
        useCameras({.cameras = {{.framesBeforeUnplug = 1}}, .framesPerSecond = 0});
        DataProcHost host(false);
        RealCaptureCanvas& canvas = host.canvas();
        watch(canvas);
        canvas.Initialize();
        canvas.Idle();
        canvas.Idle();
        errors_.clear();
        canvas.Record(file);
        EXPECT_EQ(errors_, QList<capture::Code>{-ENODEV});
        EXPECT_FALSE(canvas.RecordState());
        EXPECT_FALSE(canvas.isActive);
        oldKept();
        canvas.Error = nullptr;
        canvas.Event_Close();
    }
}

// A movie whose file format refuses its sound: every refused sample, sound as well as video, and the
// finish raise Error with the code.
TEST_F(CaptureCanvasMembersTest, SamplesThatCannotBeWrittenAreToldSoundAsWellAsVideo) {
    DataProcHost host(true);
    RealCaptureCanvas& canvas = host.canvas();
    watch(canvas);
    canvas.Initialize();
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"clip.mp4"_s);
    canvas.Record(file);
    ASSERT_TRUE(canvas.recording());
    ASSERT_TRUE(errors_.isEmpty());
    const int idles = 3;
    for (int i = 0; i < idles; ++i) canvas.Idle();
    // A video and a sound block at each idle, each refused.
    EXPECT_EQ(errors_, QList<capture::Code>(2 * idles, -EINVAL));
    errors_.clear();
    EXPECT_EQ(canvas.Stop(), -EINVAL);
    EXPECT_EQ(errors_, QList<capture::Code>{-EINVAL});
    canvas.Error = nullptr;
    canvas.Event_Close();
}

TEST_F(CaptureCanvasMembersTest, AdjustmentsReachTheCameraAndShowInItsFrames) {
    DataProcHost host(false);
    RealCaptureCanvas& canvas = host.canvas();
    watch(canvas);
    EXPECT_EQ(RealCaptureCanvas::VideoBrightnessDefault(), 7761);
    EXPECT_EQ(RealCaptureCanvas::VideoHueDefault(), 32767);
    EXPECT_EQ(RealCaptureCanvas::VideoWhiteLevelMax(), 65535);
    EXPECT_EQ(canvas.VideoBrightness(), 0);  // no grabber yet: refused, reported, 0
    EXPECT_EQ(errors_, QList<capture::Code>{capture::kNoGrabber});
    errors_.clear();
    canvas.Initialize();
    canvas.VideoHue(65535);
    EXPECT_EQ(canvas.VideoHue(), 65535);
    canvas.VideoHue(capture::kNeutralControl);
    const QImage before = canvas.GrabPicture(64, 48);
    canvas.VideoContrast(0);  // everything the middle grey
    canvas.Idle();
    const QImage flat = canvas.GrabPicture(64, 48);
    EXPECT_NE(flat, before);
    for (const QPoint at : {QPoint(0, 0), QPoint(30, 40)}) EXPECT_NEAR(qGreen(flat.pixel(at)), 128, 3);
    EXPECT_EQ(canvas.VideoFrameRate(), 30.0);
    canvas.VideoFrameRate(25);
    EXPECT_EQ(canvas.VideoTimeScale(), 2500);
    EXPECT_EQ(canvas.VideoCompressionType(), u"jpeg");
    canvas.VideoCompressionType(u"png"_s);  // three characters: -1, refused
    EXPECT_EQ(canvas.VideoCompressionType(), u"jpeg");
    canvas.VideoSpatialQuality(1024);
    EXPECT_EQ(canvas.VideoSpatialQuality(), 1024);
    EXPECT_EQ(canvas.VideoDepth(), 0);
    EXPECT_EQ(errors_, QList<capture::Code>{capture::kBadValue});
    errors_.clear();
    // Sound settings act on the channel that SoundEnabled makes.
    EXPECT_EQ(canvas.SoundInput(), -1);
    canvas.SoundEnabled(true);
    errors_.clear();
    EXPECT_EQ(canvas.SoundSampleRate(), 44100);
    canvas.SoundSampleRate(22050);
    EXPECT_EQ(canvas.SoundTimeScale(), 22050);
    EXPECT_EQ(canvas.SoundCompressionType(), u"twos");
    EXPECT_EQ(canvas.SoundInput(), 0);
    canvas.SoundInput(1);
    EXPECT_EQ(canvas.SoundInput(), 1);
    canvas.SoundInputGain(0.5);
    EXPECT_EQ(canvas.SoundInputGain(), 0.5);
    canvas.SoundLevelMeterActive(true);
    EXPECT_EQ(canvas.SoundLevelMeterChannelCount(), 2);
    EXPECT_TRUE(canvas.SoundDeviceAvailable(0));
    EXPECT_FALSE(canvas.SoundDeviceAvailable(1));
    EXPECT_TRUE(errors_.isEmpty());
    canvas.Error = nullptr;
    canvas.Event_Close();
}

// An IIDC camera in memory: registers by offset, every write recorded.
class RegisterCamera final : public capture::IidcBus {
public:
    std::map<std::uint32_t, std::uint32_t> registers;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> written;
    capture::Code open() override { return capture::kOk; }
    void close() override {}
    capture::Code readRegister(std::uint32_t offset, std::uint32_t& value) override {
        value = registers[offset];
        return capture::kOk;
    }
    capture::Code writeRegister(std::uint32_t offset, std::uint32_t value) override {
        written.emplace_back(offset, value);
        registers[offset] = value;
        return capture::kOk;
    }
};

TEST_F(CaptureCanvasMembersTest, DecksAndIidcCamerasThroughTheSystemsLibrariesAndAStandIn) {
    DataProcHost host(false);
    RealCaptureCanvas& canvas = host.canvas();
    watch(canvas);
    // No FireWire here: the libraries find no device, and every member says so.
    canvas.DeviceControlPlay();
    EXPECT_FALSE(canvas.DeviceIsPlaying());
    EXPECT_FALSE(canvas.isIIDC());
    EXPECT_EQ(canvas.IIDCFeatureValue(capture::fourCharCode(u"brig")), -1);
    ASSERT_EQ(errors_.size(), 4);
    for (const capture::Code code : errors_) EXPECT_LT(code, 0);
    EXPECT_EQ(errors_[2], capture::kNoDevice);
    errors_.clear();

    auto camera = std::make_shared<RegisterCamera>();
    // Gain (offset 0x20): present, manual, switchable, 0 to 200, now on at 100; hue absent.
    camera->registers[0x520] = 0x80000000u | 0x04000000u | 0x01000000u | 200u;
    camera->registers[0x820] = 0x02000000u | 100u;
    capture::installIidcBus(camera);
    const std::int32_t gain = capture::fourCharCode(u"gain");
    EXPECT_TRUE(canvas.isIIDC());
    EXPECT_EQ(canvas.IIDCFeatureMaximum(gain), 200);
    EXPECT_EQ(canvas.IIDCFeatureMinimum(gain), 0);
    EXPECT_EQ(canvas.IIDCFeatureValue(gain), 100);
    canvas.IIDCFeature(gain, 50);
    ASSERT_EQ(camera->written.size(), 1u);
    EXPECT_EQ(camera->written[0].first, 0x820u);
    EXPECT_EQ(camera->written[0].second, 0x02000000u | 50u);  // on, manual, 50
    EXPECT_EQ(canvas.IIDCFeatureValue(gain), 50);
    EXPECT_TRUE(canvas.isIIDCFeatureSupported(u""_s, gain));
    EXPECT_FALSE(canvas.isIIDCFeatureSupported(u"Hue"_s, capture::fourCharCode(u"hue ")));
    canvas.IIDCFeature(capture::fourCharCode(u"hue "), 3);  // not supported: reported, nothing written
    EXPECT_EQ(camera->written.size(), 1u);
    EXPECT_EQ(errors_, QList<capture::Code>{capture::kOk});
    capture::installIidcBus(nullptr);
    canvas.Error = nullptr;
}

}  // namespace
}  // namespace ambrel::ui

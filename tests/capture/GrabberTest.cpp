// The sequence grabber of the capture layer on the synthetic camera: channels and their devices,
// preview into a world, pause, grabs, a camera that goes away, saved settings, and the components.
#include "capture/Components.h"
#include "capture/Grabber.h"
#include "capture/GrabberSettings.h"
#include "capture/SyntheticBackend.h"

#include "RecordedFrames.h"

#include <QDataStream>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>

namespace ambrel::capture::test {
namespace {

// Holds a grabber on a synthetic backend with a world to draw into. Tests call make first, and may
// call it again to go on with a fresh backend, grabber and world; drawn_ is not cleared by that.
class GrabberTest : public ::testing::Test {
protected:
    // A failed ASSERT in here leaves only make, not the test that called it.
    void make(SyntheticOptions options) {
        options.framesPerSecond = 0;  // a frame at every idle: the tests never wait
        backend_ = std::make_shared<SyntheticBackend>(std::move(options));
        grabber_ = std::make_unique<Grabber>(backend_);
        ASSERT_EQ(grabber_->initialize(), kOk);
        world_ = std::make_shared<DrawingWorld>();
        world_->pixels = QImage(400, 300, QImage::Format_ARGB32_Premultiplied);
        // Transparent at the start, so a pixel whose alpha is still 0 was not drawn on.
        world_->pixels.fill(Qt::transparent);
        // Records the areas reported as changed. Tests count the entries to learn how many frames
        // reached the world.
        world_->changed = [this](const QRect& area) { drawn_.append(area); };
        ASSERT_EQ(grabber_->setWorld(world_), kOk);
    }
    // Uses EXPECT because GoogleTest's ASSERT macros return without a value and so do not compile
    // in a function that returns one. The channel both previews and records; tests that need less
    // set the usage again.
    int videoChannel(QRect bounds = QRect(100, 50, 160, 120)) {
        int channel = 0;
        EXPECT_EQ(grabber_->newChannel(MediaKind::Video, channel), kOk);
        EXPECT_EQ(grabber_->setChannelBounds(channel, bounds), kOk);
        EXPECT_EQ(grabber_->setChannelUsage(channel, kUsageRecord | kUsagePreview | kUsagePlayDuringRecord), kOk);
        return channel;
    }

    // Kept beside the grabber that shares it, so that tests can ask the camera's side whether it
    // is held and how many frames it gave.
    std::shared_ptr<SyntheticBackend> backend_;
    std::unique_ptr<Grabber> grabber_;
    std::shared_ptr<DrawingWorld> world_;
    QList<QRect> drawn_;
};

// The preview test relies on this: it builds the expected picture by asking for frame 0 a second
// time.
TEST_F(GrabberTest, TheSyntheticPatternMovesAndIsTheSameEveryTime) {
    EXPECT_EQ(syntheticFrame(QSize(64, 48), 7), syntheticFrame(QSize(64, 48), 7));
    EXPECT_NE(syntheticFrame(QSize(64, 48), 7), syntheticFrame(QSize(64, 48), 8));
    EXPECT_EQ(syntheticFrame(QSize(64, 48), 0).size(), QSize(64, 48));
}

TEST_F(GrabberTest, ANewVideoChannelTakesTheFirstAvailableCamera) {
    struct Case {
        const char* name;
        std::vector<SyntheticCamera> cameras;
        Code code;
        QString device;
    };
    // In the last row camera A is busy, so the channel must pass over it and take B, which is
    // index 1 in the device list checked below.
    const Case cases[] = {
        {"none", {}, kNoDevice, {}},
        {"all busy", {{.busy = true}}, kBusy, {}},
        {"first busy",
         {{.name = QStringLiteral("A"), .busy = true}, {.name = QStringLiteral("B")}},
         kOk,
         QStringLiteral("B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make({.cameras = c.cameras});
        int channel = 0;
        EXPECT_EQ(grabber_->newChannel(MediaKind::Video, channel), c.code);
        QString device, input;
        int number = -1;
        // Rows that expect a failure have no channel to ask about and end here.
        if (c.code != kOk) continue;
        EXPECT_EQ(grabber_->channelDeviceAndInputNames(channel, device, input, number), kOk);
        EXPECT_EQ(device, c.device);
        EXPECT_EQ(input, u"Moving Pattern");
        // The channel's own camera is busy for others only.
        DeviceList list;
        int selected = -1;
        ASSERT_EQ(grabber_->deviceList(channel, list, selected), kOk);
        EXPECT_EQ(selected, 1);
        EXPECT_FALSE(list[0].available);
        EXPECT_TRUE(list[1].available);
        EXPECT_FALSE(backend_->devices(MediaKind::Video)[1].available);
    }
}

TEST_F(GrabberTest, PreviewDrawsEachFrameAtTheChannelsBoundsUnlessPaused) {
    make({});
    const int channel = videoChannel();
    EXPECT_EQ(grabber_->idle(), kOk);  // not previewing yet: nothing read
    // Shows that the idle before startPreview took nothing from the camera, so the first frame
    // drawn below is frame 0.
    EXPECT_EQ(backend_->framesDelivered(0), 0);
    ASSERT_EQ(grabber_->startPreview(), kOk);
    ASSERT_EQ(grabber_->idle(), kOk);
    EXPECT_EQ(drawn_, QList<QRect>{QRect(100, 50, 160, 120)});
    // The same scaling done by Qt directly. The comparison allows a small mean difference, so the
    // grabber's result need not match it pixel for pixel.
    const QImage expected =
        syntheticFrame(kSourceSize, 0).scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(world_->pixels.copy(100, 50, 160, 120), expected), 2);
    // The pixel just outside the corner at (100, 50) is still transparent, so the drawing kept to
    // its bounds.
    EXPECT_EQ(world_->pixels.pixelColor(99, 49).alpha(), 0);

    // While paused, idle still succeeds but draws nothing: the count stays at 1, and the first
    // idle after pause(0) makes it 2.
    ASSERT_EQ(grabber_->pause(1), kOk);
    ASSERT_EQ(grabber_->idle(), kOk);
    EXPECT_EQ(drawn_.size(), 1);
    ASSERT_EQ(grabber_->pause(0), kOk);
    ASSERT_EQ(grabber_->idle(), kOk);
    EXPECT_EQ(drawn_.size(), 2);

    // The grab is the newest frame at the size asked for, whatever the preview's size.
    QImage picture;
    ASSERT_EQ(grabber_->grabPicture(QSize(320, 240), picture), kOk);
    EXPECT_EQ(picture.size(), QSize(320, 240));
    // A size with a zero side is refused, even though a frame is there to grab.
    EXPECT_EQ(grabber_->grabPicture(QSize(0, 120), picture), kBadValue);
    // Stopped, the camera streams no more; given back, it is free, and the next start opens it again.
    ASSERT_EQ(grabber_->stop(), kOk);
    ASSERT_EQ(grabber_->release(), kOk);
    EXPECT_FALSE(backend_->held(0));
    ASSERT_EQ(grabber_->startPreview(), kOk);
    EXPECT_TRUE(backend_->held(0));
    QSize size;
    // The channel number from before the release still works, and the size is the camera's own,
    // not the 160 x 120 of the bounds.
    EXPECT_EQ(grabber_->imageSize(channel, size), kOk);
    EXPECT_EQ(size, kSourceSize);
}

// 352 x 288 has other proportions than the 4:3 bounds. The drawn area is still the whole 160 x
// 120, so the picture is stretched to fill it and not fitted inside.
TEST_F(GrabberTest, ACameraThatDeliversAnotherSizeIsScaledToTheBoundsAndTheGrab) {
    make({.cameras = {{.frameSize = QSize(352, 288)}}});
    const int channel = videoChannel();
    ASSERT_EQ(grabber_->startPreview(), kOk);
    ASSERT_EQ(grabber_->idle(), kOk);
    QSize size;
    ASSERT_EQ(grabber_->imageSize(channel, size), kOk);
    EXPECT_EQ(size, QSize(352, 288));
    EXPECT_EQ(drawn_, QList<QRect>{QRect(100, 50, 160, 120)});
    QImage picture;
    ASSERT_EQ(grabber_->grabPicture(QSize(160, 120), picture), kOk);
    EXPECT_EQ(picture.size(), QSize(160, 120));
}

// With a limit of two frames, the first two idles succeed and the third and fourth both report
// -ENODEV, so the error is not given just once. The camera has then left the device list, which is
// why a new start reports kNoDevice instead.
TEST_F(GrabberTest, ACameraThatGoesAwaySaysSoAtEveryIdleAndGrabsNothingNew) {
    make({.cameras = {{.framesBeforeUnplug = 2}}});
    videoChannel();
    ASSERT_EQ(grabber_->startPreview(), kOk);
    EXPECT_EQ(grabber_->idle(), kOk);
    EXPECT_EQ(grabber_->idle(), kOk);
    EXPECT_EQ(grabber_->idle(), -ENODEV);
    EXPECT_EQ(grabber_->idle(), -ENODEV);
    EXPECT_TRUE(backend_->devices(MediaKind::Video).empty());
    QImage picture;
    EXPECT_EQ(grabber_->grabPicture(QSize(160, 120), picture), kOk);  // the last frame that came
    EXPECT_EQ(grabber_->startPreview(), kNoDevice);
}

TEST_F(GrabberTest, FramesGoToTheDataProcedureWhileARecordingWithoutMovieRuns) {
    make({});
    int channel = videoChannel();
    // Takes preview and play-during-record away from the channel that videoChannel set up, so
    // nothing may be drawn while it records.
    ASSERT_EQ(grabber_->setChannelUsage(channel, kUsageRecord), kOk);
    EXPECT_EQ(grabber_->startRecord(), kWrongState);  // no output chosen
    // kDataRefDontMakeMovie counts as a chosen output: startRecord is refused before this call and
    // accepted after it, with no movie file named.
    ASSERT_EQ(grabber_->setDataRef(kDataRefDontMakeMovie), kOk);
    QList<qint64> times;
    QList<QByteArray> blocks;
    ASSERT_EQ(grabber_->setDataProc(
                  [&](int from, std::span<const std::uint8_t> data, qint64 time, int refCon) {
                      EXPECT_EQ(from, channel);
                      EXPECT_EQ(refCon, 7);
                      // Copied, as a span only refers to bytes that it does not own, and the
                      // blocks are looked at after the procedure has returned.
                      blocks.append(
                          QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
                      times.append(time);
                      return kOk;
                  },
                  7),
              kOk);
    ASSERT_EQ(grabber_->startRecord(), kOk);
    ASSERT_EQ(grabber_->idle(), kOk);
    ASSERT_EQ(grabber_->idle(), kOk);
    // Thirty frames a second in hundredths of a frame; each block a JPEG picture of the frame.
    EXPECT_EQ(times, (QList<qint64>{0, 100}));
    std::int32_t scale = 0;
    ASSERT_EQ(grabber_->channelTimeScale(channel, scale), kOk);
    // 3000 units a second at 100 units a frame is thirty frames a second, which fits the times 0
    // and 100 above.
    EXPECT_EQ(scale, 3000);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(QImage::fromData(blocks[0], "JPEG").size(), kSourceSize);
    EXPECT_TRUE(drawn_.isEmpty());
    bool previewing = true, recording = false;
    ASSERT_EQ(grabber_->mode(previewing, recording), kOk);
    EXPECT_FALSE(previewing);
    EXPECT_TRUE(recording);
}

TEST_F(GrabberTest, SavedSettingsComeBackAndDamagedOnesAreRefused) {
    make({.cameras = {{.name = QStringLiteral("Desk Cam"), .inputs = {QStringLiteral("Lens"), QStringLiteral("Slot")}},
                      {.name = QStringLiteral("Door Cam")}}});
    int channel = videoChannel(QRect(1, 2, 30, 40));
    // Input 1 of the first camera is "Slot". Choosing something other than the first input shows
    // below that the input is restored, not just the camera.
    ASSERT_EQ(grabber_->selectDevice(channel, 0, 1), kOk);
    ASSERT_EQ(grabber_->setChannelPlayFlags(channel, 3), kOk);
    // The refused value must leave the flags at 3, which is what comes back after the restore.
    EXPECT_EQ(grabber_->setChannelPlayFlags(channel, 128), kBadValue);
    QByteArray saved;
    ASSERT_EQ(grabber_->settings(saved), kOk);
    // The settings are binary and hold zero bytes, so whoever stores them must keep the length and
    // not treat them as a C string.
    EXPECT_TRUE(saved.contains('\0'));

    ASSERT_EQ(grabber_->setSettings(saved), kOk);
    MediaKind kind = MediaKind::Sound;
    // Restoring replaces the channels instead of adding to them: there is one at position 1 and
    // none at 2. The channel number is read anew, as the old one need not be valid any more.
    ASSERT_EQ(grabber_->channelAt(1, channel, kind), kOk);
    EXPECT_EQ(kind, MediaKind::Video);
    EXPECT_NE(grabber_->channelAt(2, channel, kind), kOk);
    QString device, input;
    int number = 0, flags = 0;
    QRect bounds;
    ASSERT_EQ(grabber_->channelDeviceAndInputNames(channel, device, input, number), kOk);
    EXPECT_EQ(device, u"Desk Cam");
    EXPECT_EQ(input, u"Slot");
    ASSERT_EQ(grabber_->channelPlayFlags(channel, flags), kOk);
    EXPECT_EQ(flags, 3);
    ASSERT_EQ(grabber_->channelBounds(channel, bounds), kOk);
    EXPECT_EQ(bounds, QRect(1, 2, 30, 40));

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The reader must use up the bytes exactly: three missing at the end or a single one too many
    // spoils the whole value.
    const Case damaged[] = {{"empty", {}},
                            {"cut", saved.left(saved.size() - 3)},
                            {"longer", saved + '\0'},
                            {"other program", QByteArray("\x00\x01\x02\x03\xff\xfe", 6)}};
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readSettings(c.bytes).has_value());
        // A refused value still removes the channels that were there, so callers cannot count on
        // the old set after kBadValue.
        EXPECT_EQ(grabber_->setSettings(c.bytes), kBadValue);
        EXPECT_NE(grabber_->channelAt(1, channel, kind), kOk);  // none left
    }

    // Settings saved with a camera that is not here apply to the first one that is.
    SyntheticOptions elsewhere{.cameras = {{.name = QStringLiteral("Laptop Cam")}}};
    // The new backend has no "Desk Cam", so the saved name finds no match.
    make(elsewhere);
    ASSERT_EQ(grabber_->setSettings(saved), kOk);
    ASSERT_EQ(grabber_->channelAt(1, channel, kind), kOk);
    ASSERT_EQ(grabber_->channelDeviceAndInputNames(channel, device, input, number), kOk);
    EXPECT_EQ(device, u"Laptop Cam");
    EXPECT_EQ(number, 0);
}

// The saved settings keep what the channels record: compression and frame rate, the sound's format
// and volume; settings of the first version, without them, still restore their channels.
TEST_F(GrabberTest, SavedSettingsKeepWhatTheChannelsRecord) {
    make({});
    const int video = videoChannel();
    int sound = 0;
    ASSERT_EQ(grabber_->newChannel(MediaKind::Sound, sound), kOk);
    const VideoCompression compression{
        .type = fourCharCode(u"jpeg"), .depth = 40, .spatialQuality = 256, .temporalQuality = 700, .keyFrameRate = 12};
    ASSERT_EQ(grabber_->setVideoCompression(video, compression), kOk);
    ASSERT_EQ(grabber_->setFrameRate(video, 15), kOk);
    // The rate is shifted up by sixteen bits, leaving the low sixteen for a fraction: 22050 is
    // stored as 1445068800.
    const SoundFormat format{
        .sampleSize = 8, .channels = 1, .compression = fourCharCode(u"raw "), .rate = 22050u << 16};
    ASSERT_EQ(grabber_->setSoundFormat(sound, format), kOk);
    // Half of 0x100, the volume that settings without one are read with below, so a lost value
    // would show.
    ASSERT_EQ(grabber_->setChannelVolume(sound, 0x80), kOk);
    QByteArray saved;
    ASSERT_EQ(grabber_->settings(saved), kOk);

    // A fresh backend and grabber, so that what is read back can only come from the saved bytes.
    make({});
    ASSERT_EQ(grabber_->setSettings(saved), kOk);
    int channel = 0;
    MediaKind kind = MediaKind::Sound;
    // Channels come back in the order they were made, video at 1 and sound at 2.
    ASSERT_EQ(grabber_->channelAt(1, channel, kind), kOk);
    VideoCompression restored;
    ASSERT_EQ(grabber_->videoCompression(channel, restored), kOk);
    EXPECT_EQ(restored, compression);
    double rate = 0;
    ASSERT_EQ(grabber_->frameRate(channel, rate), kOk);
    EXPECT_EQ(rate, 15);
    ASSERT_EQ(grabber_->channelAt(2, channel, kind), kOk);
    EXPECT_EQ(kind, MediaKind::Sound);
    SoundFormat restoredFormat;
    ASSERT_EQ(grabber_->soundFormat(channel, restoredFormat), kOk);
    EXPECT_EQ(restoredFormat, format);
    int volume = 0;
    ASSERT_EQ(grabber_->channelVolume(channel, volume), kOk);
    EXPECT_EQ(volume, 0x80);

    // The first version's bytes: one video channel, as a settings value saved before.
    QByteArray first;
    QDataStream out(&first, QIODevice::WriteOnly);
    // Pins the encoding of QString and QRect, so that the bytes do not change with the Qt the test
    // is built with.
    out.setVersion(QDataStream::Qt_6_0);
    // The stream writes neither names nor types, so order and width of the fields are the format:
    // a quint16 takes two bytes and a quint8 one. Changing an integer type here would shift what
    // follows.
    out << quint32(0x416d4367) << quint16(1) << quint16(1) << quint8(0) << QStringLiteral("synthetic:0")
        << QStringLiteral("Ambrel Synthetic Camera") << qint32(0) << qint32(3) << qint32(0) << QRect(5, 6, 70, 80);
    const std::optional<std::vector<SavedChannel>> read = readSettings(first);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front().bounds, QRect(5, 6, 70, 80));
    // What the first version did not store gets its default: a plain VideoCompression and the
    // volume 0x100.
    EXPECT_EQ(read->front().compression, VideoCompression{});
    EXPECT_EQ(read->front().volume, 0x100);
    make({});
    ASSERT_EQ(grabber_->setSettings(first), kOk);
    ASSERT_EQ(grabber_->channelAt(1, channel, kind), kOk);
    QRect bounds;
    ASSERT_EQ(grabber_->channelBounds(channel, bounds), kOk);
    EXPECT_EQ(bounds, QRect(5, 6, 70, 80));
    // A rate that is no number is no setting.
    SavedChannel odd;
    // NaN is false in each ordering comparison, so a check such as "rate < 0" would let it
    // through. The writer takes it, and the reader refuses the whole value.
    odd.frameRate = std::nan("");
    EXPECT_FALSE(readSettings(writeSettings({odd})).has_value());
}

// The synthetic devices, but a camera that is listed as free refuses to open, as a device can.
class RefusingBackend final : public CaptureBackend {
public:
    explicit RefusingBackend(Code refusal) : refusal_(refusal) {}
    DeviceList devices(MediaKind kind) override { return synthetic_.devices(kind); }
    // Gives back the code alone, whatever camera and input are asked for. The listing still comes
    // from synthetic_, so a grabber picks a camera as usual and meets the failure only on opening
    // it.
    Opened open(const QString&, int) override { return {.code = refusal_}; }
    std::unique_ptr<SoundInput> openSound(const QString& id) override { return synthetic_.openSound(id); }

private:
    SyntheticBackend synthetic_;
    Code refusal_;
};

// The saved value holds video first and sound second. When the video channel cannot be made,
// setSettings returns its error but goes on, so the sound channel moves up to position 1 and
// position 2 is empty.
TEST_F(GrabberTest, ARestoreSaysWhichChannelItCouldNotMakeAndKeepsTheOthers) {
    make({});
    videoChannel();
    int sound = 0;
    ASSERT_EQ(grabber_->newChannel(MediaKind::Sound, sound), kOk);
    QByteArray saved;
    ASSERT_EQ(grabber_->settings(saved), kOk);
    struct Case {
        const char* name;
        std::shared_ptr<CaptureBackend> backend;
        Code code;
    };
    // The camera fails in three ways: listed but not opening, not listed, and listed as busy. The
    // code must tell them apart, and the device's own -EIO comes through unchanged.
    const Case cases[] = {
        {"the camera does not open", std::make_shared<RefusingBackend>(-EIO), -EIO},
        {"no camera", std::make_shared<SyntheticBackend>(SyntheticOptions{.cameras = {}}), kNoDevice},
        {"the camera is held by another program",
         std::make_shared<SyntheticBackend>(SyntheticOptions{.cameras = {{.busy = true}}}), kBusy},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Grabber restoring(row.backend);
        ASSERT_EQ(restoring.initialize(), kOk);
        EXPECT_EQ(restoring.setSettings(saved), row.code);
        // The sound channel came back; the video channel is the one missing.
        int channel = 0;
        // Starts as the wrong kind, so that Sound can only have been set by the call.
        MediaKind kind = MediaKind::Video;
        ASSERT_EQ(restoring.channelAt(1, channel, kind), kOk);
        EXPECT_EQ(kind, MediaKind::Sound);
        EXPECT_EQ(restoring.channelAt(2, channel, kind), kNoChannel);
    }
}

TEST(Components, FourCharacterCodesAndTheComponentsOfTheBackEnd) {
    struct Case {
        const char16_t* text;
        std::int32_t code;
    };
    // The first character fills the highest byte: v, i, d, e are 0x76, 0x69, 0x64, 0x65. Text that
    // is not four characters long gives -1.
    const Case codes[] = {{u"vide", 0x76696465}, {u"barg", 0x62617267}, {u"vid", -1}, {u"video", -1}, {u"", -1}};
    for (const Case& c : codes) EXPECT_EQ(fourCharCode(c.text), c.code) << QString::fromUtf16(c.text).toStdString();

    installBackend(std::make_shared<SyntheticBackend>(SyntheticOptions{.cameras = {{}, {}}}));
    EXPECT_EQ(components::count(kSequenceGrabberType), 1);
    EXPECT_EQ(components::count(kVideoDigitizerType), 2);
    EXPECT_EQ(components::count(fourCharCode(u"soun")), 0);
    // Type 0 matches all types: one grabber and two digitizers, one for each camera.
    EXPECT_EQ(components::count(0), 3);
    // The search goes on after the number given. 0 starts it and also comes back when nothing is
    // left, so the digitizers are 2 and 3 and then it ends.
    const int first = components::findNext(kVideoDigitizerType, 0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(components::findNext(kVideoDigitizerType, first), 3);
    EXPECT_EQ(components::findNext(kVideoDigitizerType, 3), 0);

    // Opening the same component twice gives two separate grabbers. Their numbers start at 1, as 0
    // means that nothing was opened, which is the answer for a digitizer below.
    const int a = components::openDefault(kSequenceGrabberType);
    const int b = components::openDefault(kSequenceGrabberType);
    EXPECT_GE(a, 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(components::openDefault(kVideoDigitizerType), 0);
    EXPECT_NE(components::grabber(a), nullptr);
    EXPECT_EQ(components::close(a), kOk);
    // A closed number is no longer known, so a second close fails, while b stays open until its
    // own close.
    EXPECT_EQ(components::close(a), kNoGrabber);
    EXPECT_EQ(components::grabber(a), nullptr);
    EXPECT_EQ(components::close(b), kOk);
    // The backend is installed outside the test's own objects and would otherwise stay for the
    // tests that run later in the process.
    installBackend(nullptr);
}

}  // namespace
}  // namespace ambrel::capture::test

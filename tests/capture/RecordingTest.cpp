// Recording on the synthetic camera and microphone: movies that ffprobe reads back, picture
// sequences, picture adjustments and frame rates through the grabber and through Video4Linux2
// controls; FireWire decks and IIDC cameras through the real libraries (no hardware here) and
// through stand-ins that record every request.
#include "capture/AvcDeck.h"
#include "capture/Components.h"
#include "capture/Grabber.h"
#include "capture/IidcCamera.h"
#include "capture/SyntheticBackend.h"
#include "capture/V4l2Backend.h"

#include "FakeV4l2Device.h"
#include "MovieProbe.h"
#include "RecordedFrames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <cerrno>

namespace ambrel::capture::test {
namespace {

// Each test gets a fresh folder, back end and grabber with one video channel set to record. A test
// that needs other cameras calls make() again, which replaces the back end and the grabber and
// sets video_ anew.
class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override { make({.framesPerSecond = 0}); }
    // Records `frames` frames into the file as the grabber writes movies itself.
    void record(const QString& file, int frames) {
        // The output must be set before the recording starts. A failed ASSERT here leaves only
        // this helper, so the calling test goes on and its own checks of the file fail too.
        ASSERT_EQ(grabber_->setDataOutput(file, 9), kOk);
        ASSERT_EQ(grabber_->prepare(true, true), kOk);
        ASSERT_EQ(grabber_->startRecord(), kOk);
        // One idle() takes one frame, which is why callers can expect exactly `frames` pictures in
        // the result.
        for (int i = 0; i < frames; ++i) ASSERT_EQ(grabber_->idle(), kOk);
        ASSERT_EQ(grabber_->stop(), kOk);
    }

    // The grabber over a back end of other cameras, with its video channel.
    void make(SyntheticOptions options) {
        backend_ = std::make_shared<SyntheticBackend>(std::move(options));
        grabber_ = std::make_unique<Grabber>(backend_);
        ASSERT_EQ(grabber_->initialize(), kOk);
        // The channel number is given out by the grabber, so video_ is valid only for the grabber
        // made here.
        ASSERT_EQ(grabber_->newChannel(MediaKind::Video, video_), kOk);
        ASSERT_EQ(grabber_->setChannelUsage(video_, kUsageRecord), kOk);
    }

    // Declared first and so destroyed last: the grabber and its back end are gone before the
    // folder is deleted.
    QTemporaryDir folder_;
    std::shared_ptr<SyntheticBackend> backend_;
    std::unique_ptr<Grabber> grabber_;
    int video_ = 0;
};

TEST_F(RecordingTest, AMovieHoldsEveryFrameAtItsSizeAndRate) {
    struct Case {
        const char* name;
        const char16_t* compressor;
        QSize recordSize;
        const char* codec;
        QSize size;
    };
    // The empty record size of the first row stands for the camera's own size, 640 by 480. Codes
    // have four characters, so "png " needs its trailing space.
    const Case cases[] = {
        {"jpeg at the camera's size", u"jpeg", QSize(), "mjpeg", QSize(640, 480)},
        {"mpeg-4 at a record size", u"mp4v", QSize(320, 240), "mpeg4", QSize(320, 240)},
        {"png", u"png ", QSize(160, 120), "png", QSize(160, 120)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(grabber_->setVideoCompression(video_, {.type = fourCharCode(row.compressor), .keyFrameRate = 5}),
                  kOk);
        // The grabber serves all rows, so compression and record size are both set again for each
        // row; otherwise the previous row's values would stay in force.
        grabber_->setRecordSize(row.recordSize);
        const QString file = QDir(folder_.path()).filePath(QString::fromLatin1(row.name) + QStringLiteral(".mov"));
        record(file, 12);
        const QStringList found = probe(file, "v:0");
        EXPECT_TRUE(found.contains(QStringLiteral("codec_name=") + QString::fromLatin1(row.codec)))
            << found.join(u' ').toStdString();
        EXPECT_TRUE(found.contains(QStringLiteral("width=%1").arg(row.size.width()))) << found.join(u' ').toStdString();
        EXPECT_TRUE(found.contains(QStringLiteral("height=%1").arg(row.size.height())));
        // ffprobe counts these by reading the frames, not by trusting a number in the header, so a
        // lost or doubled frame shows up.
        EXPECT_TRUE(found.contains(QStringLiteral("nb_read_frames=12"))) << found.join(u' ').toStdString();
        EXPECT_TRUE(found.contains(QStringLiteral("r_frame_rate=30/1"))) << found.join(u' ').toStdString();
    }
}

TEST_F(RecordingTest, SoundGoesIntoTheMovieBesideThePictures) {
    int sound = 0;
    ASSERT_EQ(grabber_->newChannel(MediaKind::Sound, sound), kOk);
    // The rate is 16.16 fixed point, with whole frames a second in the upper 16 bits: 22050
    // becomes 22050 * 65536. "sowt" is little-endian, hence pcm_s16le below.
    ASSERT_EQ(grabber_->setSoundFormat(
                  sound, {.sampleSize = 16, .channels = 1, .compression = fourCharCode(u"sowt"), .rate = 22050u << 16}),
              kOk);
    const QString file = QDir(folder_.path()).filePath(QStringLiteral("with sound.mov"));
    record(file, 30);
    const QStringList heard = probe(file, "a:0");
    EXPECT_TRUE(heard.contains(QStringLiteral("codec_name=pcm_s16le"))) << heard.join(u' ').toStdString();
    EXPECT_TRUE(heard.contains(QStringLiteral("sample_rate=22050")));
    EXPECT_TRUE(heard.contains(QStringLiteral("channels=1")));
    EXPECT_TRUE(probe(file, "v:0").contains(QStringLiteral("nb_read_frames=30")));
}

TEST_F(RecordingTest, APictureNameMakesOneNumberedPictureAFrame) {
    int sound = 0;
    ASSERT_EQ(grabber_->newChannel(MediaKind::Sound, sound), kOk);  // a sequence has no sound: left out
    grabber_->setRecordSize(QSize(200, 150));
    // The percent sign belongs to the name and must come through unchanged, not be read as part of
    // a number pattern. The frame number goes between the name and its extension, in four digits
    // from 0001.
    record(QDir(folder_.path()).filePath(QStringLiteral("shot 50%.jpg")), 7);
    const QStringList files = QDir(folder_.path()).entryList(QDir::Files, QDir::Name);
    // One file a frame and nothing else: the sound channel neither stops the recording nor adds a
    // file of its own.
    ASSERT_EQ(files.size(), 7) << files.join(u' ').toStdString();
    EXPECT_EQ(files.first(), u"shot 50%0001.jpg");
    EXPECT_EQ(files.last(), u"shot 50%0007.jpg");
    EXPECT_EQ(QImage(QDir(folder_.path()).filePath(files.last())).size(), QSize(200, 150));
}

TEST_F(RecordingTest, AMovieThatCannotBeFinishedIsToldByTheStop) {
    // An MP4 file has no place for uncompressed sound: its header, and so its end, cannot be written.
    int sound = 0;
    ASSERT_EQ(grabber_->newChannel(MediaKind::Sound, sound), kOk);
    ASSERT_EQ(grabber_->setDataOutput(QDir(folder_.path()).filePath(QStringLiteral("clip.mp4")), 9), kOk);
    // The start succeeds without prepare() and although the format cannot hold the sound; the
    // refusal comes only with the first samples. record() would not do here, since it expects each
    // step to succeed.
    ASSERT_EQ(grabber_->startRecord(), kOk);
    EXPECT_EQ(grabber_->idle(), -EINVAL);
    // The stop repeats the failure, so a caller that ignored the result of idle() still learns
    // that the movie is unusable.
    EXPECT_EQ(grabber_->stop(), -EINVAL);
    EXPECT_EQ(grabber_->stop(), kOk);  // nothing left to finish
}

TEST_F(RecordingTest, ARecordingThatDoesNotStartLeavesTheFileThatWasThere) {
    const QString file = QDir(folder_.path()).filePath(QStringLiteral("take.mov"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the first take");
    old.close();
    // The camera goes away before the recording: the start is refused with the system's words.
    make({.cameras = {{.framesBeforeUnplug = 1}}, .framesPerSecond = 0});
    ASSERT_EQ(grabber_->startPreview(), kOk);
    EXPECT_EQ(grabber_->idle(), kOk);
    EXPECT_EQ(grabber_->idle(), -ENODEV);
    // Naming the file is still accepted after the camera has gone. Only the start fails, and by
    // then the old take must not have been touched.
    ASSERT_EQ(grabber_->setDataOutput(file, 9), kOk);
    EXPECT_EQ(grabber_->startRecord(), -ENODEV);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the first take");
    // Hidden files are listed too, so a temporary file left beside the take would also fail the
    // check.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("take.mov")});
    // Both start as true, so the false expected below must have been written by mode().
    bool previewing = true, recording = true;
    ASSERT_EQ(grabber_->mode(previewing, recording), kOk);
    EXPECT_FALSE(recording);
}

TEST_F(RecordingTest, RefusedSettingsLeaveTheChannelAsItWas) {
    VideoCompression before;
    ASSERT_EQ(grabber_->videoCompression(video_, before), kOk);
    EXPECT_EQ(before.type, fourCharCode(u"jpeg"));
    // Each call has one bad value: an unknown type, a depth that does not go with JPEG, and a
    // quality out of range. The comparison afterwards shows that no part of a refused setting was
    // kept.
    EXPECT_EQ(grabber_->setVideoCompression(video_, {.type = -1}), kBadValue);
    EXPECT_EQ(grabber_->setVideoCompression(video_, {.type = fourCharCode(u"jpeg"), .depth = 8}), kBadValue);
    EXPECT_EQ(grabber_->setVideoCompression(video_, {.type = fourCharCode(u"jpeg"), .spatialQuality = 2000}),
              kBadValue);
    VideoCompression after;
    ASSERT_EQ(grabber_->videoCompression(video_, after), kOk);
    EXPECT_EQ(after, before);
    int flags = 0;
    ASSERT_EQ(grabber_->channelInfo(video_, flags), kOk);
    EXPECT_EQ(flags, kChannelHasBounds);
    SoundFormat format;
    // The number exists but belongs to a video channel; asking it for sound gives the same answer
    // as a channel that is not there.
    EXPECT_EQ(grabber_->soundFormat(video_, format), kNoChannel);
}

TEST_F(RecordingTest, AdjustmentsChangeTheSyntheticFrames) {
    ASSERT_EQ(grabber_->startPreview(), kOk);
    // The idle() fetches a new frame, so an adjustment made just before is visible in the picture.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto frame = [&] {
        QImage picture;
        EXPECT_EQ(grabber_->idle(), kOk);
        EXPECT_EQ(grabber_->grabPicture(QSize(64, 48), picture), kOk);
        return picture;
    };
    const auto mean = [](const QImage& picture, int channel) {
        double sum = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                sum += channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
            }
        return sum / (picture.width() * picture.height());
    };
    const QImage plain = frame();
    int value = 0;
    ASSERT_EQ(grabber_->pictureControl(video_, PictureControl::Brightness, value), kOk);
    EXPECT_EQ(value, kNeutralControl);
    ASSERT_EQ(grabber_->setPictureControl(video_, PictureControl::Brightness, 65535), kOk);
    const QImage bright = frame();
    // Only green is compared, by its mean over the picture: the highest brightness must raise it
    // by more than 60 of 255 steps.
    EXPECT_GT(mean(bright, 1), mean(plain, 1) + 60);
    // Brightness goes back to neutral first, so that the next frame shows the effect of saturation
    // alone.
    ASSERT_EQ(grabber_->setPictureControl(video_, PictureControl::Brightness, kNeutralControl), kOk);
    ASSERT_EQ(grabber_->setPictureControl(video_, PictureControl::Saturation, 0), kOk);
    const QImage grey = frame();
    // Without saturation red, green and blue must agree; 2 steps are allowed for rounding. Two
    // points in different places keep a single grey spot from passing.
    for (const QPoint at : {QPoint(3, 3), QPoint(40, 20)}) {
        const QRgb p = grey.pixel(at);
        EXPECT_LE(std::abs(qRed(p) - qBlue(p)), 2);
        EXPECT_LE(std::abs(qRed(p) - qGreen(p)), 2);
    }
    ASSERT_EQ(grabber_->setPictureControl(video_, PictureControl::Saturation, kNeutralControl), kOk);
    // Controls run from 0 to 65535, so 70000 is refused rather than limited.
    EXPECT_EQ(grabber_->setPictureControl(video_, PictureControl::Hue, 70000), kBadValue);
    double rate = 0;
    ASSERT_EQ(grabber_->frameRate(video_, rate), kOk);
    EXPECT_EQ(rate, 30);
    ASSERT_EQ(grabber_->setFrameRate(video_, 15), kOk);
    std::int32_t scale = 0;
    ASSERT_EQ(grabber_->channelTimeScale(video_, scale), kOk);
    // The time scale follows the frame rate at 100 units a frame: 15 frames a second give 1500.
    EXPECT_EQ(scale, 1500);
}

TEST(V4l2Controls, AdjustmentsAndFrameRatesAreTheDevicesControlsAndParameters) {
    FakeNode node{.path = QStringLiteral("/dev/video0"), .pixelFormat = V4L2_PIX_FMT_YUYV, .width = 64, .height = 48};
    node.frames = {yuyvFrame(syntheticFrame(QSize(64, 48), 0))};
    // The device's range is mapped onto 0 to 65535: 0 is the middle of -64 to 64, and 65535 / 2 =
    // 32767.5 rounds to the 32768 expected below.
    node.controls[V4L2_CID_BRIGHTNESS] = {.minimum = -64, .maximum = 64, .step = 1, .value = 0};
    auto io = std::make_shared<FakeV4l2Io>(std::vector<FakeNode>{node});
    V4l2Backend backend(QStringLiteral("/dev"), io);
    auto opened = backend.open(QStringLiteral("/dev/video0"), 0);
    ASSERT_EQ(opened.code, kOk);
    FrameSource& source = *opened.source;
    int value = -1;
    ASSERT_EQ(source.control(PictureControl::Brightness, value), kOk);
    EXPECT_EQ(value, 32768);
    ASSERT_EQ(source.setControl(PictureControl::Brightness, 65535), kOk);
    ASSERT_EQ(source.control(PictureControl::Brightness, value), kOk);
    EXPECT_EQ(value, 65535);
    // The node has no hue control, which is reported as not supported and not as a neutral value.
    EXPECT_EQ(source.control(PictureControl::Hue, value), kNotSupported);
    double rate = 0;
    ASSERT_EQ(source.frameRate(rate), kOk);
    EXPECT_EQ(rate, 30);
    ASSERT_EQ(source.setFrameRate(29.97), kOk);
    ASSERT_EQ(source.frameRate(rate), kOk);
    // Video4Linux2 keeps the time per frame as a fraction, so the rate read back is the result of
    // a division and is compared with a tolerance.
    EXPECT_NEAR(rate, 29.97, 1e-9);
}

// A FireWire bus in memory: devices with or without a tape subunit, every command recorded.
class RecordingBus final : public FirewireBus {
public:
    Code openCode = kOk;
    std::vector<int> nodes;
    std::vector<int> tapes;
    Code transactionCode = kOk;
    AvcResponse answer{};
    std::vector<std::pair<int, AvcFrame>> sent;
    int opens = 0, closes = 0;

    Code open() override {
        // Failed attempts are counted as well, so `opens` alone does not say how often the bus was
        // really open.
        ++opens;
        return openCode;
    }
    void close() override { ++closes; }
    Code devices(std::vector<int>& found) override {
        found = nodes;
        return kOk;
    }
    bool hasTapeSubunit(int node) override { return std::find(tapes.begin(), tapes.end(), node) != tapes.end(); }
    Code transaction(int node, const AvcFrame& command, AvcResponse& response) override {
        // Recorded before the result is given, so a refused command still appears in `sent`. The
        // response is filled in even then, and the caller has to go by the returned code.
        sent.emplace_back(node, command);
        response = answer;
        return transactionCode;
    }
    Code status(int, Status&) override { return kOk; }
};

TEST(DeckControl, CommandsGoToTheFirstTapeDeckByteForByte) {
    struct Case {
        const char* name;
        Code openCode;
        std::vector<int> nodes, tapes;
        Code transactionCode;
        std::vector<Code> errors;
        std::vector<std::pair<int, AvcFrame>> sent;
        bool answered;
    };
    const AvcFrame play{0x00, 0x20, 0xc3, 0x75};
    // Errors are reported only when the bus cannot be opened or holds no device. A bus without a
    // tape deck and a refused transaction both give no answer and no error; they differ in whether
    // a command was sent. With decks at 2 and 3, the command goes to 2 alone.
    const Case cases[] = {
        {"no stack", -ENOENT, {}, {}, kOk, {-ENOENT}, {}, false},
        {"no device", kOk, {}, {}, kOk, {kNoDevice}, {}, false},
        {"no tape deck", kOk, {1, 2}, {}, kOk, {}, {}, false},
        {"two decks: the first", kOk, {1, 2, 3}, {2, 3}, kOk, {}, {{2, play}}, true},
        {"refused transaction", kOk, {4}, {4}, -EIO, {}, {{4, play}}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto bus = std::make_shared<RecordingBus>();
        bus->openCode = row.openCode;
        bus->nodes = row.nodes;
        bus->tapes = row.tapes;
        bus->transactionCode = row.transactionCode;
        std::vector<Code> errors;
        DeckControl deck(bus, [&](Code code) { errors.push_back(code); });
        const std::optional<AvcResponse> answer = deck.query(play);
        EXPECT_EQ(answer.has_value(), row.answered);
        EXPECT_EQ(errors, row.errors);
        EXPECT_EQ(bus->sent, row.sent);
        // Whatever happened, nothing stays open.
        EXPECT_EQ(bus->closes, row.openCode == kOk ? bus->opens : 0);
    }
}

TEST(DeckControl, WithoutFireWireTheSystemsLibrariesFindNoDevice) {
    std::vector<Code> errors;
    DeckControl deck(firewireBus(), [&](Code code) { errors.push_back(code); });
    // The query must come back empty and report exactly one error. Only its sign is checked, since
    // the code depends on what the machine has installed.
    EXPECT_EQ(deck.query(kTransportStateQuery), std::nullopt);
    ASSERT_EQ(errors.size(), 1u);
    // No stack (no /dev/raw1394, no FireWire driver) or an empty bus: either way no device.
    EXPECT_LT(errors[0], 0);
}

TEST(IidcCameras, WithoutFireWireTheSystemsLibraryFindsNoCamera) {
    std::shared_ptr<IidcBus> bus = iidcBus();
    EXPECT_EQ(bus->open(), kNoDevice);
    std::uint32_t value = 0;
    // The register is read although the open failed: the bus must answer with the same code and
    // not reach for a camera it does not have.
    EXPECT_EQ(bus->readRegister(kInquiryBase, value), kNoDevice);
    bus->close();
}

}  // namespace
}  // namespace ambrel::capture::test

// The Video4Linux2 back end without a camera: what this machine offers, a device in memory that
// speaks the kernel's protocol, and the conversion of recorded YUYV and MJPEG frames.
#include "capture/FrameConverter.h"
#include "capture/V4l2Backend.h"

#include "FakeV4l2Device.h"
#include "RecordedFrames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <cerrno>

namespace ambrel::capture::test {
namespace {

TEST(FrameConversion, RecordedWebcamFramesBecomeTheirPicture) {
    const QImage picture = testPicture(64, 48);
    struct Case {
        const char* name;
        std::uint32_t pixelFormat;
        QByteArray frame;
        int bytesPerLine;
        // Mean difference of a colour component, out of 255: the library rounds; a wrong reading
        // (components swapped, the wrong range) is off by tens.
        double tolerance;
    };
    // A YUYV line of 64 pixels takes 64 * 2 = 128 bytes. Compressed frames have no fixed line
    // length and give 0.
    const Case cases[] = {
        {"YUYV", V4L2_PIX_FMT_YUYV, yuyvFrame(picture), 128, 6},
        {"MJPEG", V4L2_PIX_FMT_MJPEG, mjpegFrame(picture), 0, 6},
        {"MJPEG without Huffman tables", V4L2_PIX_FMT_MJPEG, mjpegFrame(picture, false), 0, 6},
        {"JPEG", V4L2_PIX_FMT_JPEG, mjpegFrame(picture), 0, 6},
    };
    // One converter takes all rows in turn, so it must follow a change of format from one frame to
    // the next.
    FrameConverter converter;
    ASSERT_TRUE(converter.valid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage converted;
        const FrameFormat format{
            .pixelFormat = c.pixelFormat, .width = 64, .height = 48, .bytesPerLine = c.bytesPerLine};
        ASSERT_EQ(converter.convert(format, reinterpret_cast<const unsigned char*>(c.frame.constData()),
                                    static_cast<std::size_t>(c.frame.size()), converted),
                  kOk)
            << converter.lastError().toStdString();
        EXPECT_EQ(converted.size(), QSize(64, 48));
        // The mean is taken because single pixels at block edges may differ more after JPEG
        // compression; pictures of different sizes would give 1e9 and fail.
        EXPECT_LT(meanDifference(converted, picture), c.tolerance);
    }
}

TEST(FrameConversion, AFrameThatIsNoPictureIsRefusedWithTheLibrarysWords) {
    FrameConverter converter;
    // The same byte 2000 times contains no JPEG start marker (FF D8), so there is nothing to
    // decode.
    const QByteArray noise(2000, '\x5a');
    QImage converted;
    const FrameFormat mjpeg{.pixelFormat = V4L2_PIX_FMT_MJPEG, .width = 64, .height = 48};
    EXPECT_NE(converter.convert(mjpeg, reinterpret_cast<const unsigned char*>(noise.constData()),
                                static_cast<std::size_t>(noise.size()), converted),
              kOk);
    // A refused frame must leave the output null, so a caller cannot take a half-decoded picture
    // for a good one.
    EXPECT_TRUE(converted.isNull());
    EXPECT_FALSE(converter.lastError().isEmpty());
}

TEST(V4l2Devices, ThisMachineAndAFolderWithoutCaptureNodesListNoCamera) {
    // This machine has no camera; a file named like a node is no device.
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(QStringLiteral("video0")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& path : {QStringLiteral("/dev"), folder.path()}) {
        SCOPED_TRACE(path.toStdString());
        V4l2Backend backend(path);
        if (path == u"/dev" && QFile::exists(QStringLiteral("/dev/video0"))) GTEST_SKIP() << "a camera is attached";
        EXPECT_TRUE(backend.devices(MediaKind::Video).empty());
        // Only success is ruled out, since the code differs with the cause: a node that does not
        // exist, or a plain file that is no device.
        EXPECT_EQ(backend.open(QDir(path).filePath(QStringLiteral("video0")), 0).code != kOk, true);
    }
}

// Of the seven files four are listed, in the order 2, 4, 5, 10; sorted as text, video10 would come
// first. videoX has no number, radio0 is no video node and video3 does not capture.
TEST(V4l2Devices, NodesAreListedByNumberWithTheirInputsAndBusyOnesUnavailable) {
    QTemporaryDir folder;
    for (const char* node : {"video10", "video2", "video3", "video4", "video5", "videoX", "radio0"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(node)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The nodes are found in the folder; the fake answers for them.
    V4l2Backend backend(
        folder.path(), std::make_shared<FakeV4l2Io>([&] {
            std::vector<FakeNode> nodes = {
                {.path = folder.path() + QStringLiteral("/video10"), .card = QStringLiteral("Second Cam")},
                {.path = folder.path() + QStringLiteral("/video2"),
                 .card = QStringLiteral("TV Card"),
                 .inputs = {QStringLiteral("Composite"), QStringLiteral("S-Video")}},
                {.path = folder.path() + QStringLiteral("/video3"), .capture = false},  // a metadata node
                {.path = folder.path() + QStringLiteral("/video4"),
                 .card = QStringLiteral("Streaming Cam"),
                 .streamedByOther = true},
                {.path = folder.path() + QStringLiteral("/video5"), .refusesOpening = true},
            };
            return nodes;
        }()));
    const DeviceList devices = backend.devices(MediaKind::Video);
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, u"TV Card");
    EXPECT_EQ(devices[0].inputs, (QStringList{QStringLiteral("Composite"), QStringLiteral("S-Video")}));
    EXPECT_TRUE(devices[0].available);
    EXPECT_EQ(devices[1].name, u"Streaming Cam");
    EXPECT_FALSE(devices[1].available);
    // A node that cannot be opened cannot tell its card's name, so the file name stands in for it.
    // It stays in the list, marked unavailable.
    EXPECT_EQ(devices[2].name, u"video5");
    EXPECT_FALSE(devices[2].available);
    EXPECT_EQ(devices[3].name, u"Second Cam");
    EXPECT_EQ(devices[3].id, folder.path() + QStringLiteral("/video10"));
    // Streamed by another handle: the layer's own word; refused by the system: the system's.
    EXPECT_EQ(backend.open(devices[1].id, 0).code, kBusy);
    EXPECT_EQ(backend.open(devices[2].id, 0).code, -EBUSY);
}

// The size is what the device delivers, which need not be the size the test asks for.
struct StreamCase {
    const char* name;
    std::uint32_t pixelFormat;
    QSize delivered;
};

class V4l2Streaming : public ::testing::TestWithParam<StreamCase> {};

TEST_P(V4l2Streaming, FramesComeAsTheDeviceSendsThemWhateverWasAsked) {
    const StreamCase& c = GetParam();
    const QImage picture = testPicture(c.delivered.width(), c.delivered.height());
    // The MJPEG frame comes without Huffman tables, so the whole path from device to picture is
    // tried with the harder form.
    const QByteArray frame = c.pixelFormat == V4L2_PIX_FMT_YUYV ? yuyvFrame(picture) : mjpegFrame(picture, false);
    auto io = std::make_shared<FakeV4l2Io>(std::vector<FakeNode>{{.path = QStringLiteral("/fake/video0"),
                                                                  .pixelFormat = c.pixelFormat,
                                                                  .width = c.delivered.width(),
                                                                  .height = c.delivered.height(),
                                                                  .frames = {frame},
                                                                  .framesBeforeUnplug = 3}});
    V4l2Backend backend(QStringLiteral("/fake"), io);
    CaptureBackend::Opened opened = backend.open(QStringLiteral("/fake/video0"), 0);
    ASSERT_EQ(opened.code, kOk);
    FrameSource& source = *opened.source;
    // Both rows ask for 640 by 480. The second device delivers 320 by 240, and from the start on
    // frameSize() must give the real size, not the one asked for.
    ASSERT_EQ(source.start(QSize(640, 480)), kOk);
    EXPECT_TRUE(io->streaming());
    EXPECT_EQ(source.frameSize(), c.delivered);
    QImage received;
    // A read may succeed without delivering a picture, so up to three are tried before the test
    // gives up.
    for (int attempt = 0; attempt < 3 && received.isNull(); ++attempt) ASSERT_EQ(source.read(received), kOk);
    ASSERT_FALSE(received.isNull());
    EXPECT_EQ(received.size(), c.delivered);
    EXPECT_LT(meanDifference(received, picture), 6);
    // Unplugged after three frames: the failure is the system's, and nothing more is read.
    Code code = kOk;
    // The limit of 10 ends the loop even if the failure never comes; the check below then sees kOk
    // and fails.
    for (int attempt = 0; attempt < 10 && code == kOk; ++attempt) {
        QImage more;
        code = source.read(more);
    }
    EXPECT_EQ(code, -ENODEV);
    // The source stops streaming by itself after the failure, without a call from its user.
    EXPECT_FALSE(source.streaming());
    // Destroying the source must close the device, so the fake's count of open files returns to 0.
    opened.source.reset();
    EXPECT_EQ(io->openFiles(), 0);
}

// The row names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, V4l2Streaming,
                         ::testing::Values(StreamCase{"yuyv_as_asked", V4L2_PIX_FMT_YUYV, QSize(640, 480)},
                                           StreamCase{"mjpeg_smaller", V4L2_PIX_FMT_MJPEG, QSize(320, 240)}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SoundDevices, AlsaListsTheCaptureDevicesThatTheSoundDriverHas) {
    // The driver's own list, read independently: one line a device, "capture" in those that record.
    int fromDriver = 0;
    QFile list(QStringLiteral("/proc/asound/pcm"));
    // Without a sound driver the file is missing, the count stays 0 and the back end must list
    // nothing.
    if (list.open(QIODevice::ReadOnly)) {
        // A line counts once at most, so a device that both plays and records adds 1 and one that
        // only plays adds 0.
        for (const QByteArray& line : list.readAll().split('\n')) fromDriver += line.contains("capture") ? 1 : 0;
    }
    const DeviceList devices = V4l2Backend().devices(MediaKind::Sound);
    EXPECT_EQ(static_cast<int>(devices.size()), fromDriver);
    for (const DeviceEntry& device : devices) EXPECT_TRUE(device.id.startsWith(u"hw:")) << device.id.toStdString();
    // A device that is not listed is not opened.
    EXPECT_EQ(V4l2Backend().openSound(QStringLiteral("hw:99,0")), nullptr);
}

}  // namespace
}  // namespace ambrel::capture::test

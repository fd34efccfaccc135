// The movie of a recording without a grabber or a window: tracks from sample descriptions, video
// blocks with their durations, sound with the first chunk trimmed, the file that was there kept
// until the recording begins, and the failures of the file and of its format with their codes.
#include "capture/Components.h"
#include "capture/MovieRecording.h"
#include "capture/VideoCodec.h"

#include "ByteSpan.h"
#include "MovieProbe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace ambrel::capture::test {
namespace {

// A file system that fills up: files of the process cannot grow past `bytes` while it lives; a
// write beyond fails with the system's EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*handler_)(int) = nullptr;
};

class MovieRecordingTest : public ::testing::Test {
protected:
    // One JPEG frame, as a video channel's compressor makes it.
    static QByteArray frame() {
        Code code = kOk;
        const std::unique_ptr<VideoEncoder> encoder =
            VideoEncoder::open({.type = fourCharCode(u"jpeg")}, QSize(160, 120), code);
        EXPECT_EQ(code, kOk);
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray block;
        bool key = false;
        EXPECT_EQ(encoder->encode(picture, block, key), kOk);
        return block;
    }
    static SampleDescription video() {
        return {.kind = MediaKind::Video, .type = fourCharCode(u"jpeg"), .width = 160, .height = 120, .depth = 24};
    }
    // 16-bit stereo at 44100 frames a second ("twos", big-endian).
    static SampleDescription sound() {
        return {.kind = MediaKind::Sound,
                .type = fourCharCode(u"twos"),
                .channels = 2,
                .sampleSize = 16,
                .rate = 44100u << 16};
    }
    QString file(const char* name) const { return QDir(folder_.path()).filePath(QString::fromLatin1(name)); }
    QStringList leftovers() const { return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    QTemporaryDir folder_;
};

TEST_F(MovieRecordingTest, TracksBlocksAndTheFirstSoundChunkTrimmedToTheVideoBeforeIt) {
    MovieRecording movie;
    ASSERT_EQ(movie.create(file("clip.mov")), kOk);
    ASSERT_EQ(movie.addTrack(1, video(), 3000), kOk);
    ASSERT_EQ(movie.addTrack(2, sound(), 44100), kOk);
    EXPECT_EQ(movie.addTrack(1, video(), 3000), kBadValue);  // one track a channel
    ASSERT_EQ(movie.begin(), kOk);
    const QByteArray block = frame();
    // Video: a block of its duration, and one of 0 that lasts a unit.
    for (const std::int64_t duration : {blockDuration(-1, 0), blockDuration(100, 250), std::int64_t(0)}) {
        ASSERT_EQ(movie.addVideo(1, bytesOf(block), duration, true), kOk);
    }
    EXPECT_EQ(movie.duration(1), 100 + 150 + 1);
    // 2048 frames of sound after 6 units at a scale of 600 (a hundredth of a second): 441 frames kept.
    const QByteArray chunk(8192, '\x01');
    ASSERT_EQ(movie.addSound(2, bytesOf(chunk), VideoLead{.time = 6, .timeScale = 600}), kOk);
    EXPECT_EQ(movie.duration(2), 441);
    // A lead of no video adds nothing; without a lead the chunk goes in whole.
    ASSERT_EQ(movie.addSound(2, bytesOf(chunk), VideoLead{.time = 0, .timeScale = 600}), kOk);
    ASSERT_EQ(movie.addSound(2, bytesOf(chunk)), kOk);
    EXPECT_EQ(movie.duration(2), 441 + 2048);
    // Blocks of a channel without a track of that kind are refused.
    EXPECT_EQ(movie.addVideo(2, bytesOf(block), 100, true), kNoChannel);
    EXPECT_EQ(movie.addSound(7, bytesOf(chunk)), kNoChannel);
    ASSERT_EQ(movie.finish(), kOk);

    const QStringList seen = probe(file("clip.mov"), "v:0");
    EXPECT_TRUE(seen.contains(QStringLiteral("nb_read_frames=3"))) << seen.join(u' ').toStdString();
    EXPECT_TRUE(probe(file("clip.mov"), "a:0").contains(QStringLiteral("codec_name=pcm_s16be")));
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("clip.mov")});
}

TEST_F(MovieRecordingTest, TheFileThatWasThereStaysUntilTheRecordingBegins) {
    for (const char* name : {"kept.mov", "kept.jpg"}) {
        SCOPED_TRACE(name);
        QFile old(file(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old take");
        old.close();
        {
            MovieRecording refused;
            ASSERT_EQ(refused.create(file(name)), kOk);
            ASSERT_EQ(refused.addTrack(1, video(), 3000), kOk);
            // The recording does not start: the movie goes, the file stays.
        }
        QFile same(file(name));
        ASSERT_TRUE(same.open(QIODevice::ReadOnly));
        EXPECT_EQ(same.readAll(), "the old take");
        EXPECT_EQ(leftovers(), QStringList{QString::fromLatin1(name)});
        MovieRecording started;
        ASSERT_EQ(started.create(file(name)), kOk);
        ASSERT_EQ(started.addTrack(1, video(), 3000), kOk);
        // A picture sequence has no place for sound.
        EXPECT_EQ(started.addTrack(2, sound(), 44100), started.imageSequence() ? kNotSupported : kOk);
        ASSERT_EQ(started.begin(), kOk);
        EXPECT_NE(QFile(file(name)).size(), 12);  // replaced (or, for a sequence, gone)
        EXPECT_EQ(started.finish(), kOk);
        EXPECT_EQ(started.finish(), kWrongState);  // finished once
        QFile::remove(file(name));
    }
}

TEST_F(MovieRecordingTest, AMovieThatCannotBeWrittenOrFinishedSaysWhy) {
    // The container refuses uncompressed sound in its header: every sample and the finish say so.
    MovieRecording refusing;
    ASSERT_EQ(refusing.create(file("clip.mp4")), kOk);
    ASSERT_EQ(refusing.addTrack(1, video(), 3000), kOk);
    ASSERT_EQ(refusing.addTrack(2, sound(), 44100), kOk);
    ASSERT_EQ(refusing.begin(), kOk);
    const QByteArray chunk(4096, '\x01');
    const Code header = refusing.addSound(2, bytesOf(chunk));
    EXPECT_EQ(header, -EINVAL);
    EXPECT_EQ(refusing.addVideo(1, bytesOf(frame()), 100, true), header);
    EXPECT_EQ(refusing.finish(), header);

    // The disk fills up before the end is written: the system's words.
    MovieRecording full;
    ASSERT_EQ(full.create(file("full.mov")), kOk);
    ASSERT_EQ(full.addTrack(1, video(), 3000), kOk);
    ASSERT_EQ(full.begin(), kOk);
    ASSERT_EQ(full.addVideo(1, bytesOf(frame()), 100, true), kOk);
    {
        const FileSizeLimit limit(16);
        const Code finished = full.finish();
        EXPECT_EQ(finished, -EFBIG) << describe(finished).toStdString();
    }
    EXPECT_EQ(describe(-EFBIG), QString::fromLocal8Bit(std::strerror(EFBIG)));

    // A folder that cannot be written to: nothing is made.
    MovieRecording nowhere;
    EXPECT_EQ(nowhere.create(file("no folder/clip.mov")), -ENOENT);
    EXPECT_EQ(nowhere.begin(), kWrongState);
}

}  // namespace
}  // namespace ambrel::capture::test

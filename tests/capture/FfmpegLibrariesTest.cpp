// FFmpeg's libraries are loaded by name on first use: a library or a function that is not there
// leaves no function in the table and is named in the system loader's words, and what needs FFmpeg
// then says so while the cameras work on.
#include "capture/FfmpegLibraries.h"
#include "capture/Grabber.h"
#include "capture/MovieWriter.h"
#include "capture/SyntheticBackend.h"
#include "capture/VideoCodec.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ambrel::capture::test {
namespace {

TEST(FfmpegLibraries, WhatIsMissingIsNamedAndNoFunctionIsLeft) {
    struct Case {
        const char* name;
        FfmpegSonames sonames;
        QStringList named;
    };
    FfmpegSonames noCodec = kFfmpegSonames;
    noCodec.codec = "libavcodec.so.0-not-there";
    FfmpegSonames noScaler = kFfmpegSonames;
    noScaler.scale = "libswscale.so.0-not-there";
    // The library given for the codecs is there but holds none of their functions.
    FfmpegSonames utilForCodec = kFfmpegSonames;
    utilForCodec.codec = kFfmpegSonames.util;
    const Case cases[] = {
        {"no codec library", noCodec, {QStringLiteral("libavcodec.so.0-not-there")}},
        {"no scaling library", noScaler, {QStringLiteral("libswscale.so.0-not-there")}},
        // The first function looked for there, and the library that lacks it.
        {"no codec functions",
         utilForCodec,
         {QStringLiteral("av_new_packet"), QString::fromLatin1(kFfmpegSonames.util)}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const FfmpegLibraries table = loadFfmpeg(row.sonames);
        EXPECT_FALSE(table.loaded());
        for (const QString& named : row.named)
            EXPECT_TRUE(table.failure.contains(named))
                << table.failure.toStdString() << " names no " << named.toStdString();
        EXPECT_EQ(table.av_frame_alloc, nullptr);
        EXPECT_EQ(table.avformat_write_header, nullptr);
    }
    EXPECT_TRUE(ffmpeg().loaded()) << ffmpeg().failure.toStdString();
}

// What needs FFmpeg, and a synthetic camera's preview and recording, with their codes and the words
// of the missing FFmpeg on the error output; the process ends there.
[[noreturn]] void tellWhatWorksWithoutFfmpeg(const QString& folder) {
    Code encoder = kOk, decoder = kOk;
    std::ignore = VideoEncoder::open({}, QSize(64, 48), encoder);
    std::ignore = VideoDecoder::open({.type = defaultCompressor(), .width = 64, .height = 48}, decoder);
    MovieWriter writer;
    const Code movie = writer.create(QDir(folder).filePath(QStringLiteral("clip.mov")));
    Grabber grabber(std::make_shared<SyntheticBackend>(SyntheticOptions{.framesPerSecond = 0}));
    int video = 0;
    Code preview = grabber.initialize();
    if (preview == kOk) preview = grabber.newChannel(MediaKind::Video, video);
    if (preview == kOk) preview = grabber.setChannelUsage(video, kUsagePreview | kUsageRecord);
    if (preview == kOk) preview = grabber.startPreview();
    if (preview == kOk) preview = grabber.idle();
    QImage picture;
    if (preview == kOk) preview = grabber.grabPicture(QSize(32, 24), picture);
    if (preview == kOk && picture.isNull()) preview = kNoDevice;
    std::ignore = grabber.stop();
    Code recording = grabber.setDataOutput(QDir(folder).filePath(QStringLiteral("take.mov")), 9);
    if (recording == kOk) recording = grabber.startRecord();
    std::fprintf(stderr, "encoder %d, decoder %d, movie %d, preview %d, recording %d\n%s", encoder, decoder, movie,
                 preview, recording, qPrintable(describe(kNoFfmpeg)));
    std::_Exit(0);
}

TEST(FfmpegLibraries, WithoutFfmpegWhatNeedsItSaysSoAndTheCameraStillShowsFrames) {
    // A library of the scaler's name without its functions, found ahead of the system's. The system
    // loader reads its search path when a process starts, so the checks run in a new one.
    QTemporaryDir folder;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(AMBREL_HOLLOW_LIBRARY), folder.filePath(QString::fromLatin1(kFfmpegSonames.scale))));
    const QByteArray searched = qgetenv("LD_LIBRARY_PATH");
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(folder.path()));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string expected = "encoder " + std::to_string(kNoFfmpeg) + ", decoder " + std::to_string(kNoFfmpeg) +
                                 ", movie " + std::to_string(kNoFfmpeg) + ", preview 0, recording " +
                                 std::to_string(kNoFfmpeg) +
                                 "\nThe libraries that compress frames and write movies \\(FFmpeg\\) could not be "
                                 "loaded.\n[^\n]*" +
                                 kFfmpegSonames.scale + ": undefined symbol: sws_";
    EXPECT_EXIT(tellWhatWorksWithoutFfmpeg(folder.path()), testing::ExitedWithCode(0), expected);
    // The programs that later tests start (ffprobe) need the real library.
    if (searched.isEmpty())
        qunsetenv("LD_LIBRARY_PATH");
    else
        qputenv("LD_LIBRARY_PATH", searched);
}

}  // namespace
}  // namespace ambrel::capture::test

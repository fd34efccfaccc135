// What the operator reads for a capture code: the layer's own codes each with its one message, and
// the system's and FFmpeg's codes in their own words.
#include "capture/CaptureCodes.h"

extern "C" {
#include <libavutil/error.h>
}

#include <gtest/gtest.h>

#include <QSet>

#include <cerrno>
#include <cstring>

namespace ambrel::capture::test {
namespace {

// One row a code of the layer, the whole message: a new code needs its row here.
struct OwnRow {
    const char* name;
    Code code;
    QString message;
};
const OwnRow kOwnRows[] = {
    {"no grabber", kNoGrabber, QStringLiteral("No sequence grabber is open.")},
    {"no channel", kNoChannel, QStringLiteral("The sequence grabber has no such channel.")},
    {"no device", kNoDevice, QStringLiteral("No capture device is there.")},
    {"busy", kBusy, QStringLiteral("The capture device is in use by another program.")},
    {"bad value", kBadValue,
     QStringLiteral("The value is not one that the capture device or the sequence grabber takes.")},
    {"wrong state", kWrongState, QStringLiteral("The sequence grabber is not set up for this request.")},
    {"not supported", kNotSupported, QStringLiteral("The capture device or this system cannot do this.")},
    {"frame too large", kFrameTooLarge,
     QStringLiteral("The frame is larger than any capture device or movie of this program makes.")},
    // With FFmpeg there: the loader's words follow only when it is not.
    {"no ffmpeg", kNoFfmpeg,
     QStringLiteral("The libraries that compress frames and write movies (FFmpeg) could not be loaded.")},
};

TEST(CaptureCodes, EachOwnCodeHasOneMessageAndLiesBelowTheSystemsNumbers) {
    QSet<Code> seen;
    for (const OwnRow& row : kOwnRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(row.code), row.message);
        EXPECT_LT(row.code, -kLastSystemError);
        EXPECT_FALSE(seen.contains(row.code));
        seen.insert(row.code);
    }
    // The layer's table and this one hold the same codes.
    ASSERT_EQ(ownCodes().size(), std::size(kOwnRows));
    for (const OwnCode& own : ownCodes()) EXPECT_TRUE(seen.contains(own.code)) << own.code;
}

TEST(CaptureCodes, WhatTheSystemOrFfmpegReportedKeepsTheirWords) {
    struct Case {
        const char* name;
        Code code;
        QString words;
    };
    char ffmpeg[AV_ERROR_MAX_STRING_SIZE] = {};
    ASSERT_EQ(av_strerror(AVERROR_INVALIDDATA, ffmpeg, sizeof ffmpeg), 0);
    const Case cases[] = {
        {"success", kOk, QString()},
        {"unplugged", -ENODEV, QString::fromLocal8Bit(std::strerror(ENODEV))},
        // A device's EINVAL is the system's, not the layer's bad value.
        {"device refused", -EINVAL, QString::fromLocal8Bit(std::strerror(EINVAL))},
        {"busy device", -EBUSY, QString::fromLocal8Bit(std::strerror(EBUSY))},
        {"damaged data", AVERROR_INVALIDDATA, QString::fromUtf8(ffmpeg)},
        {"no failure of anyone", 7, QStringLiteral("Unknown capture failure 7.")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(row.code), row.words);
    }
    EXPECT_NE(describe(-EINVAL), describe(kBadValue));
}

}  // namespace
}  // namespace ambrel::capture::test

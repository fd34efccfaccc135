// Compressed frames through the decompressor, and the largest frame: a frame whose header declares
// more than any capture device or movie of this program makes is refused with the layer's own code
// before anything is decoded, and no record size beyond it makes a movie.
#include "capture/Components.h"
#include "capture/VideoCodec.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

namespace ambrel::capture::test {
namespace {

std::span<const std::uint8_t> bytes(const QByteArray& block) {
    return {reinterpret_cast<const std::uint8_t*>(block.constData()), static_cast<std::size_t>(block.size())};
}

QImage bands(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int x = 0; x < size.width(); ++x) {
        for (int y = 0; y < size.height(); ++y) picture.setPixel(x, y, x < size.width() / 2 ? 0xffff0000 : 0xff0000ff);
    }
    return picture;
}

std::unique_ptr<VideoDecoder> decoder(const char16_t* type, QSize size, const QByteArray& setup = {}) {
    Code code = kOk;
    auto made = VideoDecoder::open(
        {.type = fourCharCode(type), .width = size.width(), .height = size.height(), .setup = setup}, code);
    EXPECT_EQ(code, kOk);
    return made;
}

TEST(VideoCodec, AFrameComesBackAsItWasCompressed) {
    Code code = kOk;
    auto encoder = VideoEncoder::open({.type = fourCharCode(u"jpeg")}, QSize(64, 48), code);
    ASSERT_EQ(code, kOk);
    QByteArray block;
    bool key = false;
    ASSERT_EQ(encoder->encode(bands(QSize(64, 48)), block, key), kOk);
    EXPECT_TRUE(key);
    QImage picture;
    ASSERT_EQ(decoder(u"jpeg", QSize(64, 48), encoder->setup())->decode(bytes(block), picture), kOk);
    EXPECT_EQ(picture.size(), QSize(64, 48));
    EXPECT_GT(qRed(picture.pixel(8, 24)), 200);
    EXPECT_GT(qBlue(picture.pixel(56, 24)), 200);
}

TEST(VideoCodec, FramesBeyondTheLargestAreRefusedBeforeTheyAreDecoded) {
    // A JPEG header (start of a progressive frame) that declares 1,264 lines of 65,520 pixels: what
    // follows is never decoded.
    const QByteArray tall = QByteArray::fromHex(
        "ffc2001108"
        "04f0"
        "fff0"
        "03011200021200031200ffda");
    // A PNG header that declares 5,000 by 10 pixels, and the start of its (empty) picture data.
    const QByteArray wide = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d49484452"
        "00001388"
        "0000000a"
        "0802000000"
        "00000000"
        "0000000049444154"
        "00000000");
    struct Case {
        const char* name;
        const char16_t* type;
        QByteArray block;
    };
    const Case cases[] = {{"JPEG", u"jpeg", tall}, {"PNG", u"png ", wide}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(2, 2, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        EXPECT_EQ(decoder(c.type, QSize(64, 48))->decode(bytes(c.block), picture), kFrameTooLarge);
        EXPECT_EQ(picture.size(), QSize(2, 2));
    }
}

TEST(VideoCodec, NoDecoderOrMovieBeyondTheLargestFrame) {
    const QSize beyond[] = {QSize(kLargestFrame.width() + 1, 16), QSize(16, kLargestFrame.height() + 1)};
    for (const QSize size : beyond) {
        SCOPED_TRACE(size.width());
        Code code = kOk;
        EXPECT_EQ(VideoEncoder::open({.type = fourCharCode(u"mp4v")}, size, code), nullptr);
        EXPECT_EQ(code, kFrameTooLarge);
        code = kOk;
        EXPECT_EQ(
            VideoDecoder::open({.type = fourCharCode(u"jpeg"), .width = size.width(), .height = size.height()}, code),
            nullptr);
        EXPECT_EQ(code, kFrameTooLarge);
    }
    Code code = kOk;
    EXPECT_NE(VideoEncoder::open({.type = fourCharCode(u"jpeg")}, kLargestFrame, code), nullptr);
    EXPECT_EQ(code, kOk);
}

}  // namespace
}  // namespace ambrel::capture::test

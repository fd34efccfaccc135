/*
 * Checks PrinterFunctions and RectXor against expected bytes, addresses and pixels written out by
 * hand. The encoder cases run from a table whose row names go into the failure trace. The drawing
 * case works on one in-memory page that is painted, read and painted again, so the order of its
 * steps matters: each drawing starts from the pixels the one before it left.
 */
#include "plugin/EncoderTestSupport.h"
#include "plugin/PrinterFunctions.h"
#include "plugin/RectXor.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace ambrel::barcodes {
namespace {

using testing::bytes;

TEST(PcxEncode, WritesRunsOfUpTo63) {
    struct Row {
        const char* name;
        QByteArray line;
        int length;
        QByteArray encoded;
    };
    // A run is written as 192 plus its count, then the byte: 70 equal bytes give 255 for the first
    // 63 and 199 for the other 7. A single byte stands alone up to 63, while 64 becomes 193, 64.
    // The longest row makes 1587 full runs and one of 19.
    const Row rows[] = {
        {"70 equal bytes", QByteArray(70, 'A'), 70, bytes({255, 'A', 199, 'A'})},
        {"a single byte above 63", bytes({64}), 1, bytes({193, 64})},
        {"a single byte of 63", bytes({63}), 1, bytes({63})},
        {"a single byte of 200", bytes({200}), 1, bytes({193, 200})},
        {"only the length asked", bytes({1, 1, 1, 2}), 3, bytes({195, 1})},
        // Never past the end of the line, whatever the length says.
        {"a length past the end", bytes({5, 5}), 100, bytes({194, 5})},
        {"a negative length", bytes({5, 5}), -1, {}},
        {"longer than any buffer", QByteArray(100000, 'x'), 100000,
         QByteArray(bytes({255, 'x'})).repeated(100000 / 63) + bytes({192 + 100000 % 63, 'x'})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PrinterFunctions::pcxEncode(row.line, row.length), row.encoded);
    }
}

TEST(PrinterFunctions, AnswerAsTheirCallersExpect) {
    EXPECT_TRUE(PrinterFunctions::fractionalWidthsOn(1));
    EXPECT_FALSE(PrinterFunctions::fractionalWidthsOn(0));
    EXPECT_FALSE(PrinterFunctions::fractionalWidthsOn(256));  // its low byte is 0
    EXPECT_EQ(PrinterFunctions::ports(), "Hello");
    EXPECT_EQ(PrinterFunctions::printers(), "No Printers");
}

// An offset outside the block gives 0. The upper bound is inclusive, and a size of 0 switches that
// bound off.
TEST(PrinterFunctions, AddressAMemoryBlockWithinItsSize) {
    const QByteArray block(16, '\0');
    const auto base = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(block.constData()));
    EXPECT_EQ(PrinterFunctions::address(block.constData(), 16, -1), 0);
    EXPECT_EQ(PrinterFunctions::address(block.constData(), 16, 0), base);
    EXPECT_EQ(PrinterFunctions::address(block.constData(), 16, 16), base + 16);  // just past the end
    EXPECT_EQ(PrinterFunctions::address(block.constData(), 16, 17), 0);
    EXPECT_EQ(PrinterFunctions::address(block.constData(), 0, 1000), base + 1000);  // size unknown
}

TEST(RectXor, FlashesAMarkerThatLeavesNoTrace) {
    QImage page(60, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QImage before = page;
    const RectXor::Geometry geometry{
        .offx = 5, .offy = 5, .offx3 = 0, .offy3 = 0, .offx2 = 59, .offy2 = 39, .x = 10, .y = 10, .w = 20, .h = 10};
    {
        QPainter painter(&page);
        RectXor::drawOnce(painter, geometry);
    }
    // A 50 % grey frame from (15, 15) to (34, 24): every other pixel of its top edge is inverted.
    int inverted = 0;
    // x runs over the 20 columns of the frame, 15 to 34, so every other pixel makes 10.
    for (int x = 15; x < 35; ++x) inverted += page.pixel(x, 24) != before.pixel(x, 24) ? 1 : 0;
    EXPECT_EQ(inverted, 10);
    EXPECT_EQ(page.pixel(25, 20), before.pixel(25, 20));
    {
        QPainter painter(&page);
        RectXor::drawOnce(painter, geometry);
    }
    // Inverting the same pixels a second time restores them, so the second drawOnce must give back
    // the white page.
    EXPECT_EQ(page, before);
    {
        QPainter painter(&page);
        RectXor::flash(painter, geometry);
    }
    EXPECT_EQ(page, before);
}

}  // namespace
}  // namespace ambrel::barcodes

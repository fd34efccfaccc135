/*
 * Checks how the characters of a bar line become module widths, one signed byte each: positive for
 * bars, negative for spaces. Only the first line is converted; from the first CR on the bytes are
 * copied as they are, and a zero byte ends the result.
 */
#include "plugin/BarFont.h"
#include "plugin/EncoderTestSupport.h"

#include <gtest/gtest.h>

namespace ambrel::barcodes {
namespace {

using testing::bytes;

TEST(CreateWidthString, TurnsTheBarLineIntoSignedWidths) {
    struct Row {
        const char* name;
        QByteArray input;
        QByteArray expected;
    };
    // Negative widths are written as unsigned bytes, so 255 is -1 and 252 is -4. In the margin row
    // 63, 61 and four 59s give -4, -3 and four times -1: 11 modules of space before the guard's 1,
    // -1, 1.
    const Row rows[] = {
        {"empty", {}, {}},
        {"starts with CR: unchanged", bytes({13, 190, 59}), bytes({13, 190, 59})},
        {"margin and guard", bytes({63, 61, 59, 59, 59, 59, 190, 59, 190}),
         bytes({252, 253, 255, 255, 255, 255, 1, 255, 1})},
        // Every character of the width alphabet, bars then spaces.
        {"bars", bytes({20, 150, 184, 190, 214, 130, 196, 220, 227, 202, 232, 254, 208, 140}),
         bytes({1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 5})},
        {"spaces",
         bytes({32, 41, 46, 59, 123, 125, 160, 42, 43, 58, 124, 128, 161, 44, 47, 61, 162, 63, 163, 255, 129}),
         bytes({255, 255, 255, 255, 255, 255, 255, 254, 254, 254, 254,
                254, 254, 253, 253, 253, 253, 252, 252, 252, 251})},
        // The long guard has no width in the bar line; later lines keep it.
        {"long guard", bytes({238, 190, 13, 238, 190, 13, 53}), bytes({111, 1, 13, 238, 190, 13, 53})},
        {"control bytes", bytes({1, 9, 10, 19, 20}), bytes({111, 111, 111, 111, 1})},
        {"a zero byte ends the input", bytes({190, 59, 0, 190, 59}), bytes({1, 255})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BarFont::createWidthString(row.input), row.expected);
    }
}

}  // namespace
}  // namespace ambrel::barcodes

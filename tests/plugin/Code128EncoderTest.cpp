#include "plugin/Code128Encoder.h"
#include "plugin/EncoderTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ambrel::barcodes {
namespace {

using testing::bytes;

// Symbol values of ISO/IEC 15417: 99 CODE C, 100 CODE B (FNC4 in set B), 101 CODE A, 102 FNC1,
// 104 START B, 105 START C.
TEST(Code128Encoder, ChoosesCodeSetsFromTheData) {
    struct Row {
        const char* name;
        QByteArray data;
        bool gs1;
        std::vector<int> values;  // from the start character to the check character
    };
    const Row rows[] = {
        {"six digits: all in set C", "123456", false, {105, 12, 34, 56, 44}},
        {"odd digits: C, then B for the last", "1234567", false, {105, 12, 34, 56, 100, 23, 44}},
        {"three digits stay in B", "123", false, {104, 17, 18, 19, 8}},
        {"a run of four inside letters", "AB1234CD", false, {104, 33, 34, 99, 12, 34, 100, 35, 36, 102}},
        {"an odd run writes its first digit in B", "AB12345CD", false, {104, 33, 34, 17, 99, 23, 45, 100, 35, 36, 75}},
        // The digit pair 95 is a symbol character of its own in set C.
        {"value 95", "9595", false, {105, 95, 95, 81}},
        // FNC4 is value 100 in set B (101 would switch to set A).
        {"FNC4 in set B", "A\\4B", false, {104, 33, 100, 34, 27}},
        {"escaped tab in set A", "A\\tB", false, {104, 33, 101, 73, 100, 34, 98}},
        {"a tab given as it is, the same", "A\tB", false, {104, 33, 101, 73, 100, 34, 98}},
        {"byte escape", "\\d065\\d127", false, {104, 33, 95, 18}},
        {"GS1 fixed field in set C", "(01)09501101530003", true, {105, 102, 1, 9, 50, 11, 1, 53, 0, 3, 71}},
        {"GS1 separator after a variable field",
         "(10)AB12(21)XY",
         true,
         {104, 102, 17, 16, 33, 34, 17, 18, 102, 18, 17, 56, 57, 73}},
        {"GS1 digits with a separator, set C", "(10)12(21)34", true, {105, 102, 10, 12, 102, 21, 34, 53}},
        // Set C cannot pair an odd run before a separator: such data goes the mixed way.
        {"GS1 odd field before a separator", "(10)123(21)4", true, {104, 102, 17, 16, 17, 18, 19, 102, 18, 17, 20, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Code128Encoder::symbolValues(row.data, row.gs1), row.values);
    }
}

TEST(Code128Encoder, PreparesGs1DataForThermalPrinters) {
    struct Row {
        const char* name;
        QByteArray text;
        QByteArray prepared;
    };
    const Row rows[] = {
        {"digits: START C, digits unpaired", "(01)09501101530003", bytes({137, 134}) + "0109501101530003"},
        {"separator 146 after a variable field", "(10)AB12(21)XY",
         bytes({136, 134}) + "10AB12" + bytes({146}) + "21XY"},
        {"switch markers around a digit run", "(10)A123456(21)1",
         bytes({136, 134}) + "10A" + bytes({141}) + "123456" + bytes({186, 146}) + "211"},
        {"a leading digit run starts in C", "12345AB", bytes({137, 134}) + "1234" + bytes({186}) + "5AB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Code128Encoder::ean128Encode(row.text), row.prepared);
    }
}

}  // namespace
}  // namespace ambrel::barcodes

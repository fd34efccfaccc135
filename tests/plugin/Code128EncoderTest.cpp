#include "plugin/Code128Encoder.h"
#include "plugin/EncoderTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ambrel::barcodes {
namespace {

using testing::bytes;

// Symbol values of ISO/IEC 15417: 98 SHIFT, 99 CODE C, 100 CODE B (FNC4 in set B), 101 CODE A,
// 102 FNC1, 103 START A, 104 START B, 105 START C. An empty list: no symbol.
TEST(Code128Encoder, ChoosesCodeSetsFromTheData) {
    struct Row {
        const char* name;
        QByteArray data;
        Code128Form form;
        std::vector<int> values;  // from the start character to the check character
    };
    const auto automatic = Code128Form::Auto;
    const auto gs1 = Code128Form::Gs1;
    const Row rows[] = {
        {"six digits: all in set C", "123456", automatic, {105, 12, 34, 56, 44}},
        {"odd digits: C, then B for the last", "1234567", automatic, {105, 12, 34, 56, 100, 23, 44}},
        {"three digits stay in B", "123", automatic, {104, 17, 18, 19, 8}},
        {"a run of four inside letters", "AB1234CD", automatic, {104, 33, 34, 99, 12, 34, 100, 35, 36, 102}},
        {"an odd run writes its first digit in B",
         "AB12345CD",
         automatic,
         {104, 33, 34, 17, 99, 23, 45, 100, 35, 36, 75}},
        // The digit pair 95 is a symbol character of its own in set C.
        {"value 95", "9595", automatic, {105, 95, 95, 81}},
        // FNC4 is value 100 in set B (101 would switch to set A).
        {"FNC4 in set B", "A\\4B", automatic, {104, 33, 100, 34, 27}},
        {"escaped tab in set A", "A\\tB", automatic, {104, 33, 101, 73, 100, 34, 98}},
        {"a tab given as it is, the same", "A\tB", automatic, {104, 33, 101, 73, 100, 34, 98}},
        {"any control character in set A", "A\\d001B", automatic, {104, 33, 101, 65, 100, 34, 74}},
        {"byte escape", "\\d065\\d127", automatic, {104, 33, 95, 18}},
        // Bytes from 128 up: 0x8A was the stop character in mid-symbol, 0xE9 vanished.
        {"byte 0x8A",
         "A\x8a"
         "B",
         automatic,
         {}},
        {"Latin-1 e acute",
         "A\xe9"
         "B",
         automatic,
         {}},
        {"escaped byte from 128 up", "A\\d200", automatic, {}},
        {"GS1 fixed field in set C", "(01)09501101530003", gs1, {105, 102, 1, 9, 50, 11, 1, 53, 0, 3, 71}},
        {"GS1 separator after a variable field",
         "(10)AB12(21)XY",
         gs1,
         {104, 102, 17, 16, 33, 34, 17, 18, 102, 18, 17, 56, 57, 73}},
        {"GS1 digits with a separator, set C", "(10)12(21)34", gs1, {105, 102, 10, 12, 102, 21, 34, 53}},
        // Set C cannot pair an odd run before a separator: the run starts in C and ends in B.
        {"GS1 odd field before a separator", "(10)123(21)4", gs1, {105, 102, 10, 12, 100, 19, 102, 18, 17, 20, 61}},
        // An AI of odd length pairs across its closing parenthesis.
        {"GS1 three-digit AI", "(422)826", gs1, {105, 102, 42, 28, 26, 67}},
        {"GS1 parenthesis between digits", "(1)2", gs1, {105, 102, 12, 25}},
        {"GS1 parenthesis inside a number", "12(3)4", gs1, {105, 102, 12, 34, 24}},
        {"code set A throughout", "Ab\t1", Code128Form::StartA, {103, 33, 98, 66, 73, 17, 83}},
        {"code set B throughout", "123456", Code128Form::ForcedB, {104, 17, 18, 19, 20, 21, 22, 16}},
        {"code set C throughout", "123456", Code128Form::ForcedC, {105, 12, 34, 56, 44}},
        {"code set C, odd digits", "12345", Code128Form::ForcedC, {}},
        {"code set C, a letter", "12A4", Code128Form::ForcedC, {}},
        // 12 x 22 + 34 x 21 = 978, 978 mod 23 = 12: "L".
        {"check letter", "1234", Code128Form::CheckLetter, {105, 12, 34, 100, 44, 43}},
        {"check letter of an odd number of digits", "123", Code128Form::CheckLetter, {}},
        {"trailing zero", "12345", Code128Form::JcPenney, {105, 12, 34, 50, 26}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Code128Encoder::symbolValues(row.form, row.data), row.values);
    }
}

// The forms that complete GS1 keys and store numbers give the symbol of the completed data.
TEST(Code128Encoder, CompletesKeysWithTheirCheckDigits) {
    struct Row {
        const char* name;
        Code128Form form;
        QByteArray data;
        Code128Form plainForm;
        QByteArray completed;  // empty: no symbol
    };
    const Row rows[] = {
        {"GTIN after (01)", Code128Form::Gs1Gtin, "0950110153000", Code128Form::Gs1, "(01)09501101530003"},
        {"a wrong GTIN check digit is replaced", Code128Form::Gs1Gtin, "09501101530009(10)A1", Code128Form::Gs1,
         "(01)09501101530003(10)A1"},
        {"GTIN too short", Code128Form::Gs1Gtin, "095011015300", Code128Form::Gs1, ""},
        // The GS1 standard's SSCC example.
        {"SSCC after (00)", Code128Form::Gs1Sscc, "10614141123456789", Code128Form::Gs1, "(00)106141411234567897"},
        {"the data's own (01)", Code128Form::Gs1Leading, "(01)0950110153000(10)AB", Code128Form::Gs1,
         "(01)09501101530003(10)AB"},
        {"data without (01) or (00)", Code128Form::Gs1Leading, "(10)AB", Code128Form::Gs1, ""},
        // 19 digits weighted 3 and 1 from the left: check digit 0.
        {"M&S BEL", Code128Form::MsBel, "1234567890123456789", Code128Form::ForcedC, "12345678901234567890"},
        {"M&S BEL too short", Code128Form::MsBel, "123456789012345678", Code128Form::ForcedC, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<int> values = Code128Encoder::symbolValues(row.form, row.data);
        if (row.completed.isEmpty()) {
            EXPECT_TRUE(values.empty());
            EXPECT_TRUE(Code128Encoder::encode(row.form, row.data, {}).isEmpty());
        } else {
            EXPECT_EQ(values, Code128Encoder::symbolValues(row.plainForm, row.completed));
        }
    }
    // The store forms of shoes and top-bottom garments: code set C between 3-module margins.
    const QByteArray shoe = testing::lines(Code128Encoder::encode(Code128Form::MsShoe, "123456", {})).first();
    const QByteArray plain = testing::lines(Code128Encoder::encode(Code128Form::ForcedC, "123456", {})).first();
    EXPECT_EQ(shoe, plain.mid(4, plain.size() - 8));
    EXPECT_TRUE(shoe.startsWith(";;;\xc4") && shoe.endsWith("\xc4;;;"));
    EXPECT_TRUE(Code128Encoder::encode(Code128Form::MsTopBottom, "12345", {}).isEmpty());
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
        // The AI and its data make one leading run: the start is C.
        {"a run through the AI's parenthesis", "(21)1234AB", bytes({137, 134}) + "211234" + bytes({186}) + "AB"},
        {"an odd AI in C", "(422)826", bytes({137, 134}) + "422826"},
        // A byte from 128 up would read as a start, switch or separator.
        {"Latin-1 byte", "(10)\xe9", QByteArray()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Code128Encoder::ean128Encode(row.text), row.prepared);
    }
}

}  // namespace
}  // namespace ambrel::barcodes

/*
 * Checks SymbolLibrary through the bar font text it returns: which numbers give a symbol, what
 * text and bars the forms produce, which data is refused, how a size follows from a wanted length,
 * and how a result is converted to Windows-1252. Tables of codes, options and data are fed to
 * encode, and the result is split into lines, bars first and text or header last. A refusal shows
 * as an empty result. Several checks compare two encodings with each other, so they pin the
 * relation between forms, not the bars themselves.
 */
#include "plugin/BarFont.h"
#include "plugin/CharacterSets.h"
#include "plugin/EncoderTestSupport.h"
#include "plugin/SymbolLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace ambrel::barcodes {
namespace {

using testing::bytes;
using testing::lines;

// Switches the text off whatever the caller passes and keeps the first line, so that only bars are
// compared. options is a copy, so the caller's own stay as they are.
QByteArray barLine(int code, const QByteArray& data, SymbolOptions options = {}) {
    options.human = false;
    return lines(SymbolLibrary::encode(code, data, options)).first();
}

TEST(SymbolLibrary, DrawsEverySymbologyByItsNumberAndNothingForOtherNumbers) {
    // A datum each symbology carries.
    const std::map<int, QByteArray> samples = {
        {0, "501234567890"},   {1, "030640615"},
        {2, "0317847"},        {3, "9638507"},
        {4, "12345"},          {5, "Ambrel"},
        {6, "CODE39"},         {7, "(01)09501101530003"},
        {8, "1234567890123"},  {9, "9638507"},
        {10, "03600029145"},   {11, "123456"},
        {12, "1234"},          {13, "1234567890123456789"},
        {14, "1540014128876"}, {15, "123456"},
        {16, "1234567"},       {17, "1234"},
        {19, "123-45"},        {20, "12AB"},
        {21, "12345"},         {23, "123456789012345"},
        {24, "12345"},         {25, "501234567890"},
        {26, "501234567890"},  {27, "501234567890"},
        {28, "CODE93"},        {30, "SN34RD1A"},
        {31, "12345"},         {32, "A"},
        {34, "123456"},        {35, "1234567"},
        {36, "Telepen"},
    };
    // A set, so that a code listed more than once counts once.
    std::set<int> numbers;
    for (const SymbolForm& form : SymbolLibrary::forms()) numbers.insert(form.code);
    // Goes past both ends of the numbers in use and over the gaps between them, such as 18, 22 and
    // 29. The map is the reference for both checks: forms must list a code, and encode must return
    // something, exactly when the code has a sample.
    for (int code = -2; code <= 40; ++code) {
        SCOPED_TRACE(code);
        const auto sample = samples.find(code);
        EXPECT_EQ(numbers.count(code) == 1, sample != samples.end());
        const QByteArray data = sample == samples.end() ? QByteArray("1234") : sample->second;
        EXPECT_EQ(SymbolLibrary::encode(code, data, {}).isEmpty(), sample == samples.end());
    }
    EXPECT_TRUE(SymbolLibrary::encode(1000, "1234", {}).isEmpty());
    // A variant a symbology does not have draws its plain form.
    EXPECT_EQ(SymbolLibrary::encode(6, "CODE39", {.variation = 1}), SymbolLibrary::encode(6, "CODE39", {}));
    EXPECT_EQ(SymbolLibrary::encode(0, "501234567890", {.variation = 99}),
              SymbolLibrary::encode(0, "501234567890", {}));
    // Height and size are clamped as the methods clamp them; the data ends at a zero byte.
    EXPECT_EQ(SymbolLibrary::encode(5, "AB", {.height = 0, .size = 0}), SymbolLibrary::encode(5, "AB", {}));
    // The explicit length 5 keeps the zero byte and CD in the array; built from the literal alone
    // it would end at AB and the check would prove nothing.
    EXPECT_EQ(SymbolLibrary::encode(5, QByteArray("AB\0CD", 5), {}), SymbolLibrary::encode(5, "AB", {}));
}

// What each variant adds: its text row, or its header after the text row.
TEST(SymbolLibrary, WritesEachFormsText) {
    struct Row {
        const char* name;
        int code;
        int variation;
        QByteArray data;
        // Shows the check characters that are added or replaced. PZN 1234567: 1 x 1 + 2 x 2 and so
        // on up to 7 x 7 is 140, which leaves 8 modulo 11. Cut to ABCDEFGHIJKLM, the values 10 to
        // 22 add up to 208, which leaves 36 modulo 43, the hyphen. A given ITF-14 check digit 9
        // gives way to 3.
        QByteArray last;  // the last line of the result
    };
    const QByteArray indent = ";;;;;;";
    const QByteArray code39Indent = bytes({128, 128, 128, 128, 128, 128, 128, 128}) + indent;
    // The personal number weighs its seven digits 8 down to 2: 1234567 gives 112, which leaves 20
    // modulo 23, the letter T. A second letter A adds 9 x 1, so 121 leaves 6 and the given X
    // becomes F. MSI works out its two checks in turn: 4 for 1234567, then 1 for 12345674.
    const Row rows[] = {
        {"item code header", 0, 6, "12345", "Item Code: 12345"},
        {"ISBN header", 1, 1, "030640615", "ISBN 0-306-40615-2"},
        {"ISMN header", 1, 3, "023067118", "ISMN 979-0-2306-7118-7"},
        {"ISSN header", 2, 1, "0317847", "ISSN 0317-8471"},
        {"Plus header", 26, 0, "501234567890", "Plus 501234567890"},
        {"PIP header", 27, 0, "501234567890", "PIP 501234567890"},
        {"WH Smith 8: two zeros in front", 3, 1, "12345", ">;;;0012;;;;;3457;;;<"},
        {"UPC-E: number system, six digits, check digit", 11, 0, "04210000526", "0;;;;;425261;;;;;;4"},
        {"ITF-14", 14, 0, "15400141288769", indent + "1?5?4?0?0?1?4?1?2?8?8?7?6?3"},
        // "M" is the 13th letter: 13123 and its check digit 0.
        {"ITF with a leading letter", 4, 2, "M123", indent + "M?1?2?3?0"},
        {"Code 39 library number", 6, 2, "1234567890123", code39Indent + "1  2345  67890123  7"},
        {"code 32", 6, 3, "01234567", code39Indent + "A012345676"},
        {"PZN", 6, 4, "1234567", code39Indent + "PZN - 12345678"},
        {"HIBC", 6, 5, "A123BJC5D6E71", code39Indent + "*+A123BJC5D6E71G*"},
        {"Code 39 cut to 13, modulo 43", 6, 6, "ABCDEFGHIJKLMNOP", code39Indent + "ABCDEFGHIJKLM-"},
        {"personal number", 6, 8, "1234567", code39Indent + "1234567T"},
        {"personal number with a given letter replaced", 6, 8, "1234567XA", code39Indent + "1234567FA"},
        {"MSI with two checks", 35, 1, "1234567", indent + "123456741"},
        {"Belgium Pharmaceutical", 35, 2, "1234567", indent + "1234566"},
        {"Limerick check digit", 36, 2, "1234567", indent + "12345679"},
        {"Telepen with modulo 11", 36, 3, "080442957", indent + "080442957X"},
        {"binary code", 12, 0, "1234", indent + "1234"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lines(SymbolLibrary::encode(row.code, row.data, {.variation = row.variation})).last(), row.last);
    }
    // Headers and texts only when text is asked for.
    EXPECT_EQ(SymbolLibrary::encode(1, "030640615", {.human = false, .variation = 1}),
              SymbolLibrary::encode(1, "030640615", {.human = false}));
}

// In the Codabar check below, a 5-unit bar can also belong to a character, so the count in the
// plain form is subtracted; three are left, one for each character of A1B.
TEST(SymbolLibrary, DrawsEachFormsBars) {
    // Bearer marks: a 5-unit bar outside each quiet zone.
    const QByteArray bearer = barLine(4, "12345", {.variation = 1});
    EXPECT_EQ(bearer, "\x8c" + barLine(4, "12345") + "\x8c");
    // ITF-14 is ITF of the 13 digits and their check digit.
    EXPECT_EQ(barLine(14, "1540014128876"), barLine(4, "15400141288763", {.check = false}));
    // Codabar's variant puts a 5-unit bar and a 1-unit space after every gap.
    EXPECT_EQ(barLine(8, "A1B", {.check = false, .variation = 1}).count('\x8c') -
                  barLine(8, "A1B", {.check = false}).count('\x8c'),
              3);
    // Every Code 39 form draws its wide elements five units wide at the methods' ratio 2.
    for (int variation : {0, 2, 3, 4, 5, 6, 7, 8, 10}) {
        SCOPED_TRACE(variation);
        // Collects the signed widths that occur anywhere in the line, spaces negative, so exactly
        // one narrow and one wide width may appear for bars and the same for spaces.
        std::set<int> twoWidths;
        const QByteArray data = variation == 8 ? "1234567" : "1234567890123";
        for (char c : barLine(6, data, {.ratio = 2, .variation = variation})) twoWidths.insert(BarFont::width(c));
        EXPECT_EQ(twoWidths, (std::set<int>{-5, -2, 2, 5}));
    }
    // Code 39 in 1- and 2-module elements, framed by "*"; or framed by "$".
    std::set<int> widths;
    for (char c : barLine(6, "AB", {.check = false, .variation = 9})) widths.insert(BarFont::width(c));
    EXPECT_EQ(widths, (std::set<int>{-2, -1, 1, 2}));
    // The frames are cut away to compare what is inside. Here that is 18 characters at each end: 8
    // of quiet zone, 9 elements of the star and the gap beside it. The other line loses only its
    // quiet zones, 8 at each end, because there the dollar signs are the frame. Both then hold
    // $AB$.
    const QByteArray starFramed = barLine(6, "$AB$", {.check = false});
    const QByteArray dollarFramed = barLine(6, "AB", {.check = false, .variation = 10});
    EXPECT_EQ(starFramed.mid(18, starFramed.size() - 36), dollarFramed.mid(8, dollarFramed.size() - 16));
    // The binary code of 5 (101): a 3-module bar, a 1-module bar, a 3-module bar, 2-module spaces.
    EXPECT_EQ(barLine(12, "5"),
              QByteArray("\x80\x80\x80\x80\x80\x80\x80\x80\xca:\xbe:\xca:\x80\x80\x80\x80\x80\x80\x80\x80"));
    // Two pharmacodes a light margin apart.
    EXPECT_EQ(barLine(17, "3 4"), QByteArray(barLine(17, "3")).append(barLine(17, "4").mid(8)));
}

// Data a form cannot carry makes no symbol, never one of other data.
TEST(SymbolLibrary, RefusesDataAFormCannotCarry) {
    struct Row {
        const char* name;
        int code;
        SymbolOptions options;
        QByteArray data;
    };
    // Several rows sit just outside a limit: 18446744073709551616 is 2 to the power 64, one more
    // than 64 bits hold, and 2 and 131071 are the neighbours of the smallest and largest
    // pharmacode. PZN 0000003 gives 3 x 7 = 21, which leaves 10 modulo 11, more than one digit can
    // carry. 11200000345 has its zeros in the right places and is refused for its number system
    // alone.
    const Row rows[] = {
        {"UPC-E of ten digits", 11, {}, "1234567890"},
        {"UPC-E of number system 1", 11, {}, "11200000345"},
        {"UPC-E of a number without enough zeros", 11, {}, "01234567890"},
        {"UPC-E with a letter", 11, {}, "12345A"},
        {"add-on of three digits", 0, {.addOn = "123"}, "501234567890"},
        {"add-on with a letter", 0, {.addOn = "1A"}, "501234567890"},
        {"add-on after EAN-8", 3, {.addOn = "12"}, "9638507"},
        {"ITF-14 of twelve digits", 14, {}, "154001412887"},
        {"ITF-14 with a letter", 14, {}, "15400141288A6"},
        {"ITF with another leading letter", 4, {.variation = 2}, "Q123"},
        {"Code 39 with its check and a small letter", 6, {}, "Code"},
        {"code 32 of seven digits", 6, {.variation = 3}, "1234567"},
        {"PZN with remainder 10", 6, {.variation = 4}, "0000003"},
        {"HIBC with small letters", 6, {.variation = 5}, "abc"},
        {"library number with a letter", 6, {.variation = 2}, "12345678901AB"},
        {"personal number of six digits", 6, {.variation = 8}, "123456"},
        {"personal number with a digit for its second letter", 6, {.variation = 8}, "1234567T1"},
        {"library Codabar of twelve characters", 8, {}, "123456789012"},
        {"binary code of 0", 12, {}, "0"},
        {"binary code above 64 bits", 12, {}, "18446744073709551616"},
        {"binary code with a letter", 12, {}, "12a"},
        {"pharmacode below 3", 17, {}, "2"},
        {"pharmacode above 131070", 17, {}, "131071"},
        {"pharmacode with a letter", 17, {}, "12 x"},
        {"Code 11 with a letter", 19, {}, "12A"},
        {"2 of 5 with a letter", 21, {}, "12A"},
        {"MSI with a letter", 35, {}, "12A"},
        {"Belgium Pharmaceutical of five digits", 35, {.variation = 2}, "12345"},
        {"Telepen with a Latin-1 letter", 36, {}, "caf\xe9"},
        {"Telepen numeric of an odd count", 36, {.variation = 1}, "123"},
        {"Telepen numeric with X first", 36, {.variation = 1}, "X1"},
        {"Limerick number of six digits", 36, {.variation = 2}, "123456"},
        {"FIM E", 32, {}, "E"},
        {"FIM of two letters", 32, {}, "AB"},
        {"M&S shoe of an odd count", 15, {}, "12345"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(SymbolLibrary::encode(row.code, row.data, row.options).isEmpty());
    }
}

// The size is a percentage of the nominal width: 47.025 mm over the 31.35 mm of 95 modules gives
// 150. Results are held between 10 and 400, while 0 means there is no size at all, because the
// data makes no symbol, the symbology does not exist or the length is 0.
TEST(SymbolLibrary, DerivesTheSizeFromAWantedLength) {
    struct Row {
        const char* name;
        int code;
        QByteArray data;
        double millimetres;
        // Says whether millimetres covers the light margins, which are 18 modules for EAN-13: 113
        // modules with them, 95 without.
        bool withMargins;
        int size;
    };
    const Row rows[] = {
        // 113 modules of 0.33 mm with the light margins, 95 without.
        {"EAN-13 at its nominal width", 0, "501234567890", 37.29, true, 100},
        {"EAN-13 without margins", 0, "501234567890", 31.35, false, 100},
        {"EAN-13 twice as wide", 0, "501234567890", 74.58, true, 200},
        {"EAN-13 at 150 per cent", 0, "501234567890", 47.025, false, 150},
        {"too small: the least size", 0, "501234567890", 1, true, 10},
        {"too large: the largest size", 0, "501234567890", 1000, true, 400},
        // 7 + 5 x 11 + 13 + 7 = 82 modules.
        {"Code 128", 5, "123456", 27.06, true, 100},
        // 32 bars, 22 to the inch.
        {"Postnet", 31, "12345", 32 * 25.4 / 22, true, 100},
        {"no symbol", 0, "1234", 37.29, true, 0},
        {"no symbology", 18, "1234", 37.29, true, 0},
        {"no length", 0, "501234567890", 0, true, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SymbolLibrary::sizeFor(row.code, row.data, {}, row.millimetres, row.withMargins), row.size);
    }
    EXPECT_DOUBLE_EQ(SymbolLibrary::nominalWidth(0, "501234567890", {}, true), 113 * 0.33);
}

TEST(SymbolLibrary, WritesResultsInWindows1252WhenAsked) {
    struct Row {
        // One character under its number in each set. The conversion changes the byte and keeps
        // the character, as with the one-module bar, 0xbe here and 0xe6 there. Characters that
        // Windows-1252 lacks all become a question mark, so the conversion cannot be undone for
        // them.
        int macRoman;
        int windows;
    };
    const Row rows[] = {
        {0x41, 0x41},  // ASCII stays
        {0x80, 0xc4},  // A diaeresis
        {0x8e, 0xe9},  // e acute
        {0xa5, 0x95},  // bullet
        {0xd0, 0x96},  // en dash
        {0xdb, 0x80},  // euro sign
        {0xbe, 0xe6},  // ae, a one-module bar of the bar font
        {0xb8, '?'},   // pi: not in Windows-1252
        {0xf0, '?'},   // the Apple logo
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.macRoman);
        EXPECT_EQ(CharacterSets::macRomanToWindows1252(bytes({row.macRoman})), bytes({row.windows}));
    }
    // The option must do no more than convert the finished result, so both ways of getting there
    // have to agree byte for byte.
    const QByteArray macRoman = SymbolLibrary::encode(0, "501234567890", {});
    EXPECT_EQ(SymbolLibrary::encode(0, "501234567890", {.windows1252 = true}),
              CharacterSets::macRomanToWindows1252(macRoman));
}

}  // namespace
}  // namespace ambrel::barcodes

#include "plugin/BarFont.h"
#include "plugin/BarcodeMethods.h"
#include "plugin/CheckRules.h"
#include "plugin/Code93Encoder.h"
#include "plugin/EncoderTestSupport.h"
#include "plugin/ItfEncoder.h"
#include "plugin/PlesseyEncoder.h"
#include "plugin/PostalEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace ambrel::barcodes {
namespace {

using testing::barLine;
using testing::bytes;
using testing::lines;

std::set<int> widthsOf(const QByteArray& line) {
    std::set<int> widths;
    for (char c : line) widths.insert(BarFont::width(c));
    return widths;
}

TEST(ItfEncoder, MakesAnEvenNumberOfDigits) {
    EXPECT_EQ(ItfEncoder::prepare("12345", true), "123457");
    EXPECT_EQ(ItfEncoder::prepare("123456", true), "01234565");
    EXPECT_EQ(ItfEncoder::prepare("12345", false), "012345");
    EXPECT_EQ(ItfEncoder::prepare("", false), "");
    // Quiet zones of 13 units, start and stop only.
    const QByteArray empty = barLine(Symbology::ItfNoCheck, "");
    EXPECT_EQ(empty.size(), 13 + 4 + 3 + 13);
    EXPECT_EQ(BarFont::createWidthString(empty).mid(13, 7), bytes({2, 254, 2, 254, 5, 254, 2}));
}

// Wide elements are 2.5 times the narrow ones; Code 39's too (the font's one-unit characters
// would make them narrower than the narrow ones).
TEST(TwoWidthEncoders, DrawWideElementsFiveUnitsWide) {
    struct Row {
        Symbology symbology;
        const char* data;
    };
    const Row rows[] = {{Symbology::Code39, "CODE-39"},
                        {Symbology::Itf, "123456"},
                        {Symbology::Codabar, "A123B"},
                        {Symbology::LibraryCodabar, "1234567890123"},
                        {Symbology::Plessey, "12AB"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        std::set<int> widths = widthsOf(barLine(row.symbology, row.data));
        widths.erase(-1);  // ITF's quiet zone
        EXPECT_EQ(widths, (std::set<int>{-5, -2, 2, 5}));
    }
}

TEST(Code39Encoder, LeavesCharactersOutsideItsSetOutOfTheBars) {
    // Start and stop only: quiet zones and two characters of ten elements.
    EXPECT_EQ(barLine(Symbology::Code39, "abc").size(), 8 + 10 + 10 + 8);
    const QByteArray result = BarcodeMethods::barcode(Symbology::Code39, "AB", 100, 26, 0, 0);
    EXPECT_TRUE(result.endsWith("\r" + bytes({128, 128, 128, 128, 128, 128, 128, 128})));
}

TEST(Code93Encoder, AppendsTwoCheckCharacters) {
    // "/" is value 40: C = (40 + 2 * 10) mod 47 = 13 "D"; K = (13 + 2 * 40 + 3 * 10) mod 47 = 29 "T".
    EXPECT_EQ(Code93Encoder::withChecks("A/"), "A/DT");
    // Nine modules per character, the start and stop, the termination bar, two quiet zones.
    int modules = 0;
    for (char c : barLine(Symbology::Code93, "A/")) modules += std::abs(BarFont::width(c));
    EXPECT_EQ(modules, 16 + 9 * 6 + 1 + 16);
}

TEST(CodabarEncoder, WritesSevenElementsAndAGapPerCharacter) {
    EXPECT_EQ(barLine(Symbology::Codabar, "A1234B").size(), 6 * 8);
    EXPECT_EQ(barLine(Symbology::Codabar, "A1?B").size(), 4 * 8 - 7);  // "?" writes the gap only
    // The library form: "A", 13 digits, the check digit and "B".
    EXPECT_EQ(barLine(Symbology::LibraryCodabar, "1234567890123"), barLine(Symbology::Codabar, "A12345678901237B"));
    EXPECT_EQ(barLine(Symbology::LibraryCodabar, "2 3456 789012"), barLine(Symbology::Codabar, "A234567890129B"));
    EXPECT_EQ(CheckRules::library("1234567890123"), '7');
}

TEST(PlesseyEncoder, ChecksHexadecimalCharactersOnly) {
    EXPECT_EQ(PlesseyEncoder::crc("0"), "00");
    // Characters outside 0-9 and A-F are skipped by the bars and by the check alike.
    EXPECT_EQ(PlesseyEncoder::crc("1x2a3"), PlesseyEncoder::crc("123"));
    EXPECT_EQ(barLine(Symbology::Plessey, "1x2a3"), barLine(Symbology::Plessey, "123"));
}

TEST(PostalEncoder, AddsTheirChecks) {
    // Row 2, column 5 of the 6-by-6 table is "A".
    EXPECT_EQ(PostalEncoder::royalMailCheck("A"), 'A');
    EXPECT_EQ(PostalEncoder::postnetCheck("12345"), '5');
    const QByteArray postnet = BarcodeMethods::barcode(Symbology::Postnet, "12345", 100, 26, 0, 1);
    EXPECT_EQ(postnet.size(), 32 + 1);
    EXPECT_EQ(postnet.count('|') + postnet.count('~'), 32);
    EXPECT_TRUE(postnet.endsWith('\r'));
    // KIX writes small letters as capitals; three rows, then the text.
    EXPECT_EQ(BarcodeMethods::barcode(Symbology::Kix, "ab12", 100, 26, 0, 1),
              BarcodeMethods::barcode(Symbology::Kix, "AB12", 100, 26, 0, 1));
    EXPECT_EQ(lines(BarcodeMethods::barcode(Symbology::RoyalMail, "AB12", 100, 26, 0, 0)).size(), 4);
}

}  // namespace
}  // namespace ambrel::barcodes

/*
 * Checks the EAN family at two levels: a single line of bar-font characters, and the complete text
 * of a barcode with its stacked copies of that line. One EAN-13 line is compared character by
 * character; the other forms are then compared with the EAN-13 line of the number they stand for,
 * so they rest on that first check. The remaining tests cover the check digit, the longer guard
 * bars under text, and the refusal of data that is not all digits.
 */
#include "plugin/BarFont.h"
#include "plugin/BarcodeMethods.h"
#include "plugin/CheckRules.h"
#include "plugin/EncoderTestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace ambrel::barcodes {
namespace {

using testing::barLine;
using testing::bytes;
using testing::lines;

TEST(EanEncoder, WritesTheEan13BarLineDigitByDigit) {
    // ISO/IEC 15420: first digit 5 selects the sets ABBAAB for digits 2 to 7.
    const QByteArray expected =
        bytes({'?', '=', ';', ';', ';', ';', 190, ';', 190, '=', 196, ';', 190, '.', 227, '*', 227,
               '*', 227, '.', 227, ';', 208, ';', 190, ';', 190, '=', 196, ';', 202, ':', 190, ';',
               190, ';', 190, ';', 190, ';', 190, '?', 214, ',', 214, '+', 214, '+', 214, ',', 202,
               ';', 190, ':', 202, ':', 190, ';', 202, ':', 190, ';', 190, ';', 190, '?', '='});
    EXPECT_EQ(barLine(Symbology::Ean13, "501234567890"), expected);
    // Widths are signed bytes, positive for bars and negative for light, so 255 is -1. The line
    // opens with 252, 253 and four times 255, a light margin of 4 + 3 + 4 = 11 modules, and ends
    // with 252, 253, a margin of 7.
    EXPECT_EQ(
        BarFont::createWidthString(expected),
        bytes({252, 253, 255, 255, 255, 255, 1, 255, 1, 253, 2, 255, 1, 255, 2, 254, 2, 254, 2,  255, 2, 255, 4, 255,
               1,   255, 1,   253, 2,   255, 3, 254, 1, 255, 1, 255, 1, 255, 1, 255, 1, 252, 1,  253, 1, 254, 1, 254,
               1,   253, 3,   255, 1,   254, 3, 254, 1, 255, 3, 254, 1, 255, 1, 255, 1, 252, 253}));
}

TEST(EanEncoder, ComputesTheCheckDigitAndReplacesAGivenOne) {
    // The weights 3 and 1 alternate from the right, so the length decides the first digit's
    // weight: 1 for these twelve digits, 3 for the seven of 9638507. Those seven sum to 86, and 4
    // completes 90.
    EXPECT_EQ(CheckRules::ean("501234567890"), '0');
    EXPECT_EQ(CheckRules::ean("9638507"), '4');
    EXPECT_EQ(CheckRules::ean("03600029145"), '2');
    // A thirteenth digit that is wrong is replaced by the right one.
    EXPECT_EQ(barLine(Symbology::Ean13, "5012345678909"), barLine(Symbology::Ean13, "501234567890"));
}

TEST(EanEncoder, WritesTheOtherFormsAsEan13) {
    struct Row {
        const char* name;
        Symbology symbology;
        QByteArray data;
        QByteArray ean13;
    };
    // Surplus characters are dropped: the ISBN row uses nine of its twelve digits, and the ISSN
    // row leaves out its own check digit 1 before 00 is added.
    const Row rows[] = {
        {"UPC-A is EAN-13 with a leading 0", Symbology::UpcA, "03600029145", "003600029145"},
        {"ISBN: 978 and nine characters", Symbology::Isbn, "030640615299", "978030640615"},
        {"ISMN: 979", Symbology::Ismn, "023456789", "979023456789"},
        {"ISSN: 977, seven characters and 00", Symbology::Issn, "03178471", "977031784700"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(barLine(row.symbology, row.data), barLine(Symbology::Ean13, row.ean13));
    }
    // 95 modules between the light margins.
    int modules = 0;
    // Light widths are negative, so without abs() they would cancel against the bars.
    for (char c : barLine(Symbology::UpcA, "03600029145")) modules += std::abs(BarFont::width(c));
    EXPECT_EQ(modules, 11 + 95 + 7);
}

TEST(EanEncoder, LengthensTheGuardBarsOfTheLastCopyForText) {
    const auto longGuards = [](const QByteArray& line) { return line.count(BarFont::kLongGuard); };
    // The last argument turns the text on. The text follows the last CR, so the last copy of the
    // bars is the entry before the final one. Three guards of two bars give the 6.
    const QList<QByteArray> ean13 = lines(BarcodeMethods::barcode(Symbology::Ean13, "501234567890", 100, 26, 0, 1));
    EXPECT_EQ(longGuards(ean13[ean13.size() - 2]), 6);
    EXPECT_EQ(longGuards(ean13[0]), 0);
    const QList<QByteArray> upc = lines(BarcodeMethods::barcode(Symbology::UpcA, "03600029145", 100, 26, 0, 1));
    EXPECT_EQ(longGuards(upc[upc.size() - 2]), 2);  // the centre guard only
    const QList<QByteArray> ean8 = lines(BarcodeMethods::barcode(Symbology::Ean8, "9638507", 100, 26, 0, 1));
    EXPECT_EQ(longGuards(ean8[ean8.size() - 2]), 6);
    // Without text no guard is lengthened and nothing follows the last CR.
    const QList<QByteArray> plain = lines(BarcodeMethods::barcode(Symbology::Ean13, "501234567890", 100, 26, 0, 0));
    EXPECT_EQ(longGuards(plain[plain.size() - 2]), 0);
    EXPECT_TRUE(plain.last().isEmpty());
}

// A symbol one digit short, with a check digit computed from a letter, would carry another number.
TEST(EanEncoder, RefusesDataThatIsNotAllDigits) {
    struct Row {
        Symbology symbology;
        const char* data;
    };
    // The wrong character stands at the start, middle or end of the digits used. '/' comes just
    // before '0' in ASCII, so it tests the lower edge of the digit range.
    const Row rows[] = {
        {Symbology::Ean13, "12345678901A"}, {Symbology::Ean13, "50123456789X"}, {Symbology::UpcA, "0360002914 "},
        {Symbology::Ean8, "963-507"},       {Symbology::Isbn, "0-306-406"},     {Symbology::Issn, "0317/84"},
        {Symbology::Ismn, "M23456789"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        EXPECT_TRUE(BarcodeMethods::barcode(row.symbology, row.data, 100, 26, 0, 1).isEmpty());
    }
    // Only the digits a form takes are looked at: an ISBN-10's check character "X" is not.
    EXPECT_EQ(barLine(Symbology::Isbn, "080442957X"), barLine(Symbology::Ean13, "978080442957"));
}

}  // namespace
}  // namespace ambrel::barcodes

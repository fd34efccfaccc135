/*
 * Checks the strings that the barcode methods return for a symbology, its data, a size and a
 * height. A result is a bar line ended by CR, copies of that line to reach the height, and after
 * the last CR the text row, which is empty when no text is asked for. The tests split results at
 * CR and look at the number of lines, the text row, or whether there is a result at all.
 */
#include "plugin/BarFont.h"
#include "plugin/BarcodeMethods.h"
#include "plugin/EncoderTestSupport.h"
#include "plugin/SymbolFrame.h"
#include "plugin/SymbolOptions.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace ambrel::barcodes {
namespace {

using testing::lines;

TEST(BarcodeMethods, ClampHeightAndSizeIntoTheirRanges) {
    struct Row {
        int given;
        int height;
        int size;
    };
    // Zero asks for the default, 26 for the height and 100 for the size, while a negative value
    // goes to the minimum. The size has a gap at its low end: 11 becomes 10, but 12 stays 12.
    const Row rows[] = {
        {0, 26, 100}, {1, 2, 10},      {-5, 2, 10},     {11, 11, 10},
        {12, 12, 12}, {200, 200, 200}, {500, 200, 400}, {1000, 200, 400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        EXPECT_EQ(SymbolOptions::clampHeight(row.given), row.height);
        EXPECT_EQ(SymbolOptions::clampSize(row.given), row.size);
    }
}

TEST(BarcodeMethods, RepeatTheBarLineToTheHeightAsked) {
    struct Row {
        const char* name;
        Symbology symbology;
        const char* data;
        int size;
        int height;
        int copies;
    };
    // Size and height are clamped before the copies are counted, so "tall and small" runs at size
    // 10 and height 200, not 11 and 500, and "Code 93 large" at size 400. The symbologies differ
    // at the same size and height, as the defaults show with 7, 2 and 6 copies.
    const Row rows[] = {
        // Defaults: height 26 at size 100.
        {"EAN-13", Symbology::Ean13, "501234567890", 0, 0, 7},
        {"ITF", Symbology::Itf, "12345", 0, 0, 2},
        {"Code 39", Symbology::Code39, "AB", 0, 0, 2},
        {"Code 128", Symbology::Code128, "AB", 0, 0, 2},
        {"Codabar", Symbology::Codabar, "A1B", 0, 0, 2},
        {"Code 93", Symbology::Code93, "AB", 0, 0, 6},
        {"Plessey", Symbology::Plessey, "1A", 0, 0, 6},
        // The EAN family always has one copy; the others none when two line steps reach the height.
        {"EAN-8 low", Symbology::Ean8, "9638507", 100, 1, 1},
        {"Code 128 low", Symbology::Code128, "AB", 100, 1, 0},
        {"EAN-13 tall and small", Symbology::Ean13, "501234567890", 11, 500, 567},
        {"Code 93 large", Symbology::Code93, "AB", 1000, 26, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray result = BarcodeMethods::barcode(row.symbology, row.data, row.size, row.height, 0, 0);
        const QList<QByteArray> rowsOf = lines(result);
        // The bar line, its copies, and what follows the last CR.
        ASSERT_EQ(rowsOf.size(), row.copies + 2);
        for (int i = 1; i <= row.copies; ++i) EXPECT_EQ(rowsOf[i], rowsOf[0]);
    }
}

TEST(BarcodeMethods, IgnoreTheBarWidthReductionAndAddTextOnlyForOne) {
    for (const BarcodeMethod& method : BarcodeMethods::all()) {
        SCOPED_TRACE(std::string(method.name));
        // Thirteen digits, enough for LibraryCodabar, which needs the most. Shorter data would
        // give empty results there, and two empty results would compare equal and prove nothing.
        const QByteArray data = "0123456789012";
        // The fifth argument is the bar width reduction: 0 and 40 must give the same bytes. The
        // sixth asks for text, and 2 must act like 0.
        EXPECT_EQ(BarcodeMethods::barcode(method.symbology, data, 100, 26, 0, 1),
                  BarcodeMethods::barcode(method.symbology, data, 100, 26, 40, 1));
        EXPECT_EQ(BarcodeMethods::barcode(method.symbology, data, 100, 26, 0, 2),
                  BarcodeMethods::barcode(method.symbology, data, 100, 26, 0, 0));
    }
}

TEST(BarcodeMethods, WriteEachSymbologysTextRow) {
    struct Row {
        Symbology symbology;
        QByteArray data;
        QByteArray text;  // what follows the last CR
    };
    // Check digits that are added show in the text. For EAN-13 the digits 501234567890, weighted 1
    // and 3 in turn, sum to 90, so the last digit is 0. ISBN puts 978 before the first nine digits
    // and replaces the old check digit 2 with 7. Brackets in Code 128 data become > and <, and the
    // escapes \t and \d065 leave nothing in the row. LibraryCodabar keeps 13 characters, spaces
    // counted, so the second one loses its final 345 before the check digit 9 is added.
    const Row rows[] = {
        {Symbology::Ean13, "501234567890", "5;;;;;;;012345;;;;;678900;;;<"},
        {Symbology::Isbn, "0306406152", "9;;;;;;;780306;;;;;406157;;;<"},
        {Symbology::Issn, "0317847", "9;;;;;;;770317;;;;;847001;;;<"},
        {Symbology::Ismn, "023456789", "9;;;;;;;790234;;;;;567899;;;<"},
        {Symbology::UpcA, "03600029145", "0;;;;;;;;?:;36000;;;;29145?:;;;;2"},
        {Symbology::Ean8, "9638507", ">;;;9638;;;;;5074;;;<"},
        {Symbology::Itf, "12345", ";;;;;;1?2?3?4?5?7"},
        {Symbology::Itf, "123456", ";;;;;;1?2?3?4?5?6?5"},
        {Symbology::ItfNoCheck, "12345", ";;;;;;1?2?3?4?5"},
        // Code 39 and 93 begin the text section with eight 128s; characters without bars stay.
        {Symbology::Code39, "ABc", testing::bytes({128, 128, 128, 128, 128, 128, 128, 128}) + ";;;;;;ABc"},
        {Symbology::Code93, "AB/c", testing::bytes({128, 128, 128, 128, 128, 128, 128, 128}) + ";;;;;;AB/c"},
        {Symbology::Code128, "A(1)\\tB\\d065", ";;;;;;A>1<B"},
        {Symbology::Ean128, "(01)09501101530003(10)AB12", ";;;;;;>01<09501101530003>10<AB12"},
        {Symbology::Codabar, "A1234B", ";;;;;;A1234B"},
        {Symbology::LibraryCodabar, "1234567890123", ";;;;;;1  2345  67890123  7"},
        {Symbology::LibraryCodabar, "2 3456 789012345", ";;;;;;2 3456 7890129"},
        {Symbology::Plessey, "1A", ";;;;;;1A"},
        {Symbology::RoyalMail, "sn34rd1a", ";;;;;;SN34RD1A"},
        {Symbology::Kix, "2500gg30250", ";;;;;;2500GG30250"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data.toStdString());
        EXPECT_EQ(lines(BarcodeMethods::barcode(row.symbology, row.data, 100, 26, 0, 1)).last(), row.text);
    }
    // Postnet has no text row.
    EXPECT_EQ(lines(BarcodeMethods::barcode(Symbology::Postnet, "12345", 100, 26, 0, 1)).last(), QByteArray());
}

// A fixed-length symbology given too little data makes no symbol rather than reading past it.
TEST(BarcodeMethods, RefuseDataShorterThanAFixedLength) {
    struct Row {
        Symbology symbology;
        const char* tooShort;
        const char* enough;
    };
    // Each pair differs by one character, so it marks the exact limit. Check digits are not part
    // of the length: EAN-13 needs 12 digits, not 13.
    const Row rows[] = {
        {Symbology::Ean13, "12345678901", "123456789012"},
        {Symbology::UpcA, "1234567890", "12345678901"},
        {Symbology::Ean8, "123456", "1234567"},
        {Symbology::Isbn, "12345678", "123456789"},
        {Symbology::Ismn, "12345678", "123456789"},
        {Symbology::Issn, "123456", "1234567"},
        {Symbology::LibraryCodabar, "123456789012", "1234567890123"},
    };
    // In the check after this loop the literal is split behind \0, because C++ would read \07 as a
    // single octal escape. Its 13 bytes count as only 5, too few for EAN-13.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tooShort);
        EXPECT_TRUE(BarcodeMethods::barcode(row.symbology, row.tooShort, 100, 26, 0, 1).isEmpty());
        EXPECT_TRUE(BarcodeMethods::barcode(row.symbology, "", 100, 26, 0, 1).isEmpty());
        EXPECT_FALSE(BarcodeMethods::barcode(row.symbology, row.enough, 100, 26, 0, 1).isEmpty());
    }
    // Data with a zero byte ends there.
    EXPECT_TRUE(BarcodeMethods::barcode(Symbology::Ean13,
                                        QByteArray("12345\0"
                                                   "7890123",
                                                   13),
                                        100, 26, 0, 1)
                    .isEmpty());
}

// Data, rows and results of any length: nothing is cut at a fixed buffer size.
TEST(BarcodeMethods, EncodeDataOfAnyLength) {
    // 5000 characters at size 10 and height 200, the values that 11 and 500 are clamped to, give
    // 284 lines and a result of more than 4,000,000 bytes.
    const QByteArray data = QByteArray("AbCdEfGhIj").repeated(500);
    const QByteArray result = BarcodeMethods::barcode(Symbology::Code128, data, 11, 500, 0, 1);
    const QList<QByteArray> rows = lines(result);
    ASSERT_GT(result.size(), 40000 * 100);
    EXPECT_EQ(rows.size(), 282 + 2);
    // The text row must hold the data whole, to its last character.
    EXPECT_EQ(rows.last(), ";;;;;;" + data);
    // 5000 symbol characters of 11 modules, the start, the check, the stop and the quiet zones.
    EXPECT_EQ(BarFont::createWidthString(rows.first()).size(), rows.first().size());
    int modules = 0;
    // Spaces have negative widths, so the absolute values are summed to get the full length of the
    // line.
    for (char c : rows.first()) modules += std::abs(BarFont::width(c));
    // The 5002 are the data's 5000 characters plus start and check, at 11 modules each. The stop
    // takes 13 and each quiet zone 7, which makes 55049 in all.
    EXPECT_EQ(modules, 7 + 11 * 5002 + 13 + 7);
}

TEST(BarcodeMethods, DependOnlyOnTheirOwnArguments) {
    const QByteArray fresh = BarcodeMethods::barcode(Symbology::Code39, "AB-12", 100, 26, 0, 1);
    // Every argument differs from the first call, so anything kept from this call would change the
    // repeated result below.
    BarcodeMethods::barcode(Symbology::Ismn, "023456789", 50, 100, 3, 1);
    EXPECT_EQ(BarcodeMethods::barcode(Symbology::Code39, "AB-12", 100, 26, 0, 1), fresh);
}

}  // namespace
}  // namespace ambrel::barcodes

// Units, speeds, rotations, fonts and bar widths of the printer languages.

#include "thermal/Conversions.h"
#include "thermal/PrinterLanguage.h"

#include <gtest/gtest.h>

namespace ambrel::thermal {
namespace {

// Runs the conversion functions over tables of inputs and compares each result with the exact
// number or text expected. Measures go through dotsPerInch first, since convertFromMeas takes a
// resolution as a number. Speeds and rotations depend on the make, which this helper turns into
// the language pointer that convertspeed and convertrot take. Lengths, fonts and bar widths need
// no language and are checked at their limits, where a wrong comparison would pick the
// neighbouring code.
const PrinterLanguage* language(const char* make) { return languageOf(QString::fromLatin1(make)); }

TEST(Conversions, Units) {
    struct Case {
        const char* name;
        double value;
        // Selects both the source and the target measure. Whole-dot results round up: 1.5 inches
        // at 203 is 304.5 and gives 305, and 10 points at 300 is 41.67 and gives 42. Unit 7 keeps
        // two decimals, and 100 dots at 300, 8.4667 mm, is expected as 8.46, not 8.47.
        int unit;
        QString resolution;
        double expected;
    } cases[] = {
        {"mm to dots at 203", 10, 2, u"203"_qs, 80},  // ceiling of 79.92
        {"mm to dots at 300", 10, 2, u"300"_qs, 119},
        {"no resolution: 300", 10, 2, QString(), 119},
        {"resolution 0: 300", 10, 2, u"0"_qs, 119},
        {"inches to dots", 1.5, 0, u"203"_qs, 305},
        {"cm to dots", 1, 1, u"300"_qs, 119},
        {"points to dots", 10, 3, u"300"_qs, 42},
        {"mm to hundredths, whatever the resolution", 10, 4, u"203"_qs, 40},
        {"a font's height to its advance", 27, 5, u"203"_qs, 21},  // 27 + 14 = 41 dots: 20.197
        {"dots to hundredths", 150, 6, u"300"_qs, 50},
        {"dots to mm", 100, 7, u"300"_qs, 8.46},
        {"no such unit", 10, 8, u"300"_qs, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The comparison allows only a few units in the last binary place, so a result left
        // unrounded, such as 79.92 for 80, fails.
        EXPECT_DOUBLE_EQ(convertFromMeas(row.value, row.unit, dotsPerInch(row.resolution)), row.expected);
    }
}

TEST(Conversions, SpeedsAndRotations) {
    struct Case {
        const char* make;
        const char* speed25;
        const char* speed9;
        // 45 degrees is no quarter turn. Where the language has plain rotation codes it gets the
        // upright one, as Zebra's "N" shows, which is also its code for 0.
        const char* rotation45;
        const char* rotation90;
        const char* rotation270;
    } cases[] = {
        {"Orvandel", "2", "3", "0", "3", "1"},      {"DataMax", "D", "", "1", "4", "2"},
        {"Intermec C4", "2", "", "0", "3", "1"},    {"Eltron", "2", "", "0", "3", "1"},
        {"Intermec IPL", "", "", "", "f3;", "f1;"}, {"Zebra", "3", "", "N", "R", "B"},
        {"nothing known", "", "", "", "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.make);
        const PrinterLanguage* known = language(row.make);
        // An unsupported speed, like a make without a language, gives empty text and not a nearby
        // speed.
        EXPECT_EQ(convertspeed(known, u"2.5"), QString::fromLatin1(row.speed25));
        EXPECT_EQ(convertspeed(known, u"9"), QString::fromLatin1(row.speed9));
        EXPECT_EQ(convertrot(known, u"45"), QString::fromLatin1(row.rotation45));
        EXPECT_EQ(convertrot(known, u"90"), QString::fromLatin1(row.rotation90));
        EXPECT_EQ(convertrot(known, u"270"), QString::fromLatin1(row.rotation270));
    }
    // The EZ speeds: 1 and 1.5, 2 and 2.5, and everything else 3.
    const PrinterLanguage* ez = language("C.ITOH EZ Series");
    EXPECT_EQ(convertspeed(ez, u"1.5"), u"1"_qs);
    EXPECT_EQ(convertspeed(ez, u"8"), u"3"_qs);
    // DataMax has a code for 8 but none for 9 in the table above, so its range ends between them
    // or at 8.
    EXPECT_EQ(convertspeed(language("DataMax"), u"8"), u"O"_qs);
    EXPECT_EQ(convertrot(language("Zebra"), u"0"), u"N"_qs);
    // Makes compare as every text of the program: whatever the letter case.
    EXPECT_EQ(language("zebra"), language("Zebra"));
}

TEST(Conversions, LengthsFontsAndBarWidths) {
    EXPECT_EQ(convertlength(u"7"_qs, 4), u"0007"_qs);
    // The width is fixed: short text is filled with zeros on the left, and long text keeps its
    // last characters. A minus sign counts as a character, so "-5" becomes "00-5".
    EXPECT_EQ(convertlength(u"12345"_qs, 4), u"2345"_qs);
    EXPECT_EQ(convertlength(QString(), 2), u"00"_qs);
    EXPECT_EQ(convertlength(u"-5"_qs, 4), u"00-5"_qs);

    struct Font {
        const char* font;
        const char* resolution;
        // An advance of 0 means that the font or the resolution is not in the table; font 3 is
        // known at 203 but not at 400.
        double advance;
    } fonts[] = {{"3", "203", 21}, {"3", "289.56", 21}, {"3", "400", 0}, {"9", "203", 0}, {"0", "300", 5}};
    for (const Font& row : fonts) {
        SCOPED_TRACE(std::string(row.font) + " at " + row.resolution);
        EXPECT_DOUBLE_EQ(convertdmfont(QString::fromLatin1(row.font), QString::fromLatin1(row.resolution)),
                         row.advance);
    }
    // Upper limits are inclusive: 24 is still "G", while 24.01 already moves on to "H".
    const std::pair<double, const char*> letters[] = {{6, "A"}, {6.5, "B"}, {24, "G"}, {24.01, "H"}, {0, "A"}};
    for (const auto& [size, letter] : letters) EXPECT_EQ(convertchfont(size), QString::fromLatin1(letter)) << size;
    EXPECT_EQ(chlineheight(0), 9);
    EXPECT_EQ(chlineheight(14), 21);
    // Heights beyond the largest font stop at its line height.
    EXPECT_EQ(chlineheight(100), 45);
    const std::pair<const char*, const char*> widths[] = {{"5", "10"}, {"13", "11"}, {"20", "16"}, {"no", "10"}};
    for (const auto& [height, width] : widths) {
        // Text that is no number gets the same width as a small height, 10.
        EXPECT_EQ(convertzebfont(QString::fromLatin1(height)), QString::fromLatin1(width)) << height;
    }
    // The commas at both ends belong to the result, so the fields can be put straight into a
    // command.
    EXPECT_EQ(convertelfont(36), u",4,3,3,"_qs);
    EXPECT_EQ(convertelfont(36.5), u",4,4,4,"_qs);
    EXPECT_EQ(convertelfont(6), u",1,1,1,"_qs);
    // Sizes between two fonts take the larger, 16 giving "A18"; below the smallest they take
    // "A04", and above 72 there is no code.
    const std::pair<int, const char*> smooth[] = {{-3, "A04"}, {5, "A05"}, {16, "A18"}, {72, "A72"}, {73, ""}};
    for (const auto& [size, code] : smooth) EXPECT_EQ(datafontsmooth(size), QString::fromLatin1(code)) << size;
    // One character a width: 21 and wider take the widest, "K".
    const std::pair<int, const char*> bars[] = {{9, "9"}, {10, "A"}, {20, "K"}, {21, "K"}, {0, "0"}, {-1, "0"}};
    // Letters carry on after the digit 9, so 10 is "A" and 20 is ten letters later, "K". Negative
    // widths count as 0.
    for (const auto& [width, code] : bars) EXPECT_EQ(convertbarwidth(width), QString::fromLatin1(code)) << width;
}

}  // namespace
}  // namespace ambrel::thermal

/*
 * Turns sizes, resolutions, speeds, rotations and bar widths into the numbers and codes that label
 * commands carry. The functions keep no state: each works from its arguments and constant tables,
 * so they can be called in any order. Measures go through convertFromMeas, which the DPL line
 * advance also uses for its last step, while font choices by size go through byBound. The
 * functions that return text wrap the ones that return bytes or numbers, so a table is changed in
 * one place for both.
 */
#include "thermal/Conversions.h"

#include "platform/Numbers.h"
#include "thermal/Command.h"
#include "thermal/PrinterLanguage.h"

#include <algorithm>
#include <cmath>

namespace ambrel::thermal {

namespace {

// The position of a text here is also the index into the language's own speed codes, so both lists
// must keep the same order. Texts are compared exactly: "2.0" matches nothing and gets otherSpeed.
constexpr QStringView kSpeeds[] = {u"1", u"1.5", u"2", u"2.5", u"3", u"3.5", u"4", u"4.5",
                                   u"5", u"5.5", u"6", u"6.5", u"7", u"7.5", u"8"};

// The first of the bounds that the value does not exceed chooses; above the last, the last result.
template <class T, std::size_t N>
T byBound(double value, const double (&bounds)[N], const T (&results)[N + 1]) {
    // The bounds must ascend, since the first match ends the search. With the EZ letters, 8 gives
    // "B" and 8.1 gives "C". NaN fails every comparison and takes the last result.
    for (std::size_t i = 0; i < N; ++i) {
        if (value <= bounds[i]) return results[i];
    }
    return results[N];
}

}  // namespace

double dotsPerInch(QStringView resolution) {
    const double dots = platform::leadingNumber(resolution);
    return dots < 1 ? 300 : dots;
}

double convertFromMeas(double value, int unit, double dotsPerInch) {
    // The cases below that divide by the resolution rely on this floor; without it a zero would
    // reach them.
    const double r = dotsPerInch < 1 ? 300 : dotsPerInch;
    switch (unit) {
        case 0:
            return std::ceil(value * r);
        case 1:
            return std::ceil(value * r / 2.54);
        case 2:
            return std::ceil(value * r / 25.4);
        case 3:
            return std::ceil(value * r / 72);
        case 4:
            return std::ceil(value / 25.4 * 100);
        case 5: {
            // The advance is the height plus half of it, rounded up before the conversion and
            // again after it: 7 dots at 203 per inch give 7 + 4 = 11, then 5.42, so 6.
            const double half = std::ceil(value / 2);
            return std::ceil((value + half) / r * 100);
        }
        case 6:
            return std::ceil(value / r * 100);
        case 7:
            // Rounds down to two decimals, unlike the other units, which round up to whole
            // numbers: 100 dots at 203 per inch give 12.51.
            return std::floor(value * 25.4 / r * 100) / 100;
        default:
            return 0;
    }
}

QString convertspeed(const PrinterLanguage* language, QStringView speed) {
    if (language == nullptr) return {};
    for (std::size_t i = 0; i < std::size(kSpeeds); ++i) {
        if (speed == kSpeeds[i]) return QString::fromLatin1(language->speeds[i]);
    }
    return QString::fromLatin1(language->otherSpeed);
}

QString convertlength(const QString& text, int n) {
    // One of the two parts of the fit is zero, so a text is either padded or cut: at 4, "12" gives
    // "0012" and "123456" gives "3456". A negative n would put the start past the end of the text.
    const Fit fit = fitTo(text.size(), n);
    QString out(fit.zeros, u'0');
    return out.append(QStringView(text).sliced(fit.from));
}

QByteArrayView rotationCode(const PrinterLanguage& language, int degrees) {
    switch (degrees) {
        case 90:
            return language.rotations[1];
        case 180:
            return language.rotations[2];
        case 270:
            return language.rotations[3];
        default:
            return language.rotations[0];
    }
}

QString convertrot(const PrinterLanguage* language, QStringView rotation) {
    if (language == nullptr) return {};
    const int degrees = rotation == u"90" ? 90 : rotation == u"180" ? 180 : rotation == u"270" ? 270 : 0;
    return QString::fromLatin1(rotationCode(*language, degrees));
}

double convertdmfont(QStringView font, QStringView resolution) {
    // Character heights in dots at 203, 289.56 and 300 dots per inch.
    static constexpr int kHeights[9][3] = {{7, 10, 10},  {13, 18, 19}, {18, 26, 27}, {27, 39, 40}, {36, 52, 53},
                                           {52, 75, 77}, {64, 92, 95}, {32, 46, 47}, {28, 40, 41}};
    const double number = platform::leadingNumber(resolution);
    int whole = platform::wholeNumber(number);
    // A resolution below 1 counts as 203 here, not as 300 as elsewhere; the last line repeats the
    // fallback so that the height and the conversion agree.
    if (whole < 1) whole = 203;
    int column = -1;
    if (number == 289.56) {
        column = 1;
    } else if (whole == 203) {
        column = 0;
    } else if (whole == 300) {
        column = 2;
    }
    // These checks keep both table indexes in range. A resolution without a column gives 0, not
    // the nearest column's height.
    if (column < 0 || font.size() != 1 || font[0] < u'0' || font[0] > u'8') return 0;
    const int height = kHeights[font[0].unicode() - u'0'][column];
    return convertFromMeas(height, Unit::FontDotsToAdvance, number < 1 ? 203 : number);
}

char ezFontLetter(double size) {
    static constexpr double kBounds[] = {6, 8, 10, 12, 14, 18, 24};
    static constexpr char kLetters[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    return byBound(size, kBounds, kLetters);
}

QString convertchfont(double size) { return QString(QLatin1Char(ezFontLetter(size))); }

double chlineheight(double size) {
    static constexpr double kBounds[] = {6, 8, 10, 12, 14, 18, 24};
    static constexpr double kHeights[] = {9, 12, 15, 18, 21, 27, 36, 45};
    return byBound(size, kBounds, kHeights);
}

int zebraFontWidth(double height) { return std::max(10, platform::wholeNumber(std::ceil(0.8 * height))); }

QString convertzebfont(QStringView height) { return QString::number(zebraFontWidth(platform::leadingNumber(height))); }

QByteArrayView eplFontFields(double size) {
    // Above 12 the choice goes back to lower font numbers with larger multipliers: 11 gives font 4
    // at 1 by 1, 13 gives font 2 at 2 by 2.
    static constexpr double kBounds[] = {6, 7, 10, 12, 14, 18, 20, 24, 30, 36};
    static constexpr QByteArrayView kFields[] = {",1,1,1,", ",2,1,1,", ",3,1,1,", ",4,1,1,", ",2,2,2,", ",1,3,3,",
                                                 ",3,2,2,", ",4,2,2,", ",3,3,3,", ",4,3,3,", ",4,4,4,"};
    return byBound(size, kBounds, kFields);
}

QString convertelfont(double size) { return QString::fromLatin1(eplFontFields(size)); }

QByteArrayView smoothFontCode(int size) {
    static constexpr double kBounds[] = {4, 5, 6, 8, 10, 12, 14, 18, 24, 30, 36, 48, 72};
    static constexpr QByteArrayView kCodes[] = {"A04", "A05", "A06", "A08", "A10", "A12", "A14",
                                                "A18", "A24", "A30", "A36", "A48", "A72", ""};
    return byBound(double(size), kBounds, kCodes);
}

QString datafontsmooth(int size) { return QString::fromLatin1(smoothFontCode(size)); }

char barWidthCode(int width) {
    // The printer reads one character here; "21" would shift every field after it.
    const int clamped = std::clamp(width, 0, 20);
    return clamped >= 10 ? char('A' + (clamped - 10)) : char('0' + clamped);
}

QString convertbarwidth(int width) { return QString(QLatin1Char(barWidthCode(width))); }

}  // namespace ambrel::thermal

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Units and codes of the printer languages: millimetres, points and dots into the language's
// units, speeds, rotations, font choices and bar widths. The codes that go into every field come
// as bytes, as the commands take them; the texts are the same codes for a caller that wants text.
namespace ambrel::thermal {

struct PrinterLanguage;

// The units of convertFromMeas.
enum class Unit {
    InchesToDots = 0,
    CentimetresToDots = 1,
    MillimetresToDots = 2,
    PointsToDots = 3,
    MillimetresToHundredths = 4,  // hundredths of an inch
    FontDotsToAdvance = 5,        // a font's height in dots to its line advance in hundredths of an inch
    DotsToHundredths = 6,
    DotsToMillimetres = 7,
};

// Dots per inch of a resolution text; 300 where it gives less than 1.
double dotsPerInch(QStringView resolution);
// A value in the unit's result, at the resolution (dots per inch); 0 for a unit code not listed.
double convertFromMeas(double value, int unit, double dotsPerInch);
inline double convertFromMeas(double value, Unit unit, double dotsPerInch) {
    return convertFromMeas(value, static_cast<int>(unit), dotsPerInch);
}

// The language's speed code of a print speed text ("1" to "8" in halves).
QString convertspeed(const PrinterLanguage* language, QStringView speed);
// The text made n characters long: "0" put in front of a shorter one, a longer one cut to its
// last n characters.
QString convertlength(const QString& text, int n);
// The language's rotation code of a rotation in degrees (90, 180 or 270; any other counts as 0).
QByteArrayView rotationCode(const PrinterLanguage& language, int degrees);
QString convertrot(const PrinterLanguage* language, QStringView rotation);  // of "90", "180", "270"
// The line advance of a DPL font ("0" to "8") in hundredths of an inch at the resolution text.
double convertdmfont(QStringView font, QStringView resolution);
// The EZ font letter and line advance (dots) of a text size.
char ezFontLetter(double size);
QString convertchfont(double size);
double chlineheight(double size);
// The ZPL character width of a character height.
int zebraFontWidth(double height);
QString convertzebfont(QStringView height);
// The EPL font number and its two multipliers, with a comma before, between and after them.
QByteArrayView eplFontFields(double size);
QString convertelfont(double size);
// The DPL smooth font's size code; empty above 72.
QByteArrayView smoothFontCode(int size);
QString datafontsmooth(int size);
// A DPL bar width as its one character: 0 to 9 as digits, 10 to 20 as "A" to "K"; a wider bar
// takes the widest one-character width and a negative one the narrowest.
char barWidthCode(int width);
QString convertbarwidth(int width);

}  // namespace ambrel::thermal

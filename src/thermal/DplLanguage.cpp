// The DPL language: label formatting between STX "L" and "E"; each field a fixed-width record,
// positions in hundredths of an inch, rows counted from the bottom of the label.

#include "platform/Numbers.h"
#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"

#include <algorithm>
#include <cmath>

namespace ambrel::thermal::dpl {

using namespace writers;

namespace {

// The result only views the digits inside the NumberText, so it must be used up in the statement
// that makes the number; kept longer, it would point at a dead temporary.
Fitted padded(const NumberText& value, int width) { return {value, width}; }

double hundredths(double dots, const LabelState& state) {
    return convertFromMeas(dots, Unit::DotsToHundredths, state.dotsPerInch);
}

}  // namespace

void start(LabelState& state, const ThermalLabelStart& label, CommandWriter& out) {
    const PrintSetup& setup = state.setup;
    // Rows count from the label's bottom: every label start gives its length.
    state.lengthUnits = convertFromMeas(numberOf(label.length), Unit::MillimetresToHundredths, state.dotsPerInch);
    state.widthUnits = convertFromMeas(numberOf(label.width), Unit::MillimetresToHundredths, state.dotsPerInch);
    // Continuous stock is sent the length as four digits, such as "0197"; other stock gets a
    // sensing letter alone.
    if (setup.continuous) {
        out.write((Command() << kStx << 'c' << padded(NumberText(state.lengthUnits), 4)).bytes());
    } else {
        out.write((Command() << kStx << (setup.stock == PrintSetup::Stock::Mark ? 'r' : 'e')).bytes());
    }
    crLine(out, Command() << kStx << 'L');
    crLine(out, Command() << "D11");
    crLine(out, Command() << 'H' << setup.density);
    // An empty speed leaves the line out, since a "P" with nothing after it would carry no value.
    if (!setup.speed.isEmpty()) crLine(out, Command() << 'P' << setup.speed);
}

void text(LabelState& state, const ThermalText& field, CommandWriter& out) {
    const QByteArrayView rotation = rotationCode(state.language, field.rotation);
    // The smooth font at the text's size; sizes past its largest take the largest.
    const QByteArrayView size = field.size > 72 ? QByteArrayView("A72") : smoothFontCode(field.size);
    const double fontDots = convertFromMeas(field.size, Unit::PointsToDots, state.dotsPerInch);
    // The advance needs the font's height in dots, hence the two conversions. Size 12 at 203 dots
    // per inch is 34 dots, which with half added is 51 dots, or 26 hundredths. The line gap is
    // converted and rounded up on its own.
    const double step = convertFromMeas(fontDots, Unit::FontDotsToAdvance, state.dotsPerInch) +
                        convertFromMeas(field.lineGap, Unit::DotsToHundredths, state.dotsPerInch);
    // Positions run down from the top here, and the callback turns each into a row from the
    // bottom: at length 197, a foot of 50 is written as "0147".
    forEachLine(field, hundredths(field.x, state), hundredths(field.y, state), step,
                [&](QStringView part, double column, double foot) {
                    crLine(out, Command()
                                    << rotation << "911" << size << padded(NumberText(state.lengthUnits - foot), 4)
                                    << padded(NumberText(column), 4) << FieldData{part});
                });
}

void barcode(LabelState& state, const ThermalBarcode& field, CommandWriter& out) {
    // Bar widths are halved and rounded up, so 4 gives 2 and 5 gives 3.
    const int narrow = platform::wholeNumber(std::ceil(field.narrow / 2.0));
    // The wide bar is twice the narrow one, except that 3 takes 5 instead of 6.
    const int wide = narrow == 3 ? 5 : narrow * 2;
    const double height =
        std::max(1.0, convertFromMeas(numberOf(field.height), Unit::MillimetresToHundredths, state.dotsPerInch));
    const double x = hundredths(field.x, state);
    const double y = hundredths(field.y, state);
    // The row is that of the bars' lower edge, so the height is added to y before the subtraction:
    // length 197, y 50 and height 40 give "0107". Each number is fitted to its fixed width,
    // because no separators mark where one field ends.
    crLine(out, Command() << rotationCode(state.language, field.rotation) << codeOf(state, field) << barWidthCode(wide)
                          << barWidthCode(narrow) << padded(NumberText(height), 3)
                          << padded(NumberText(state.lengthUnits - (y + height)), 4) << padded(NumberText(x), 4)
                          << FieldData{field.data});
}

void end(LabelState&, const ThermalLabelEnd& label, CommandWriter& out) {
    // The quantity belongs to the label's formatting, so it must come before the "E" that closes
    // it.
    crLine(out, Command() << 'Q' << padded(NumberText(copiesOf(label.copies)), 4));
    crLine(out, Command() << 'E');
}

}  // namespace ambrel::thermal::dpl

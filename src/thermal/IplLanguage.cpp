// The IPL language: each command a block between STX and ETX; a label is a format whose fields
// are numbered from 0; positions and sizes in dots.

#include "platform/Numbers.h"
#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"

#include <algorithm>
#include <cmath>

namespace ambrel::thermal::ipl {

using namespace writers;

namespace {

void block(CommandWriter& out, Command& command) { writeEnded(out, command, kEtx); }

constexpr char kCan = 24;
constexpr char kEtb = 23;

}  // namespace

void start(LabelState& state, const ThermalLabelStart&, CommandWriter& out) {
    // Advanced mode, program mode, and format 1 erased and made anew.
    block(out, Command() << kStx << kEsc << 'C');
    block(out, Command() << kStx << kEsc << 'P');
    block(out, Command() << kStx << kEsc << "E1;F1;");
    state.field = -1;
}

void text(LabelState& state, const ThermalText& field, CommandWriter& out) {
    const QByteArrayView rotation = rotationCode(state.language, field.rotation);
    const int magnify = std::max(1, platform::wholeNumber(std::ceil(field.size / 10.0)));
    const double step = std::ceil(field.size * field.scale) + field.lineGap;
    forEachLine(field, field.x, std::floor(textTop(field)), step, [&](QStringView part, double x, double y) {
        ++state.field;
        block(out, Command() << kStx << 'H' << state.field << ";o" << x << ',' << y << ';' << rotation << "c2;h"
                             << magnify << ";w" << magnify << ";d3," << FieldData{part} << ';');
    });
}

void barcode(LabelState& state, const ThermalBarcode& field, CommandWriter& out) {
    const double height = convertFromMeas(numberOf(field.height), Unit::MillimetresToDots, state.dotsPerInch);
    ++state.field;
    block(out, Command() << kStx << 'B' << state.field << ";o" << field.x << ',' << field.y << ';'
                         << codeOf(state, field) << rotationCode(state.language, field.rotation) << "d3,"
                         << FieldData{field.data} << ';' << (field.readable ? "i1;" : "i0;") << 'h' << height << ';');
}

void end(LabelState&, const ThermalLabelEnd& label, CommandWriter& out) {
    // Back to print mode, format 1 chosen and its data cleared, then one print a copy.
    block(out, Command() << kStx << 'R');
    block(out, Command() << kStx << kEsc << "E1");
    block(out, Command() << kStx << kCan);
    const int copies = copiesOf(label.copies);
    for (int copy = 0; copy < copies; ++copy) block(out, Command() << kStx << kEtb);
}

}  // namespace ambrel::thermal::ipl

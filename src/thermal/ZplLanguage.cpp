// The ZPL language: a label between "^XA" and "^XZ"; positions and sizes in dots.

#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"

#include <algorithm>
#include <cmath>

namespace ambrel::thermal::zpl {

using namespace writers;

namespace {

// A field's data, in the language's characters (each label selects UTF-8). A "^" or "~" of its own would start a
// command: such data goes hexadecimal ("^FH", "_" and two digits for each of the three characters);
// the bytes of a character beyond ASCII are never one of those.
struct FieldBytes {
    QStringView text;
    Characters set;
};

Command& operator<<(Command& command, FieldBytes data) {
    const qsizetype from = command.size();
    command << "^FD" << FieldData{data.text, data.set};
    const QByteArrayView written = command.bytes().sliced(from + 3);
    if (written.contains('^') || written.contains('~')) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        const QByteArray plain = written.toByteArray();
        command.truncate(from);
        command << "^FH^FD";
        for (const char c : plain) {
            if (c == '^' || c == '~' || c == '_') {
                const auto code = static_cast<unsigned char>(c);
                command << '_' << kDigits[code >> 4] << kDigits[code & 15];
            } else {
                command << c;
            }
        }
    }
    return command << "^FS";
}

}  // namespace

void start(LabelState& state, const ThermalLabelStart& label, CommandWriter& out) {
    const PrintSetup& setup = state.setup;
    const double r = state.dotsPerInch;
    lfLine(out, Command() << "^XA");
    // The label's data is UTF-8: without it the printer reads bytes past 127 as code page 850.
    lfLine(out, Command() << "^CI28");
    lfLine(out, Command() << "^PW" << convertFromMeas(numberOf(label.width), Unit::MillimetresToDots, r));
    lfLine(out, Command() << "^LL" << convertFromMeas(numberOf(label.length), Unit::MillimetresToDots, r));
    if (!setup.speed.isEmpty()) lfLine(out, Command() << "^PR" << setup.speed);
    const char media = setup.continuous ? 'N' : setup.stock == PrintSetup::Stock::Mark ? 'M' : 'Y';
    lfLine(out, Command() << "^MN" << media);
    if (setup.directThermal) lfLine(out, Command() << "^MTD");
    if (setup.thermalTransfer) lfLine(out, Command() << "^MTT");
    if (setup.peeling) {
        lfLine(out, Command() << "^MMP");
    } else if (setup.cutting) {
        lfLine(out, Command() << "^MMC");
    }
    lfLine(out, Command() << "~SD" << setup.density);
    if (!setup.mediaDarkness.isEmpty()) lfLine(out, Command() << "^MD" << setup.mediaDarkness);
    lfLine(out, Command() << "^PO" << (setup.rotated ? 'I' : 'N'));
}

void text(LabelState& state, const ThermalText& field, CommandWriter& out) {
    const QByteArrayView rotation = rotationCode(state.language, field.rotation);
    // The font's height in dots: the text's size at the printer's resolution; one that is no
    // finite number is written as 0, and its width follows that.
    const double height = std::max(10.0, std::ceil(field.size * field.scale));
    const int width = zebraFontWidth(std::isfinite(height) ? height : 0);
    const double step = height + field.lineGap;
    forEachLine(field, field.x, std::floor(textTop(field)), step, [&](QStringView part, double x, double y) {
        lfLine(out, Command() << "^FO" << x << ',' << y << "^A" << state.setup.font << rotation << ',' << height << ','
                              << width << FieldBytes{part, state.language.characters});
    });
}

void barcode(LabelState& state, const ThermalBarcode& field, CommandWriter& out) {
    out.write((Command() << "^BY" << field.narrow << ",2").bytes());
    const double height = convertFromMeas(numberOf(field.height), Unit::MillimetresToDots, state.dotsPerInch);
    const QByteArrayView code = codeOf(state, field);
    const QByteArrayView rotation = rotationCode(state.language, field.rotation);
    const char readable = field.readable ? 'Y' : 'N';
    Command command;
    command << "^FO" << field.x << ',' << field.y;
    if (code == "^BA" || code == "^B2" || code == "^BU") {
        command << code << rotation << ',' << height << ',' << readable << ",N,N";
    } else if (code == "^B3") {
        command << code << rotation << ",N," << height << ',' << readable << ",N";
    } else if (code == "^B8" || code == "^BE") {
        command << code << rotation << ',' << height << ',' << readable << ",N";
    } else if (code == "^BC") {
        command << code << rotation << ',' << height << ',' << readable << ",N,N,N";
    }
    command << FieldBytes{field.data, state.language.characters};
    out.write(command.bytes());
}

void end(LabelState&, const ThermalLabelEnd& label, CommandWriter& out) {
    lfLine(out, Command() << "^PQ" << copiesOf(label.copies));
    lfLine(out, Command() << "^XZ");
}

}  // namespace ambrel::thermal::zpl

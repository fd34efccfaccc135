// The ZPL language: a label between "^XA" and "^XZ"; positions and sizes in dots.

#include "platform/Text.h"
#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"

#include <algorithm>
#include <cmath>

namespace ambrel::thermal::zpl {

using namespace writers;

namespace {

void line(CommandWriter& out, Command command) { writeEnded(out, std::move(command), kLf); }

// A field's data. A "^" or "~" of its own would start a command: such data goes hexadecimal
// ("^FH", "_" and two digits for each of the three characters).
QByteArray fieldBytes(QStringView text) {
    const QByteArray data = fieldData(text);
    if (!data.contains('^') && !data.contains('~')) return "^FD" + data + "^FS";
    QByteArray out("^FH^FD");
    for (const char c : data) {
        if (c == '^' || c == '~' || c == '_') {
            out.append('_').append(QByteArray::number(static_cast<unsigned char>(c), 16).toUpper());
        } else {
            out.append(c);
        }
    }
    return out + "^FS";
}

}  // namespace

void start(LabelState& state, const ThermalLabelStart& label, CommandWriter& out) {
    const parselabels::ThermalSettings& s = state.settings;
    const double r = state.dotsPerInch;
    line(out, Command() << "^XA");
    line(out, Command() << "^PW" << convertFromMeas(numberOf(label.width), Unit::MillimetresToDots, r));
    line(out, Command() << "^LL" << convertFromMeas(numberOf(label.length), Unit::MillimetresToDots, r));
    if (const QString speed = convertspeed(&state.language, s.prspeed); !speed.isEmpty()) {
        line(out, Command() << "^PR" << speed);
    }
    const char media = platform::sameText(s.DMsens, u"Continuous paper") ? 'N'
                       : platform::sameText(s.sensing, u"Mark")          ? 'M'
                                                                         : 'Y';
    line(out, Command() << "^MN" << media);
    if (platform::sameText(s.type, u"Direct Thermal")) line(out, Command() << "^MTD");
    if (platform::sameText(s.type, u"Thermal Transfer")) line(out, Command() << "^MTT");
    if (numberOf(s.peeler) > 0) {
        line(out, Command() << "^MMP");
    } else if (numberOf(s.cutter) > 0) {
        line(out, Command() << "^MMC");
    }
    line(out, Command() << "~SD" << convertlength(s.density, 2));
    if (!s.medadj.trimmed().isEmpty()) line(out, Command() << "^MD" << s.medadj.trimmed());
    line(out, Command() << "^PO" << (platform::sameText(s.orientation, u"Rotated") ? 'I' : 'N'));
}

void text(LabelState& state, const ThermalText& field, CommandWriter& out) {
    const QString font = state.settings.defaultfont.trimmed().isEmpty() ? QStringLiteral("0")
                                                                        : state.settings.defaultfont.trimmed().left(1);
    const QString rotation = convertrot(&state.language, rotationText(field.rotation));
    // The font's height in dots: the text's size at the printer's resolution.
    const double height = std::max(10.0, std::ceil(field.size * field.scale));
    const QString width = convertzebfont(QString::fromLatin1(numberText(height)));
    const double step = height + field.lineGap;
    forEachLine(field, field.x, std::floor(textTop(field)), step, [&](QStringView part, double x, double y) {
        line(out, Command() << "^FO" << x << ',' << y << "^A" << font << rotation << ',' << height << ',' << width
                            << QByteArrayView(fieldBytes(part)));
    });
}

void barcode(LabelState& state, const ThermalBarcode& field, CommandWriter& out) {
    out.write((Command() << "^BY" << field.narrow << ",2").bytes());
    const double height = convertFromMeas(numberOf(field.height), Unit::MillimetresToDots, state.dotsPerInch);
    const QStringView code = codeOf(state, field);
    const QString rotation = convertrot(&state.language, rotationText(field.rotation));
    const char readable = field.readable ? 'Y' : 'N';
    Command command;
    command << "^FO" << field.x << ',' << field.y;
    if (code == u"^BA" || code == u"^B2" || code == u"^BU") {
        command << code << rotation << ',' << height << ',' << readable << ",N,N";
    } else if (code == u"^B3") {
        command << code << rotation << ",N," << height << ',' << readable << ",N";
    } else if (code == u"^B8" || code == u"^BE") {
        command << code << rotation << ',' << height << ',' << readable << ",N";
    } else if (code == u"^BC") {
        command << code << rotation << ',' << height << ',' << readable << ",N,N,N";
    }
    command << QByteArrayView(fieldBytes(field.data));
    out.write(command.bytes());
}

void end(LabelState&, const ThermalLabelEnd& label, CommandWriter& out) {
    line(out, Command() << "^PQ" << copiesOf(label.copies));
    line(out, Command() << "^XZ");
}

}  // namespace ambrel::thermal::zpl

// The EPL language: every command is a line ended by LF; positions and sizes in dots; texts and
// barcode data in double quotes.

#include "platform/Text.h"
#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"

#include <cmath>

namespace ambrel::thermal::epl {

using namespace writers;

namespace {

void line(CommandWriter& out, Command command) { writeEnded(out, std::move(command), kLf); }

// Data between double quotes: a quote or backslash of its own is escaped with a backslash, so
// that it cannot end the field.
QByteArray quoted(QStringView text) {
    QByteArray out("\"");
    for (const char c : fieldData(text)) {
        if (c == '"' || c == '\\') out.append('\\');
        out.append(c);
    }
    out.append('"');
    return out;
}

}  // namespace

void start(LabelState& state, const ThermalLabelStart& label, CommandWriter& out) {
    const parselabels::ThermalSettings& s = state.settings;
    const double r = state.dotsPerInch;
    const double length = convertFromMeas(numberOf(label.length), Unit::MillimetresToDots, r);
    const double gap = convertFromMeas(numberOf(s.Gap), Unit::MillimetresToDots, r);
    const double adjust = numberOf(s.adjust);
    const double offset = std::copysign(convertFromMeas(std::fabs(adjust), Unit::MillimetresToDots, r), adjust);
    line(out, Command() << 'N');
    line(out, Command() << 'q' << convertFromMeas(numberOf(label.width), Unit::MillimetresToDots, r));
    if (platform::sameText(s.sensing, u"Plain Paper")) {
        line(out, Command() << 'Q' << length << ",0");
    } else if (platform::sameText(s.sensing, u"Mark")) {
        line(out, Command() << 'Q' << length << ",B" << gap << ',' << offset);
    } else if (offset != 0) {
        line(out, Command() << 'Q' << length << ',' << gap << ',' << offset);
    } else {
        line(out, Command() << 'Q' << length << ',' << gap);
    }
    if (const QString speed = convertspeed(&state.language, s.prspeed); !speed.isEmpty()) {
        line(out, Command() << 'S' << speed);
    }
    line(out, Command() << 'D' << s.density.trimmed());
    line(out, Command() << 'Z' << (platform::sameText(s.orientation, u"Rotated") ? 'B' : 'T'));
    QByteArray options;
    const auto option = [&options](char letter) {
        if (!options.isEmpty()) options.append(',');
        options.append(letter);
    };
    if (numberOf(s.cutter) > 0) option('C');
    if (platform::sameText(s.type, u"Direct Thermal")) option('D');
    if (numberOf(s.peeler) > 0) option('P');
    line(out, Command() << 'O' << QByteArrayView(options));
}

void text(LabelState& state, const ThermalText& field, CommandWriter& out) {
    const QString rotation = convertrot(&state.language, rotationText(field.rotation));
    const QString font = convertelfont(field.size);
    const double step = std::ceil(field.size * field.scale) + field.lineGap;
    forEachLine(field, field.x, std::floor(textTop(field)), step, [&](QStringView part, double x, double y) {
        line(out, Command() << 'A' << x << ',' << y << ',' << rotation << font << "N," << QByteArrayView(quoted(part)));
    });
}

void barcode(LabelState& state, const ThermalBarcode& field, CommandWriter& out) {
    const double height = convertFromMeas(numberOf(field.height), Unit::MillimetresToDots, state.dotsPerInch);
    line(out, Command() << 'B' << field.x << ',' << field.y << ','
                        << convertrot(&state.language, rotationText(field.rotation)) << ',' << codeOf(state, field)
                        << ',' << field.narrow << ',' << wideBar(field.narrow) << ',' << height << ','
                        << (field.readable ? 'B' : 'N') << ',' << QByteArrayView(quoted(field.data)));
}

void end(LabelState&, const ThermalLabelEnd& label, CommandWriter& out) {
    line(out, Command() << 'P' << copiesOf(label.copies));
}

}  // namespace ambrel::thermal::epl

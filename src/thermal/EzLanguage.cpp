// The EZ language: every command is a line of text ended by CR; positions in dots, label sizes in
// millimetres.

#include "platform/Numbers.h"
#include "plugin/binding/Labelcodes.h"
#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"
#include "thermal/RasterLabel.h"

#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace ambrel::thermal::ez {

using namespace writers;

namespace {

void line(CommandWriter& out, Command command) { writeEnded(out, std::move(command), kCr); }

// The media command: continuous stock, or the gap or mark with the offset that follows it.
void media(const parselabels::ThermalSettings& s, const QString& length, CommandWriter& out) {
    if (platform::sameText(s.sensing, u"Plain Paper")) {
        line(out, Command() << "^Q" << length << ",0," << s.FeedLength);
    } else if (platform::sameText(s.sensing, u"Mark") || platform::sameText(s.sensing, u"Gap")) {
        const double offset = numberOf(s.adjust);
        line(out, Command() << "^Q" << length << ',' << s.Gap << ',' << std::fabs(offset) << (offset < 0 ? '-' : '+'));
    }
}

void heatAndSpeed(const LabelState& state, CommandWriter& out) {
    line(out, Command() << "^H" << convertlength(state.settings.density, 2));
    line(out, Command() << "^S" << convertspeed(&state.language, state.settings.prspeed));
}

void method(const parselabels::ThermalSettings& s, CommandWriter& out) {
    line(out, Command() << (platform::sameText(s.type, u"Direct Thermal") ? "^AD" : "^AT"));
}

void peelerAndCutter(const parselabels::ThermalSettings& s, CommandWriter& out) {
    const bool peeling = numberOf(s.peeler) > 0;
    line(out, Command() << (peeling ? "^O1" : "^O0"));
    if (peeling) line(out, Command() << "^E" << s.peeler.trimmed());
    if (numberOf(s.cutter) > 0) line(out, Command() << "^D" << s.cutter.trimmed());
}

}  // namespace

void start(LabelState& state, const ThermalLabelStart& label, CommandWriter& out) {
    const parselabels::ThermalSettings& s = state.settings;
    state.graphicsMode = label.graphicsMode;
    heatAndSpeed(state, out);
    // The default "Gap" stock is told its length and gap like a marked one.
    media(s, label.length, out);
    line(out, Command() << "^W" << std::floor(numberOf(label.width)));
    method(s, out);
    peelerAndCutter(s, out);
    line(out, Command() << "^P1");
    line(out, Command() << (state.graphicsMode == 0 ? "^L" : "~G"));
}

void text(LabelState& state, const ThermalText& field, CommandWriter& out) {
    const QString font = convertchfont(std::floor(field.size * 1.1));
    const QString rotation = convertrot(&state.language, rotationText(field.rotation));
    const double step = chlineheight(field.size) + field.lineGap;
    forEachLine(field, field.x, textTop(field), step, [&](QStringView part, double x, double y) {
        line(out, Command() << 'A' << font << ',' << x << ',' << y << ",1,1,1," << rotation << ','
                            << QByteArrayView(fieldData(part)));
    });
}

QByteArray preparedData(const QByteArray& data) {
    QByteArray encoded = labelcodes::EAN128Encode(data);
    if (!encoded.isEmpty()) {
        const auto first = static_cast<unsigned char>(encoded.at(0));
        if (first >= 135 && first <= 137) encoded[0] = char('A' + (first - 135));
    }
    QByteArray out;
    out.reserve(encoded.size() + 8);
    for (const char c : encoded) {
        switch (static_cast<unsigned char>(c)) {
            case 134:  // FNC1
            case 196:
            case 146:  // the separator after a field of variable length, which FNC1 makes
                out.append("&G");
                break;
            case 186:  // to code set B
                out.append("&E");
                break;
            case 141:  // to code set C
                out.append("&D");
                break;
            default:
                out.append(c);
                break;
        }
    }
    return out;
}

void barcode(LabelState& state, const ThermalBarcode& field, CommandWriter& out) {
    // The bars stand 3 mm lower than the element, for the text under them; never below one dot.
    const double height =
        std::max(1.0, convertFromMeas(numberOf(field.height) - 3, Unit::MillimetresToDots, state.dotsPerInch));
    const QStringView code = codeOf(state, field);
    const QByteArray data = fieldData(field.data);
    line(out, Command() << 'B' << code << ',' << field.x << ',' << field.y << ',' << field.narrow << ','
                        << wideBar(field.narrow) << ',' << height << ','
                        << convertrot(&state.language, rotationText(field.rotation)) << ','
                        << (field.readable ? '1' : '0') << ','
                        << QByteArrayView(code == u"Q2" ? preparedData(data) : data));
}

void end(LabelState&, const ThermalLabelEnd& label, CommandWriter& out) {
    line(out, Command() << 'E');
    const int copies = copiesOf(label.copies);
    if (copies > 1) line(out, Command() << "~P" << (copies - 1));
}

void picture(LabelState& state, const ThermalPicture& label, CommandWriter& out) {
    const parselabels::ThermalSettings& s = state.settings;
    const platform::Result<QByteArray> rows = rasterRows(label.label);
    if (!rows) {
        if (state.refused.isEmpty()) state.refused = rows.reason();
        return;
    }
    // The set-up goes in one write and the rows in another: two pauses a label.
    struct Collect : CommandWriter {
        QByteArray bytes;
        void write(QByteArrayView command) override { bytes.append(command); }
    } setup;
    if (platform::sameText(s.sensing, u"Plain Paper")) {
        line(setup, Command() << "^Q" << s.FeedLength << ",0," << s.FeedLength);
    } else if (platform::sameText(s.sensing, u"Mark") || platform::sameText(s.sensing, u"Gap")) {
        const double offset = numberOf(s.adjust);
        line(setup, Command() << "^Q" << s.FeedLength << ',' << s.Gap << ',' << platform::wholeNumber(std::fabs(offset))
                              << (offset < 0 ? '-' : '+'));
    }
    heatAndSpeed(state, setup);
    line(setup, Command() << "^W" << s.width1);
    peelerAndCutter(s, setup);
    line(setup, Command() << "^R20");
    method(s, setup);
    line(setup, Command() << "^P" << s.copies.trimmed());
    line(setup, Command() << "^L");
    line(setup, Command() << "~G");
    out.write(setup.bytes);
    out.write(rows.value());
}

}  // namespace ambrel::thermal::ez

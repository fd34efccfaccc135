// The EZ language: every command is a line of text ended by CR; positions in dots, label sizes in
// millimetres.

#include "platform/Numbers.h"
#include "plugin/binding/Labelcodes.h"
#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"
#include "thermal/RasterLabel.h"

#include <algorithm>
#include <cmath>

namespace ambrel::thermal::ez {

using namespace writers;

namespace {

// The media command: continuous stock, or the gap or mark with the offset that follows it.
void media(const LabelState& state, const QString& length, CommandWriter& out) {
    // Stock that matches neither branch gets no media command.
    const PrintSetup& setup = state.setup;
    if (setup.stock == PrintSetup::Stock::PlainPaper) {
        crLine(out, Command() << "^Q" << length << ",0," << setup.feedLength);
    } else if (setup.stock == PrintSetup::Stock::Mark || setup.stock == PrintSetup::Stock::Gap) {
        // The offset is written as its size with the sign behind it: -2 becomes "2-", and zero
        // becomes "0+".
        crLine(out, Command() << "^Q" << length << ',' << setup.gap << ',' << std::fabs(setup.adjust)
                              << (setup.adjust < 0 ? '-' : '+'));
    }
}

void heatAndSpeed(const LabelState& state, CommandWriter& out) {
    crLine(out, Command() << "^H" << state.setup.density);
    crLine(out, Command() << "^S" << state.setup.speed);
}

void method(const LabelState& state, CommandWriter& out) {
    crLine(out, Command() << (state.setup.directThermal ? "^AD" : "^AT"));
}

void peelerAndCutter(const LabelState& state, CommandWriter& out) {
    const PrintSetup& setup = state.setup;
    crLine(out, Command() << (setup.peeling ? "^O1" : "^O0"));
    if (setup.peeling) crLine(out, Command() << "^E" << setup.peeler);
    if (setup.cutting) crLine(out, Command() << "^D" << setup.cutter);
}

}  // namespace

void start(LabelState& state, const ThermalLabelStart& label, CommandWriter& out) {
    state.graphicsMode = label.graphicsMode;
    heatAndSpeed(state, out);
    // The default "Gap" stock is told its length and gap like a marked one.
    media(state, label.length, out);
    // The width is cut to whole millimetres, so 50.8 is sent as 50.
    crLine(out, Command() << "^W" << std::floor(numberOf(label.width)));
    method(state, out);
    peelerAndCutter(state, out);
    crLine(out, Command() << "^P1");
    // This line comes last because it opens the label's content; the set-up commands have to
    // precede it.
    crLine(out, Command() << (state.graphicsMode == 0 ? "^L" : "~G"));
}

void text(LabelState& state, const ThermalText& field, CommandWriter& out) {
    // The letter is chosen from the size enlarged by a tenth, but the line advance below from the
    // plain size: size 10 looks up 11 and gets "D", while its advance is 15 dots plus the gap.
    const char font = ezFontLetter(std::floor(field.size * 1.1));
    const QByteArrayView rotation = rotationCode(state.language, field.rotation);
    const double step = chlineheight(field.size) + field.lineGap;
    forEachLine(field, field.x, textTop(field), step, [&](QStringView part, double x, double y) {
        crLine(out,
               Command() << 'A' << font << ',' << x << ',' << y << ",1,1,1," << rotation << ',' << FieldData{part});
    });
}

QByteArray preparedData(const QByteArray& data) {
    QByteArray encoded = labelcodes::EAN128Encode(data);
    // An empty result has no first byte to read.
    if (!encoded.isEmpty()) {
        const auto first = static_cast<unsigned char>(encoded.at(0));
        // Only in first place do 135 to 137 become "A" to "C", so 136 gives "B". The loop below
        // has no case for them and would copy them unchanged.
        if (first >= 135 && first <= 137) encoded[0] = char('A' + (first - 135));
    }
    QByteArray out;
    out.reserve(encoded.size() + 8);
    for (const char c : encoded) {
        // Plain char may be signed, and a byte such as 134 would then be negative and match no
        // case.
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
            // Bytes without a special meaning pass through as they are, including the start letter
            // set above.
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
    const QByteArrayView code = codeOf(state, field);
    Command command;
    command << 'B' << code << ',' << field.x << ',' << field.y << ',' << field.narrow << ',' << wideBar(field.narrow)
            << ',' << height << ',' << rotationCode(state.language, field.rotation) << ','
            << (field.readable ? '1' : '0') << ',';
    if (code == "Q2") {
        // fieldData runs before the encoding, so control characters from the record are gone
        // before the encoder adds its own codes. The command copies the bytes at once, so the
        // temporary array may end with this statement.
        command << QByteArrayView(preparedData(fieldData(field.data)));
    } else {
        command << FieldData{field.data};
    }
    crLine(out, command);
}

void end(LabelState&, const ThermalLabelEnd& label, CommandWriter& out) {
    crLine(out, Command() << 'E');
    const int copies = copiesOf(label.copies);
    // The count after "~P" leaves out the label just ended: 3 copies send "~P2", and a single copy
    // sends nothing.
    if (copies > 1) crLine(out, Command() << "~P" << (copies - 1));
}

void picture(LabelState& state, const ThermalPicture& label, CommandWriter& out) {
    const PrintSetup& setup = state.setup;
    // The rows are made before anything is written, so a picture that fails sends no half-finished
    // label to the printer.
    const platform::Result<QByteArray> rows = rasterRows(label.label);
    if (!rows) {
        // Only the first reason is kept, so a later failure does not hide it.
        if (state.refused.isEmpty()) state.refused = rows.reason();
        return;
    }
    // The set-up goes in one write and the rows in another: two pauses a label.
    struct Collect : CommandWriter {
        QByteArray bytes;
        // The shared set-up helpers write to a CommandWriter; this one gathers their lines so that
        // they can leave as one block.
        void write(QByteArrayView command) override { bytes.append(command); }
    } commands;
    if (setup.stock == PrintSetup::Stock::PlainPaper) {
        // The feed length stands in the place where the text label's set-up puts the label's
        // length.
        crLine(commands, Command() << "^Q" << setup.feedLength << ",0," << setup.feedLength);
    } else if (setup.stock == PrintSetup::Stock::Mark || setup.stock == PrintSetup::Stock::Gap) {
        // The offset is sent as a whole number here, whereas media keeps its fraction.
        crLine(commands, Command() << "^Q" << setup.feedLength << ',' << setup.gap << ','
                                   << platform::wholeNumber(std::fabs(setup.adjust)) << (setup.adjust < 0 ? '-' : '+'));
    }
    heatAndSpeed(state, commands);
    crLine(commands, Command() << "^W" << setup.width);
    peelerAndCutter(state, commands);
    crLine(commands, Command() << "^R20");
    method(state, commands);
    crLine(commands, Command() << "^P" << setup.copies);
    crLine(commands, Command() << "^L");
    crLine(commands, Command() << "~G");
    out.write(commands.bytes);
    // The rows must directly follow the "~G" that ends the set-up block, so nothing may be written
    // between these two calls.
    out.write(rows.value());
}

}  // namespace ambrel::thermal::ez

// The EPL language: every command is a line ended by LF; positions and sizes in dots; texts and
// barcode data in double quotes.

#include "thermal/Conversions.h"
#include "thermal/LanguageWriters.h"

#include <cmath>

namespace ambrel::thermal::epl {

using namespace writers;

namespace {

// Data between double quotes, in the language's code page (each label selects Windows-1252): a quote or
// backslash of its own is escaped with a backslash, so that it cannot end the field.
struct Quoted {
    QStringView text;
    Characters set;
};

Command& operator<<(Command& command, Quoted data) {
    const qsizetype from = command.size() + 1;
    command << '"' << FieldData{data.text, data.set};
    const QByteArrayView written = command.bytes().sliced(from);
    if (written.contains('"') || written.contains('\\')) {
        const QByteArray plain = written.toByteArray();
        command.truncate(from);
        for (const char c : plain) {
            if (c == '"' || c == '\\') command << '\\';
            command << c;
        }
    }
    return command << '"';
}

}  // namespace

void start(LabelState& state, const ThermalLabelStart& label, CommandWriter& out) {
    const PrintSetup& setup = state.setup;
    const double r = state.dotsPerInch;
    const double length = convertFromMeas(numberOf(label.length), Unit::MillimetresToDots, r);
    const double gap = convertFromMeas(setup.gapLength, Unit::MillimetresToDots, r);
    const double offset =
        std::copysign(convertFromMeas(std::fabs(setup.adjust), Unit::MillimetresToDots, r), setup.adjust);
    // 8-bit data in the Windows-1252 code page (the euro sign among it), with the USA's
    // character substitutions (none), before the label: the printer's own default is DOS 437.
    lfLine(out, Command() << "I8,A,001");
    lfLine(out, Command() << 'N');
    lfLine(out, Command() << 'q' << convertFromMeas(numberOf(label.width), Unit::MillimetresToDots, r));
    if (setup.stock == PrintSetup::Stock::PlainPaper) {
        lfLine(out, Command() << 'Q' << length << ",0");
    } else if (setup.stock == PrintSetup::Stock::Mark) {
        lfLine(out, Command() << 'Q' << length << ",B" << gap << ',' << offset);
    } else if (offset != 0) {
        lfLine(out, Command() << 'Q' << length << ',' << gap << ',' << offset);
    } else {
        lfLine(out, Command() << 'Q' << length << ',' << gap);
    }
    if (!setup.speed.isEmpty()) lfLine(out, Command() << 'S' << setup.speed);
    lfLine(out, Command() << 'D' << setup.densityText);
    lfLine(out, Command() << 'Z' << (setup.rotated ? 'B' : 'T'));
    Command options;
    options << 'O';
    const auto option = [&options](char letter) {
        if (options.size() > 1) options << ',';
        options << letter;
    };
    if (setup.cutting) option('C');
    if (setup.directThermal) option('D');
    if (setup.peeling) option('P');
    lfLine(out, options);
}

void text(LabelState& state, const ThermalText& field, CommandWriter& out) {
    const QByteArrayView rotation = rotationCode(state.language, field.rotation);
    const QByteArrayView font = eplFontFields(field.size);
    const double step = std::ceil(field.size * field.scale) + field.lineGap;
    forEachLine(field, field.x, std::floor(textTop(field)), step, [&](QStringView part, double x, double y) {
        lfLine(out, Command() << 'A' << x << ',' << y << ',' << rotation << font << "N,"
                              << Quoted{part, state.language.characters});
    });
}

void barcode(LabelState& state, const ThermalBarcode& field, CommandWriter& out) {
    const double height = convertFromMeas(numberOf(field.height), Unit::MillimetresToDots, state.dotsPerInch);
    lfLine(out, Command() << 'B' << field.x << ',' << field.y << ',' << rotationCode(state.language, field.rotation)
                          << ',' << codeOf(state, field) << ',' << field.narrow << ',' << wideBar(field.narrow) << ','
                          << height << ',' << (field.readable ? 'B' : 'N') << ','
                          << Quoted{field.data, state.language.characters});
}

void end(LabelState&, const ThermalLabelEnd& label, CommandWriter& out) {
    lfLine(out, Command() << 'P' << copiesOf(label.copies));
}

}  // namespace ambrel::thermal::epl

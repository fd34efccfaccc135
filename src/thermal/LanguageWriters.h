#pragma once

#include "thermal/Command.h"
#include "thermal/PrinterLanguage.h"

#include <QList>
#include <QStringView>

// The writers of each language's row, and what they share.
namespace ambrel::thermal {

using parselabels::ThermalBarcode;
using parselabels::ThermalLabelEnd;
using parselabels::ThermalLabelStart;
using parselabels::ThermalPicture;
using parselabels::ThermalText;

namespace writers {

// The command with the language's terminator after it, handed over as one write.
inline void writeEnded(CommandWriter& out, Command& command, char terminator) {
    command << terminator;
    out.write(command.bytes());
}
// The two terminators the languages use: CR for the DPL and EZ families, LF for EPL and ZPL.
inline void crLine(CommandWriter& out, Command& command) { writeEnded(out, command, kCr); }
inline void lfLine(CommandWriter& out, Command& command) { writeEnded(out, command, kLf); }

double numberOf(QStringView text);
// Where the text's first line ends: the index of its first CR, -1 where it has none.
qsizetype lineEnd(QStringView text);
// Each line of the text with its position: the first at (x, y), every next one a step further in
// the direction of the text's rotation (down the label when it is not turned).
template <class F>
void forEachLine(const ThermalText& text, double x, double y, double step, F&& line) {
    QStringView rest(text.text);
    for (;;) {
        const qsizetype end = lineEnd(rest);
        line(end < 0 ? rest : rest.first(end), x, y);
        if (end < 0) return;
        rest = rest.sliced(end + 1);
        switch (text.rotation) {
            case 90:
                x += step;
                break;
            case 180:
                y -= step;
                break;
            case 270:
                x -= step;
                break;
            default:
                y += step;
                break;
        }
    }
}
// The copies of a label that the printer is asked for: at least one (none or a text that is no
// number still prints the label once, so that an empty box never prints nothing), at most 9999.
int copiesOf(const QString& copies);
// The symbology code of the barcode's type for the language (by its readable flag where the
// language has one code with text and one without).
QByteArrayView codeOf(const LabelState& state, const ThermalBarcode& barcode);
// The wide bar of a narrow one: twice as wide, except that 3 gives 5.
int wideBar(int narrow);
// The top of a text's first line: its foot less its size in dots, never above the label. EZ
// printers take it with its fraction; the other languages take whole dots of it.
double textTop(const ThermalText& text);

}  // namespace writers

namespace ez {
void start(LabelState&, const ThermalLabelStart&, CommandWriter&);
void text(LabelState&, const ThermalText&, CommandWriter&);
void barcode(LabelState&, const ThermalBarcode&, CommandWriter&);
void end(LabelState&, const ThermalLabelEnd&, CommandWriter&);
void picture(LabelState&, const ThermalPicture&, CommandWriter&);
// The data of an EZ barcode of a GS1 type, as its printer's Code 128 command takes it.
QByteArray preparedData(const QByteArray& data);
}  // namespace ez

namespace dpl {
void start(LabelState&, const ThermalLabelStart&, CommandWriter&);
void text(LabelState&, const ThermalText&, CommandWriter&);
void barcode(LabelState&, const ThermalBarcode&, CommandWriter&);
void end(LabelState&, const ThermalLabelEnd&, CommandWriter&);
}  // namespace dpl

namespace epl {
void start(LabelState&, const ThermalLabelStart&, CommandWriter&);
void text(LabelState&, const ThermalText&, CommandWriter&);
void barcode(LabelState&, const ThermalBarcode&, CommandWriter&);
void end(LabelState&, const ThermalLabelEnd&, CommandWriter&);
}  // namespace epl

namespace ipl {
void start(LabelState&, const ThermalLabelStart&, CommandWriter&);
void text(LabelState&, const ThermalText&, CommandWriter&);
void barcode(LabelState&, const ThermalBarcode&, CommandWriter&);
void end(LabelState&, const ThermalLabelEnd&, CommandWriter&);
}  // namespace ipl

namespace zpl {
void start(LabelState&, const ThermalLabelStart&, CommandWriter&);
void text(LabelState&, const ThermalText&, CommandWriter&);
void barcode(LabelState&, const ThermalBarcode&, CommandWriter&);
void end(LabelState&, const ThermalLabelEnd&, CommandWriter&);
}  // namespace zpl

}  // namespace ambrel::thermal

#pragma once

#include "labels/ThermalSink.h"
#include "platform/Result.h"
#include "thermal/Command.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <span>

// The thermal printers' command languages, one row each of one table: the makes that speak it,
// its codes (speeds, rotations, symbologies), how its positions are measured, and the writers of
// a label's start, texts, barcodes, picture and end, of its test label and of a reset.
namespace ambrel::thermal {

// Where a writer's commands go: one call a command (each is followed by the settings' pause).
class CommandWriter {
public:
    virtual ~CommandWriter() = default;
    virtual void write(QByteArrayView command) = 0;
};

struct PrinterLanguage;

// What the writers read of the settings, worked out once a print rather than at every label:
// the choices made, the numbers read, the texts as the bytes they go into commands as.
struct PrintSetup {
    PrintSetup(const parselabels::ThermalSettings& settings, const PrinterLanguage& language);

    enum class Stock { Other, PlainPaper, Gap, Mark };
    Stock stock;
    bool continuous;       // continuous paper rather than edge sensing (DPL, ZPL)
    bool directThermal;    // "Direct Thermal"
    bool thermalTransfer;  // "Thermal Transfer"; "Ignore" is neither
    bool rotated;          // printed turned round
    bool peeling;          // a peeler number above 0
    bool cutting;          // a cutter number above 0
    double adjust;         // the mark offset, mm, signed
    double gapLength;      // the gap or mark length, mm
    QByteArray density;    // two characters
    QByteArray speed;      // the language's code
    QByteArray gap;        // as typed
    QByteArray feedLength;
    QByteArray width;
    QByteArray peeler;  // without blanks around them
    QByteArray cutter;
    QByteArray densityText;
    QByteArray copies;
    QByteArray mediaDarkness;
    QByteArray font;  // the ZPL font: the default font's first character, else "0"
};

// What the writers of one print read and keep between the labels and fields of a label.
struct LabelState {
    LabelState(const parselabels::ThermalSettings& printSettings, const PrinterLanguage& printLanguage);

    const PrinterLanguage& language;
    const PrintSetup setup;
    double dotsPerInch;  // the resolution in force (300 when the setting gives none)
    int graphicsMode = 0;
    int field = -1;          // the fields of a label are numbered from 0 (IPL)
    double lengthUnits = 0;  // the label's length and width in the language's units (DPL rows)
    double widthUnits = 0;
    // A label the printer cannot take (a picture too wide): the first one, told at the end.
    QString refused;
};

// The symbology columns of the codes table.
enum class CodeColumn { Ez, DplReadable, DplBare, Epl, Ipl, Zpl };

struct PrinterLanguage {
    QStringView name;
    std::span<const QStringView> makes;
    // The speed code of each listed speed ("1", "1.5" … "8") and of any other text.
    std::array<QByteArrayView, 15> speeds;
    QByteArrayView otherSpeed;
    // The rotation codes of 0 (any other text), 90, 180 and 270 degrees.
    std::array<QByteArrayView, 4> rotations;
    CodeColumn readableCodes;
    CodeColumn bareCodes;
    // The characters its fields carry (its writers select the code page or encoding at each
    // label's start where the language has one).
    Characters characters = Characters::Latin1;

    void (*start)(LabelState&, const parselabels::ThermalLabelStart&, CommandWriter&);
    void (*text)(LabelState&, const parselabels::ThermalText&, CommandWriter&);
    void (*barcode)(LabelState&, const parselabels::ThermalBarcode&, CommandWriter&);
    void (*end)(LabelState&, const parselabels::ThermalLabelEnd&, CommandWriter&);
    // A whole label as a one-bit picture; nullptr where the language takes commands only.
    void (*picture)(LabelState&, const parselabels::ThermalPicture&, CommandWriter&);
    // The connection test label, one command a write.
    std::span<const QByteArrayView> testLabel;
    // Sent when the settings are loaded (empty: nothing).
    QByteArrayView reset;
};

// The language of a make (the program's one text comparison); nullptr for a make it does not know.
const PrinterLanguage* languageOf(QStringView make);
// The same, refused with a message that names a make of no known language.
platform::Result<const PrinterLanguage*> knownLanguageOf(QStringView make);
// Every language, in the order of the table.
std::span<const PrinterLanguage> languages();

// The symbology code of a layout's or printer's type name in the column; empty for a name that
// the language has no code for.
QByteArrayView symbologyCode(QStringView typeName, CodeColumn column);

}  // namespace ambrel::thermal

#pragma once

#include <QByteArray>
#include <QVarLengthArray>

namespace ambrel::barcodes {

// The data of a Code 128 symbol laid out in code sets: where the symbol switches set, which bytes
// are functions. Both the barcode encoder and the data prepared for thermal printers (which pair
// the digits themselves) are made from it.
struct Code128Plan {
    enum class Set { A, B, C };
    enum class Kind : unsigned char { Data, ToA, ToB, ToC, Shift, Fnc1, Fnc2, Fnc3, Fnc4, Separator };
    struct Step {
        Kind kind;
        char byte;  // the data byte, or the byte the step was made from
    };

    struct Options {
        char separator = char(196);  // the byte that stands for the field separator FNC1
        bool controls = true;        // control characters are written in code set A
        bool allowStartC = false;    // the data qualifies for a symbol wholly in code set C
        bool packDigits = true;      // runs of more than three digits go into code set C
        Set base = Set::B;           // the set outside digit runs
    };

    // The function bytes of the prepared data; the escapes "\1" to "\4" become them. Raw data never
    // holds bytes from 128 up: the encoders refuse such data before it gets here.
    static constexpr char kFnc1 = char(134);
    static constexpr char kFnc2 = char(129);
    static constexpr char kFnc3 = char(128);
    static constexpr char kFnc4 = char(133);

    Set start = Set::B;
    // Label data fits the inline steps; longer data goes to the heap.
    QVarLengthArray<Step, 64> steps;

    // Escapes in the data: "\1" to "\4" are FNC1 to FNC4, "\dNNN" the byte NNN, "\n", "\r", "\t"
    // the control characters. `text` receives the data with every escape removed. False when the
    // data holds a byte from 128 up, raw or escaped: Code 128 carries those only with FNC4, which
    // not every reader reads back, so such data makes no symbol.
    [[nodiscard]] static bool unescape(const QByteArray& data, QByteArray* out, QByteArray* text);

    // Digits only, or digits with separators (and parentheses for GS1): may go into code set C
    // from the start, as the code-set rules allow.
    static bool digitsOnly(const QByteArray& data, bool gs1, char separator);

    static Code128Plan make(const QByteArray& data, const Options& options);
};

}  // namespace ambrel::barcodes

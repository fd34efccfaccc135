#pragma once

#include <QByteArray>

#include <vector>

namespace ambrel::barcodes {

// The data of a Code 128 symbol laid out in code sets: where the symbol switches set, which bytes
// are functions, which take no symbol character. Both the barcode encoder and the data prepared
// for thermal printers (which pair the digits themselves) are made from it.
struct Code128Plan {
    enum class Set { A, B, C };
    enum class Kind { Data, ToA, ToB, ToC, Fnc1, Fnc2, Fnc3, Fnc4, Separator, NoSymbol };
    struct Step {
        Kind kind;
        char byte;  // the data byte, or the byte the step was made from
    };

    struct Options {
        bool gs1 = false;            // parentheses take no symbol character
        bool controls = true;        // CR, LF and TAB are written in code set A
        char separator = char(196);  // the byte that stands for the field separator FNC1
        bool allowStartC = false;    // the data qualifies for a symbol wholly in code set C
    };

    Set start = Set::B;
    std::vector<Step> steps;

    // Escapes in the data: "\1" to "\4" are FNC1 to FNC4, "\dNNN" the byte NNN, "\n", "\r", "\t"
    // the control characters. `text` receives the data with every escape removed.
    static QByteArray unescape(const QByteArray& data, QByteArray* text);

    // Digits only, or digits with separators (and parentheses for GS1): may go into code set C
    // from the start, as the code-set rules allow.
    static bool digitsOnly(const QByteArray& data, bool gs1, char separator);

    static Code128Plan make(const QByteArray& data, const Options& options);
};

}  // namespace ambrel::barcodes

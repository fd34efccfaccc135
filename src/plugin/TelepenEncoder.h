#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

enum class TelepenForm {
    Ascii,            // the 128 ASCII characters
    Numeric,          // digit pairs, "X" allowed as the second character of a pair
    NumericLimerick,  // seven digits and their Limerick check digit, in digit pairs
    AsciiModulo11,    // digits and their modulo-11 check character
};

// Telepen: every character as eight bits (seven and even parity), least significant first,
// between the start character "_" and the stop character "z", with the modulo-127 check character
// before the stop. Data a form cannot carry gives an empty result.
class TelepenEncoder {
public:
    static QByteArray encode(TelepenForm form, const QByteArray& data, const SymbolOptions& options);

    // The element widths of one character value (1 narrow, 3 wide), bar first.
    static QByteArray elements(int value);
};

}  // namespace ambrel::barcodes

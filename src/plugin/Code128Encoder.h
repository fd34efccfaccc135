#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

#include <vector>

namespace ambrel::barcodes {

struct Code128Plan;

// Code 128 (ISO/IEC 15417) and GS1-128 ("EAN-128"): code sets chosen from the data, digit runs
// packed into code set C, the modulo-103 check character.
class Code128Encoder {
public:
    static QByteArray encode(const QByteArray& data, bool gs1, const SymbolOptions& options);

    // The symbol character values from the start character to the check character.
    static std::vector<int> symbolValues(const QByteArray& data, bool gs1);

    // The data prepared for a thermal printer's Code 128 command: start byte (136 B, 137 C), 134
    // (FNC1), then the data with the set switches 141 (to C) and 186 (to B) and the field
    // separator 146; digits are left unpaired.
    static QByteArray ean128Encode(const QByteArray& text);

private:
    static std::vector<int> values(const Code128Plan& plan, bool gs1);
};

}  // namespace ambrel::barcodes

#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

#include <vector>

namespace ambrel::barcodes {

// The Code 128 symbols: plain Code 128 and GS1-128 ("EAN-128") with code sets chosen from the
// data, and the forms that fix the code set, complete the data with a check character, or follow
// a store's layout.
enum class Code128Form {
    Auto,         // code sets chosen from the data
    StartA,       // code set A throughout, small letters shifted
    ForcedB,      // code set B throughout
    ForcedC,      // code set C throughout: an even number of digits
    CheckLetter,  // digits and their modulo-23 check letter
    JcPenney,     // digits and a trailing "0" in code set C
    MsBel,        // 19 digits and their check digit in code set C
    MsShoe,       // digits in code set C between 3-module margins
    MsTopBottom,  // the same layout
    Gs1,          // GS1-128
    Gs1Gtin,      // "(01)" and a GTIN completed with its check digit
    Gs1Sscc,      // "(00)" and an SSCC completed with its check digit
    Gs1Leading,   // data that begins with "(01)" or "(00)", completed with the check digit
};

// Code 128 (ISO/IEC 15417) and GS1-128: digit runs packed into code set C, the modulo-103 check
// character. Data that a form cannot carry gives an empty result: a byte from 128 up (no reader
// reads FNC4's extended characters back alike), or digits that a form needs and does not get.
class Code128Encoder {
public:
    static QByteArray encode(Code128Form form, const QByteArray& data, const SymbolOptions& options);

    // The symbol character values from the start character to the check character; empty when
    // the form cannot carry the data.
    static std::vector<int> symbolValues(Code128Form form, const QByteArray& data);

    // The data prepared for a thermal printer's Code 128 command: start byte (136 B, 137 C), 134
    // (FNC1), then the data with the set switches 141 (to C) and 186 (to B) and the field
    // separator 146; digits are left unpaired. Empty for data with a byte from 128 up, which would
    // read as one of these.
    static QByteArray ean128Encode(const QByteArray& text);
};

}  // namespace ambrel::barcodes

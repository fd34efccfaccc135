#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

enum class TwoOfFiveForm {
    Industrial,  // standard 2 of 5: five bars per digit, narrow spaces
    ShortStart,  // the same digits with the short start and stop of the airline form
    Matrix,      // three bars and two spaces per digit
};

// The non-interleaved 2 of 5 symbols: two wide elements of five per digit, no check character.
// Data that is not all digits gives an empty result.
class TwoOfFiveEncoder {
public:
    static QByteArray encode(TwoOfFiveForm form, const QByteArray& data, const SymbolOptions& options);
};

}  // namespace ambrel::barcodes

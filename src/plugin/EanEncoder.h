#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// The retail symbols of the EAN/UPC family (ISO/IEC 15420), and the book, serial and music
// numbers written as EAN-13 symbols.
enum class EanForm { Ean13, UpcA, Ean8, Isbn, Ismn, Issn };

class EanEncoder {
public:
    // An empty result when the data is shorter than the form's fixed length: such a symbol
    // cannot be made, and an empty string draws nothing.
    static QByteArray encode(EanForm form, const QByteArray& data, const SymbolOptions& options);

    // The EAN check digit over the digits: weights 3 and 1 from the right, each character counted
    // as its code minus 48.
    static char checkDigit(const QByteArray& digits);
};

}  // namespace ambrel::barcodes

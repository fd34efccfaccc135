#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// The retail symbols of the EAN/UPC family (ISO/IEC 15420): EAN-13, EAN-8, UPC-A and UPC-E, the
// book, serial and music numbers written as EAN-13 symbols, and the stores' forms.
enum class EanForm {
    Ean13,
    UpcA,
    UpcE,
    Ean8,
    Isbn,
    Ismn,
    Issn,
    IsbnHeader,  // with the hyphenated number above the symbol
    IsmnHeader,
    IssnHeader,
    ItemCode,  // EAN-13 of a store's item code after its prefix, with a header
    WhSmith8,  // EAN-8 of five digits after two zeros
    Plus,      // EAN-13 with the store's header
    Pip,
};

class EanEncoder {
public:
    // An empty result when the data holds fewer digits than the form takes, or anything but
    // digits among them, or an add-on that is not two or five digits (or one on an EAN-8): such a
    // symbol cannot be made, and an empty string draws nothing. A header, when the form has one
    // and text is asked for, is the last line, after the text row.
    static QByteArray encode(EanForm form, const QByteArray& data, const SymbolOptions& options);
};

}  // namespace ambrel::barcodes

#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

#include <span>
#include <string_view>

namespace ambrel::barcodes {

// The eighteen barcode methods of the plug-in, one row each.
enum class Symbology {
    Ean13,
    Ean8,
    Itf,
    Code39,
    Code128,
    Isbn,
    Code93,
    RoyalMail,
    Postnet,
    Kix,
    UpcA,
    LibraryCodabar,
    Issn,
    Ismn,
    Codabar,
    Plessey,
    ItfNoCheck,
    Ean128,
};

// A method is a row of the barcode library (SymbolLibrary) with its settings fixed.
struct BarcodeMethod {
    Symbology symbology;
    std::string_view name;  // the method is "Barcode_" + name
    int code;               // the symbology number of the barcode library
    int variation = 0;
    bool check = true;  // add the check character
    int ratio = 5;      // wide-to-narrow setting (ITF and Code 39 read it)
};

class BarcodeMethods {
public:
    static std::span<const BarcodeMethod> all();
    static const BarcodeMethod& method(Symbology symbology);

    // What every barcode method does: runs its row of the barcode library, which clamps height and
    // size and takes the data up to its first zero byte, and returns the bar-font string. The
    // bar-width reduction is accepted and ignored: no bar is ever narrowed. Text is added only when
    // hu is 1.
    static QByteArray barcode(Symbology symbology, const QByteArray& data, int size, int height, int bwrs, int hu);
};

}  // namespace ambrel::barcodes

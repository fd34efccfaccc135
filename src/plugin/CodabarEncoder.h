#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// Codabar (AIM Codabar, also NW-7): seven elements per character and a narrow gap. The plain form
// writes the data as it comes, start and stop letters included; the library form frames 13
// characters and a modulo-10 check digit with "A" and "B".
class CodabarEncoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);
    // An empty result when the data is shorter than 13 characters.
    static QByteArray encodeLibrary(const QByteArray& data, const SymbolOptions& options);

    static char libraryCheckDigit(const QByteArray& digits);
    static constexpr int kLibraryLength = 13;
};

}  // namespace ambrel::barcodes

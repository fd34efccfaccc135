#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// Codabar (AIM Codabar, also NW-7): seven elements per character and a narrow gap. The plain form
// (no check asked) writes the data as it comes, start and stop letters included; the library form
// (check asked) frames 13 characters and a modulo-10 check digit with "A" and "B". Variant 1 adds
// a 5-unit bar and a 1-unit space after every gap.
class CodabarEncoder {
public:
    // The library form gives an empty result when the data is shorter than 13 characters.
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);
};

}  // namespace ambrel::barcodes

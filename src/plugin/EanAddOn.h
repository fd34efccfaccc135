#pragma once

#include <QByteArray>

namespace ambrel::barcodes {

// The two- and five-digit supplements after an EAN-13, UPC-A or UPC-E symbol (ISO/IEC 15420
// annex): a start pattern, each digit in set A or B as the parity rules say, and a two-module
// delimiter between digits.
class EanAddOn {
public:
    static bool valid(const QByteArray& digits);  // two or five digits

    // The bar-font characters after the main symbol's 7-module light margin, from the rest of the
    // gap (`extraGap` modules) to the add-on's own light margin.
    static QByteArray bars(const QByteArray& digits, int extraGap);

    // The text under the main symbol continues with the add-on's digits over its bars.
    static QByteArray text(const QByteArray& digits, int extraGap);

    // The gap between symbol and add-on is at least 7 modules after EAN-13 and UPC-E, 9 after
    // UPC-A.
    static constexpr int kUpcAExtraGap = 2;

    // Sets of the digits: by the value modulo 4 (two digits) or by the weighted check (five).
    static QByteArray parity(const QByteArray& digits);
};

}  // namespace ambrel::barcodes

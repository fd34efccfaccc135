#pragma once

#include <QByteArray>

#include <optional>

namespace ambrel::barcodes {

// UPC-E: a UPC-A number of number system 0 written in six digits by the zero-suppression rules of
// the UPC standard, and the reverse expansion.
class UpcE {
public:
    // The six digits of the eleven UPC-A digits (number system, manufacturer, product; no check
    // digit); nothing when the number is not of number system 0 or has too few zeros to suppress.
    static std::optional<QByteArray> suppress(const QByteArray& upcA);

    // The eleven UPC-A digits of six UPC-E digits (number system 0).
    static QByteArray expand(const QByteArray& six);

    // The sets of the six digits ('A' odd, 'B' even) that carry the check digit.
    static const char* parity(char checkDigit);
};

}  // namespace ambrel::barcodes

#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// Interleaved 2 of 5 (ISO/IEC 16390) and its fixed-length forms.
enum class ItfForm {
    Plain,
    Bearer,  // a bearer mark outside each quiet zone
    Lead,    // a leading letter (M, N, A, B, Z) or digit rewritten into two digits
    Itf14,   // 13 digits and their check digit (GTIN-14)
    Itf16,   // 15 digits and their check digit
    Itf6,    // 5 digits and their check digit
};

// Digits in pairs, the first of a pair in the bars, the second in the spaces between them.
class ItfEncoder {
public:
    // The fixed-length forms and the rewritten lead give an empty result for data they cannot
    // carry; the plain form skips characters that are not digits.
    static QByteArray encode(ItfForm form, const QByteArray& data, const SymbolOptions& options);

    // The digits actually encoded: an even count, with the check digit when one is asked for.
    static QByteArray prepare(const QByteArray& data, bool check);
};

}  // namespace ambrel::barcodes

#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// Interleaved 2 of 5 (ISO/IEC 16390): digits in pairs, the first of a pair in the bars, the
// second in the spaces between them.
class ItfEncoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);

    // The digits actually encoded: an even count, with the check digit when one is asked for.
    static QByteArray prepare(const QByteArray& data, bool check);
};

}  // namespace ambrel::barcodes

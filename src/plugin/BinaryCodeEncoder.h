#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// The SICK binary code: a number written bit by bit from its highest power of two down, a 1 bit
// as a 3-module bar and a 0 bit as a 1-module bar, each followed by a 2-module space. Data that is
// not a number from 1 to 2^64 - 1 gives an empty result.
class BinaryCodeEncoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);

    // The bits of a number, most significant first; empty for 0.
    static QByteArray bits(quint64 number);
};

}  // namespace ambrel::barcodes

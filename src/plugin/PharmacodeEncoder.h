#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// The Laetus pharmacode (one track): each number from 3 to 131070 as narrow (1-module) and wide
// (3-module) bars with 2-module spaces. The data holds one or more numbers separated by blanks;
// each becomes a symbol of its own, a light margin apart. Anything else gives an empty result.
class PharmacodeEncoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);

    // The bars of one number, left to right: 'N' narrow, 'W' wide; empty outside 3 to 131070.
    static QByteArray bars(int number);
};

}  // namespace ambrel::barcodes

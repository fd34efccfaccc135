#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// The facing identification marks A, B, C and D of US mail: nine bar positions a bar and a space
// apart, each position a bar or not. The data is the mark's letter; anything else gives an empty
// result. The marks have no text.
class FimEncoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);
};

}  // namespace ambrel::barcodes

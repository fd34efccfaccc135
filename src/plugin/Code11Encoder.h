#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// Code 11: digits and "-", five elements each and a narrow gap, between the start and stop
// character "*"; no check character. Data with any other character gives an empty result.
class Code11Encoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);
};

}  // namespace ambrel::barcodes

#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// Code 39 (ISO/IEC 16388) without check character: nine elements per character, three of them
// wide, framed by "*". Small letters are not made capitals; characters outside the set write no
// bars but stay in the text.
class Code39Encoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);
};

}  // namespace ambrel::barcodes

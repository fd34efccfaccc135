#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// Plessey: hexadecimal characters as four bits each, least significant first, a bar-and-space
// pair per bit, and the eight-bit Plessey CRC (x^8 + x^7 + x^6 + x^5 + x^3 + 1) as two more
// characters. Only 0-9 and A-F are encoded; other characters are skipped.
class PlesseyEncoder {
public:
    static QByteArray encode(const QByteArray& data, const SymbolOptions& options);

    // The two check characters of the data.
    static QByteArray crc(const QByteArray& data);
};

}  // namespace ambrel::barcodes

#pragma once

#include "plugin/BarcodeMethods.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>

namespace ambrel::barcodes::testing {

inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

// The lines of a bar-font string (the text row is the last, without CR).
inline QList<QByteArray> lines(const QByteArray& barFont) { return barFont.split('\r'); }

// The bar line of a barcode of the data, 100 wide and 26 high, with human-readable text `hu`.
inline QByteArray barLine(Symbology symbology, const QByteArray& data, int hu = 0) {
    return lines(BarcodeMethods::barcode(symbology, data, 100, 26, 0, hu)).first();
}

}  // namespace ambrel::barcodes::testing

#pragma once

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

}  // namespace ambrel::barcodes::testing

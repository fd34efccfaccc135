#pragma once

#include <QByteArray>

namespace ambrel::barcodes {

// The library-system number that the Codabar and Code 39 library forms carry: 13 characters,
// blanks left out of the symbol, a modulo-10 check digit, framed by "A" and "B".
struct LibraryNumber {
    static constexpr int kLength = 13;

    QByteArray framed;  // "A", the characters without blanks, the check digit, "B"
    QByteArray text;    // the text row: the blanks where they stood, or groups of 1, 4 and 8

    // The first 13 characters of the data; the caller makes sure there are 13.
    static LibraryNumber of(const QByteArray& data);
};

}  // namespace ambrel::barcodes

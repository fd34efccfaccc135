#pragma once

#include <QByteArray>

namespace ambrel::barcodes {

// The header lines of the book, serial and music numbers: the number as people write it, with its
// own check character, above the EAN-13 symbol that carries it.
class BookNumbers {
public:
    // "ISBN 0-306-40615-2" of the nine ISBN-10 digits before the check character (modulo 11, "X"
    // for 10). Groups 0 and 1 are hyphenated by the registrant ranges the ISBN agency publishes;
    // numbers of other groups, whose ranges are not held here, are written without hyphens.
    static QByteArray isbn(const QByteArray& nine);

    // "ISSN 0317-8471" of the seven digits before the check character (modulo 11, "X" for 10).
    static QByteArray issn(const QByteArray& seven);

    // "ISMN 979-0-2600-0043-8" of the twelve EAN digits 9790… before the check digit, hyphenated
    // by the publisher ranges of the ISMN agency; a number outside 979-0 without hyphens.
    static QByteArray ismn(const QByteArray& twelve);
};

}  // namespace ambrel::barcodes

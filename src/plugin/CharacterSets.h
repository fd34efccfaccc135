#pragma once

#include <QByteArray>

namespace ambrel::barcodes {

// The one-byte character sets a bar-font string may have to be written in.
class CharacterSets {
public:
    // Each byte from 128 up read as Mac Roman and written as the Windows-1252 byte of the same
    // character; a character that Windows-1252 lacks (the mathematical signs, the Apple logo, the
    // ligatures, several accents) becomes "?". Bytes below 128 stay as they are.
    static QByteArray macRomanToWindows1252(const QByteArray& bytes);
};

}  // namespace ambrel::barcodes

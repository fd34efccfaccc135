#pragma once

#include "plugin/SymbolOptions.h"

#include <QByteArray>

namespace ambrel::barcodes {

// The Code 39 symbols: the plain symbol and the forms that prepare their data (library number,
// Italian pharmacy code 32, German PZN, the health-industry "+" form, cuts, the Irish personal
// number with its letter), frame it with "$", or draw it with 1- and 2-module elements.
enum class Code39Form { Plain, Library, Code32, Pzn, Hibc, Cut13, Cut7, Personal, OneTwo, Dollar };

// Code 39 (ISO/IEC 16388): nine elements per character, three of them wide, framed by "*". When a
// check is asked for, the plain form and its cuts append the modulo-43 character.
class Code39Encoder {
public:
    // The plain form without check leaves characters outside the set out of the bars but keeps them
    // in the text (small letters are not made capitals); every other form, and the plain form with
    // its check, gives an empty result for data it cannot carry.
    static QByteArray encode(Code39Form form, const QByteArray& data, const SymbolOptions& options);
};

}  // namespace ambrel::barcodes

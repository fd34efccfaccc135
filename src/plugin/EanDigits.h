#pragma once

#include <cstddef>
#include <string_view>

namespace ambrel::barcodes {

// The bar-font characters of the EAN/UPC digits (ISO/IEC 15420), four elements each: space, bar,
// space, bar in sets A and B; bar, space, bar, space in set C. 190 and 214 are one-module bars,
// 196, 220 and 227 two, 202 and 232 three, 208 four.
struct EanDigits {
    static constexpr std::string_view kSetA[10] = {
        "=\xc4;\xbe", "+\xdc+\xd6", "+\xd6+\xdc", ";\xd0;\xbe", ";\xbe=\xc4",
        ";\xc4=\xbe", ";\xbe;\xd0", ".\xe8.\xe3", ".\xe3.\xe8", "=\xbe;\xc4",
    };
    static constexpr std::string_view kSetB[10] = {
        ";\xbe:\xca", ".\xe3*\xe3", "*\xe3.\xe3", ";\xbe?\xbe", ":\xca;\xbe",
        ";\xca:\xbe", "?\xbe;\xbe", "+\xd6,\xd6", ",\xd6+\xd6", ":\xbe;\xca",
    };
    static constexpr std::string_view kSetC[10] = {
        "\xca:\xbe;", "\xe3*\xe3.", "\xe3.\xe3*", "\xbe?\xbe;", "\xbe;\xca:",
        "\xbe:\xca;", "\xbe;\xbe?", "\xd6,\xd6+", "\xd6+\xd6,", "\xca;\xbe:",
    };

    // A digit in set 'A', 'B' or 'C'.
    static std::string_view glyphs(char set, char digit) {
        const std::string_view* table = set == 'A' ? kSetA : set == 'B' ? kSetB : kSetC;
        return table[digit - '0'];
    }

    static constexpr char kGuardBar = char(190);
    // Characters per digit.
    static constexpr std::size_t kGlyphs = 4;
};

}  // namespace ambrel::barcodes

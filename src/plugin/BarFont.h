#pragma once

#include <QByteArray>

#include <array>

namespace ambrel::barcodes {

// The bar font: every character draws one bar or one space of a fixed width in modules. Bar-font
// strings are one byte per character; bytes 128 to 255 are characters of their own.
class BarFont {
public:
    static constexpr char kCr = 13;
    // Drawn by the long guard bars of the EAN and UPC text row; no width of its own.
    static constexpr char kLongGuard = char(238);
    // The width byte of a character that is neither a bar nor a space: nothing to draw.
    static constexpr char kNoWidth = 111;

    // +w for a bar of w modules, -w for a space, 0 for any other character.
    static int width(char character) { return kWidths[static_cast<unsigned char>(character)]; }

    // Turns the first line of a bar-font string into widths: a bar of width w becomes the byte w,
    // a space the byte 256 - w, anything else 111. The first CR and everything after it are kept
    // as they are, and the result is as long as the input (up to its first zero byte).
    static QByteArray createWidthString(const QByteArray& barFont);

private:
    static const std::array<signed char, 256> kWidths;
};

}  // namespace ambrel::barcodes

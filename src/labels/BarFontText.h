#pragma once

#include <QByteArray>

class QPainter;

namespace ambrel::barcodes {

// The bar font in which the encoders write the text rows of the EAN and UPC family: every
// character is a bar or a space of a number of modules, a long guard bar (238) that reaches down
// into the digits, or a glyph (a digit, or the quiet-zone marks "<" and ">") seven modules wide,
// the width of one digit's bars. The engine draws the font itself, so labels need no bar font
// installed on the system; the widths come from the plug-in's own width conversion.
class BarFontText {
public:
    BarFontText(const QByteArray& line, int module, int textSize);

    qint64 advance() const { return advance_; }  // pixels
    // Draws the line with its baseline at `baseline`; bars reach up by the text size but never
    // above `top`.
    void draw(QPainter& painter, qint64 x, qint64 baseline, qint64 top) const;

    // The plug-in's width bytes: 1 to 5 a bar of that many modules, 251 to 255 a space of 5 to 1
    // modules; anything else neither (0).
    static int barModules(char width) {
        const int w = static_cast<unsigned char>(width);
        return w >= 1 && w <= 5 ? w : 0;
    }
    static int spaceModules(char width) {
        const int w = static_cast<unsigned char>(width);
        return w >= 251 ? 256 - w : 0;
    }

    static constexpr char kLongGuard = char(238);
    static constexpr int kGlyphModules = 7;

private:
    QByteArray line_;
    QByteArray widths_;
    int module_;
    int textSize_;
    qint64 advance_ = 0;
};

}  // namespace ambrel::barcodes

/*
 * Measures and draws one text row of a barcode symbol, character by character. The constructor and
 * draw() test for bar, space, long guard and glyph in the same order, so that advance() equals the
 * distance the cursor travels; a change to one needs the other.
 */
#include "labels/BarFontText.h"

#include "labels/Coordinates.h"
#include "labels/TextDrawing.h"
#include "plugin/binding/Labelcodes.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace ambrel::barcodes {

BarFontText::BarFontText(const QByteArray& line, int module, int textSize)
    : line_(line), widths_(labelcodes::CreateWidthString(line)), module_(module), textSize_(textSize) {
    // Both loops index the widths by the line's positions, so the lengths must agree. The filler
    // 111 is neither bar nor space, which leaves only long guards and glyphs.
    if (widths_.size() != line_.size()) widths_ = QByteArray(line_.size(), char(111));
    for (qsizetype i = 0; i < line_.size(); ++i) {
        // At most one of the two is above zero. With module 3, width bytes 2 and 253 and then a
        // digit add 6 + 9 + 21 = 36 pixels.
        const int modules = std::max(barModules(widths_[i]), spaceModules(widths_[i]));
        advance_ += qint64(module_) * (modules > 0 ? modules : line_[i] == kLongGuard ? 1 : kGlyphModules);
    }
}

// Positions in 64 bits, held to the coordinates where drawn: a layout may place the text anywhere.
void BarFontText::draw(QPainter& painter, qint64 x, qint64 baseline, qint64 top) const {
    using parselabels::heldRect;
    const QColor ink = painter.pen().color();
    QFont glyphs(QStringLiteral("DejaVu Sans Mono"));
    if (textSize_ > 0) glyphs.setPixelSize(textSize_);
    painter.setFont(glyphs);
    const qint64 barTop = std::max(top, baseline - textSize_);
    const qint64 module = module_;
    qint64 cursor = x;
    for (qsizetype i = 0; i < line_.size(); ++i) {
        const char c = line_[i];
        if (const int bar = barModules(widths_[i]); bar > 0) {
            painter.fillRect(heldRect(cursor, barTop, module * bar, baseline - barTop), ink);
            cursor += module * bar;
        } else if (const int space = spaceModules(widths_[i]); space > 0) {
            cursor += module * space;
        } else if (c == kLongGuard) {
            // A guard runs one text size below the baseline: with baseline 100, text size 10 and
            // top 0 it covers 90 to 110.
            painter.fillRect(heldRect(cursor, barTop, module, baseline + textSize_ - barTop), ink);
            cursor += module;
        } else {
            const qint64 cell = module * kGlyphModules;
            const QString glyph(QChar::fromLatin1(c));
            parselabels::drawTextInCell(painter, heldRect(cursor, baseline - textSize_, cell, textSize_), glyph);
            cursor += cell;
        }
    }
}

}  // namespace ambrel::barcodes

#include "labels/BarFontText.h"

#include "plugin/binding/Labelcodes.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace ambrel::barcodes {

namespace {

// Width bytes of the plug-in's conversion: 1 to 5 bars, 251 to 255 spaces, 111 no width.
int barModules(char width) {
    const int w = static_cast<unsigned char>(width);
    return w >= 1 && w <= 5 ? w : 0;
}
int spaceModules(char width) {
    const int w = static_cast<unsigned char>(width);
    return w >= 251 ? 256 - w : 0;
}

}  // namespace

BarFontText::BarFontText(const QByteArray& line, int module, int textSize)
    : line_(line), widths_(labelcodes::CreateWidthString(line)), module_(module), textSize_(textSize) {
    if (widths_.size() != line_.size()) widths_ = QByteArray(line_.size(), char(111));
    for (qsizetype i = 0; i < line_.size(); ++i) {
        const int modules = std::max(barModules(widths_[i]), spaceModules(widths_[i]));
        advance_ += module_ * (modules > 0 ? modules : line_[i] == kLongGuard ? 1 : kGlyphModules);
    }
}

void BarFontText::draw(QPainter& painter, int x, int baseline, int top) const {
    const QColor ink = painter.pen().color();
    QFont glyphs(QStringLiteral("DejaVu Sans Mono"));
    if (textSize_ > 0) glyphs.setPixelSize(textSize_);
    painter.setFont(glyphs);
    const int barTop = std::max(top, baseline - textSize_);
    int cursor = x;
    for (qsizetype i = 0; i < line_.size(); ++i) {
        const char c = line_[i];
        if (const int bar = barModules(widths_[i]); bar > 0) {
            painter.fillRect(cursor, barTop, module_ * bar, baseline - barTop, ink);
            cursor += module_ * bar;
        } else if (const int space = spaceModules(widths_[i]); space > 0) {
            cursor += module_ * space;
        } else if (c == kLongGuard) {
            painter.fillRect(cursor, barTop, module_, baseline + textSize_ - barTop, ink);
            cursor += module_;
        } else {
            const int cell = module_ * kGlyphModules;
            const QString glyph(QChar::fromLatin1(c));
            painter.drawText(QRect(cursor, baseline - textSize_, cell, textSize_), Qt::AlignHCenter | Qt::AlignBottom,
                             glyph);
            cursor += cell;
        }
    }
}

}  // namespace ambrel::barcodes

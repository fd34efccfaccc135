#include "labels/BarFontText.h"

#include "plugin/binding/Labelcodes.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace ambrel::barcodes {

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

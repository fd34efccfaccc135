#include "ui/common/RectBox.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QPainter>

#include <algorithm>

namespace ambrel::ui {

RectBox::RectBox(QWidget* parent) : Canvas(parent) {}

bool RectBox::applySetting(std::string_view key, const platform::SettingValue& value) {
    if (const auto* text = platform::asText(value); text != nullptr && key == "title") {
        title = platform::toQString(*text);
        return true;
    }
    if (const auto* rgb = platform::asRgb(value); rgb != nullptr && key == "colour") {
        colour = rgb->color();
        return true;
    }
    if (const auto* number = platform::asInt(value); number != nullptr && key == "linesize") {
        linesize = *number;
        return true;
    }
    return Canvas::applySetting(key, value);
}

void RectBox::paint(QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    const int w = g.window().width();
    const int h = g.window().height() - linesize;
    if (linesize > 0 && w > 0 && h > 0) {
        // The pen lies inside the framed rectangle, as a frame drawn with a wide pen does on the
        // layouts' drawing surface: the outline covers 0..w-1 and 0..h-1.
        const qreal half = linesize / 2.0;
        QPen pen(colour, linesize);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        const qreal radius = std::max(0.0, 7.0 - half);  // corner ovals 14 by 14 at the outer edge
        g.drawRoundedRect(QRectF(half, half, w - linesize, h - linesize), radius, radius);
    }
    if (!title.isEmpty()) {
        g.setRenderHint(QPainter::Antialiasing, false);
        g.fillRect(0, 0, w, kTitleHeight, colour);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        g.setFont(font);
        g.setPen(QColor(255, 255, 255));
        g.drawText(QPoint(16, 14), title);
    }
}

}  // namespace ambrel::ui

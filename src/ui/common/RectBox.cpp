#include "ui/common/RectBox.h"

#include "ui/common/ControlFonts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ambrel::ui {

RectBox::RectBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // A frame only decorates; clicks go to whatever it encloses.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RectBox::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing, true);
    const int w = width();
    const int h = height() - linesize;
    if (linesize > 0 && w > 0 && h > 0) {
        // The pen lies inside the framed rectangle, as a frame drawn with a wide pen does on the
        // layouts' drawing surface: the outline spans 0..w-1 and 0..h-1.
        const qreal half = linesize / 2.0;
        QPen pen(colour, linesize);
        pen.setJoinStyle(Qt::MiterJoin);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        const QRectF outline(half, half, w - linesize, h - linesize);
        const qreal radius = std::max(0.0, 7.0 - half);  // corner ovals 14 by 14 at the outer edge
        g.drawRoundedRect(outline, radius, radius);
    }
    if (!title.isEmpty()) {
        g.setRenderHint(QPainter::Antialiasing, false);
        g.fillRect(0, 0, w, kTitleHeight, colour);
        g.setPen(QColor(255, 255, 255));
        g.setFont(controlFont(u"Arial", 12, {.bold = true}));
        g.drawText(QPoint(16, 14), title);
    }
}

}  // namespace ambrel::ui

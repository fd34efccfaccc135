/*
 * Draws simple figures in plain colours on a canvas. The form, fixed at construction, picks the
 * starting colours and then the branch of paint that draws the figure. Setters and settings only
 * store colours and measures, which paint reads afresh each time together with the current size.
 * The canvas's own painting follows, on top of the figure.
 */
#include "platform/widgets/Shape.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QWidget>

namespace ambrel::platform {

Shape::Shape(QWidget* parent, Form form) : Canvas(parent), form_(form) {
    if (form == Form::PopupArrow) fill_ = Qt::black;
    // A separator is drawn in the border colour alone, so its fill colour has no effect.
    if (form == Form::Separator) border_ = QColor(160, 160, 160);
    if (form == Form::Placard) {
        fill_ = QColor(232, 232, 232);
        // Light above and dark below make the panel look raised. In the other forms these two stay
        // invalid until set, which paint takes as "use the border colour".
        topLeft_ = Qt::white;
        bottomRight_ = QColor(128, 128, 128);
    }
}

void Shape::setFillColor(const QColor& colour) {
    fill_ = colour;
    refresh();
}

void Shape::setBorderColor(const QColor& colour) {
    border_ = colour;
    refresh();
}

void Shape::setBorderWidth(int width) {
    borderWidth_ = width;
    refresh();
}

bool Shape::applySetting(std::string_view key, const SettingValue& value) {
    // The value's type is tested before the key: an unknown colour or int key is refused here, and
    // only values of other types go on to Canvas.
    if (const Rgb* colour = asRgb(value)) {
        if (key == "FillColor") {
            fill_ = colour->color();
        } else if (key == "BorderColor") {
            border_ = colour->color();
        } else if (key == "TopLeftColor") {
            topLeft_ = colour->color();
        } else if (key == "BottomRightColor") {
            bottomRight_ = colour->color();
        } else {
            return false;
        }
        return true;
    }
    if (const int* number = asInt(value)) {
        if (key == "BorderWidth") {
            borderWidth_ = *number;
        } else if (key == "OvalWidth") {
            ovalWidth_ = *number;
        } else if (key == "OvalHeight") {
            ovalHeight_ = *number;
        } else if (key == "Facing") {
            facing_ = *number;
        } else {
            return false;
        }
        return true;
    }
    return Canvas::applySetting(key, value);
}

void Shape::paint(QPainter& g) {
    const QRect area(0, 0, width(), height());
    switch (form_) {
        case Form::Rectangle:
        case Form::Placard: {
            g.fillRect(area, fill_);
            // The strips lie inside the area: at 100 by 20 with an edge of 2, the bottom one
            // starts at y 18 and the right one at x 98. The bottom and right strips come last, so
            // they own the top-right and bottom-left corners.
            const int edge = borderWidth_;
            if (edge > 0) {
                const QColor topLeft = topLeft_.isValid() ? topLeft_ : border_;
                const QColor bottomRight = bottomRight_.isValid() ? bottomRight_ : border_;
                g.fillRect(0, 0, area.width(), edge, topLeft);
                g.fillRect(0, 0, edge, area.height(), topLeft);
                g.fillRect(0, area.height() - edge, area.width(), edge, bottomRight);
                g.fillRect(area.width() - edge, 0, edge, area.height(), bottomRight);
            }
            break;
        }
        case Form::RoundRectangle: {
            g.setRenderHint(QPainter::Antialiasing);
            // A stroke is centred on its path, so the path moves in by half the border to keep the
            // outer half from being cut off: 1.5 for a border of 3.
            const qreal half = borderWidth_ / 2.0;
            QPainterPath path;
            // The oval measures are whole diameters, while Qt takes radii: 8 gives a corner radius
            // of 4.
            path.addRoundedRect(QRectF(area).adjusted(half, half, -half, -half), ovalWidth_ / 2.0, ovalHeight_ / 2.0);
            g.fillPath(path, fill_);
            // Qt draws a pen of width 0 as a one-pixel line, so no border means no stroke at all.
            if (borderWidth_ > 0) g.strokePath(path, QPen(border_, borderWidth_));
            break;
        }
        case Form::Separator:
            // The line runs along the longer side, in the middle of the shorter one; a square gets
            // a horizontal line.
            if (area.width() >= area.height()) {
                g.fillRect(0, area.height() / 2, area.width(), 1, border_);
            } else {
                g.fillRect(area.width() / 2, 0, 1, area.height(), border_);
            }
            break;
        case Form::PopupArrow:
            paintArrow(g);
            break;
    }
    Canvas::paint(g);
}

void Shape::paintArrow(QPainter& g) const {
    const int w = width(), h = height();
    QPolygon triangle;
    switch (facing_) {
        case 0:
            triangle << QPoint(0, h) << QPoint(w, h) << QPoint(w / 2, 0);
            break;
        case 2:
            triangle << QPoint(0, 0) << QPoint(0, h) << QPoint(w, h / 2);
            break;
        case 3:
            triangle << QPoint(w, 0) << QPoint(w, h) << QPoint(0, h / 2);
            break;
        // Any other value points down, as 1 does: at 10 by 6 the corners are (0,0), (10,0) and
        // (5,6).
        default:
            triangle << QPoint(0, 0) << QPoint(w, 0) << QPoint(w / 2, h);
    }
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(fill_);
    g.drawPolygon(triangle);
}

}  // namespace ambrel::platform

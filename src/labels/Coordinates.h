#pragma once

#include <QRect>
#include <QtGlobal>

#include <algorithm>

// A layout file can put an element anywhere and give it any size: sums of its positions and sizes
// are worked out in 64 bits and held here before they reach a painter, so that nothing wraps round
// onto the page.
namespace ambrel::parselabels {

// The farthest a drawing reaches from the origin either way, in device pixels: past any page at
// any resolution, and far inside the int range, near whose ends the painter's own sums wrap.
constexpr qint64 kFarthestCoordinate = qint64(1) << 24;

// The value held to the farthest coordinate either way. Inline, as a symbol's bars ask for
// thousands of them.
inline int heldCoordinate(qint64 value) { return int(std::clamp(value, -kFarthestCoordinate, kFarthestCoordinate)); }

// QRect(x, y, width, height) with its corners held to the farthest coordinate: the same rectangle
// whenever it lies within, else the part of it that does.
inline QRect heldRect(qint64 x, qint64 y, qint64 width, qint64 height) {
    // QRect keeps the last pixel, one before the far edge.
    return QRect(QPoint(heldCoordinate(x), heldCoordinate(y)),
                 QPoint(heldCoordinate(x + width - 1), heldCoordinate(y + height - 1)));
}

}  // namespace ambrel::parselabels

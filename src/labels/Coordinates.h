#pragma once

#include <QRect>
#include <QtGlobal>

// A layout file can put an element anywhere and give it any size: sums of its positions and sizes
// are worked out in 64 bits and held here before they reach a painter, so that nothing wraps round
// onto the page.
namespace ambrel::parselabels {

// The farthest a drawing reaches from the origin either way, in device pixels: past any page at
// any resolution, and far inside the int range, near whose ends the painter's own sums wrap.
constexpr qint64 kFarthestCoordinate = qint64(1) << 24;

// The value held to the farthest coordinate either way.
int heldCoordinate(qint64 value);

// QRect(x, y, width, height) with its corners held to the farthest coordinate: the same rectangle
// whenever it lies within, else the part of it that does.
QRect heldRect(qint64 x, qint64 y, qint64 width, qint64 height);

}  // namespace ambrel::parselabels

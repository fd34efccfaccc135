#include "labels/Coordinates.h"

#include <algorithm>

namespace ambrel::parselabels {

int heldCoordinate(qint64 value) { return int(std::clamp(value, -kFarthestCoordinate, kFarthestCoordinate)); }

QRect heldRect(qint64 x, qint64 y, qint64 width, qint64 height) {
    // QRect keeps the last pixel, one before the far edge.
    return QRect(QPoint(heldCoordinate(x), heldCoordinate(y)),
                 QPoint(heldCoordinate(x + width - 1), heldCoordinate(y + height - 1)));
}

}  // namespace ambrel::parselabels

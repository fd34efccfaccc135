#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QImage>

namespace ambrel::thermal {

// The rows of a one-bit label picture as the EZ printers take a picture: per dot row from the
// top, "G", a byte holding the row's byte count (the width in dots divided by 8, rounded up),
// those bytes (the row's dots from the left, the first in the top bit, black 1, the bits past the
// width white), CR; "E" and CR after the last. A dot is black when its colour is exactly black.
// A picture wider than 2,040 dots has rows longer than the count byte can say and is refused.
platform::Result<QByteArray> rasterRows(const QImage& picture);

}  // namespace ambrel::thermal

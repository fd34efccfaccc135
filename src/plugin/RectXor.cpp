/*
 * Inverts a patterned outline and its guide lines on a painter, then inverts them again after a
 * pause. The second pass cancels the first only if it touches the same pixels, so both use the
 * same geometry and drawOnce() leaves the painter's state as it found it. The wait blocks the
 * calling thread.
 */
#include "plugin/RectXor.h"

#include "plugin/PrinterFunctions.h"

#include <QPainter>

namespace ambrel::barcodes {

void RectXor::drawOnce(QPainter& painter, const Geometry& g) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A 50 % grey pattern that inverts what it covers.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(QBrush(Qt::white, Qt::Dense4Pattern), 1));
    painter.setBrush(Qt::NoBrush);
    const int left = g.x + g.offx;
    const int top = g.y + g.offy;
    const int right = g.x + g.w + g.offx;
    const int bottom = g.y + g.h + g.offy;
    // A one-pixel pen covers one pixel more than the given width: left 10 and right 20 pass 9 and
    // cover 10 to 19.
    if (right > left && bottom > top) painter.drawRect(left, top, right - left - 1, bottom - top - 1);
    painter.drawLine(g.offx3, top, left, top);
    painter.drawLine(left, g.offy3, left, top);
    painter.drawLine(right, top, g.offx2, top);
    painter.drawLine(left, bottom, left, g.offy2);
    painter.restore();
}

void RectXor::flash(QPainter& painter, const Geometry& geometry) {
    drawOnce(painter, geometry);
    PrinterFunctions::delayTicks(5);
    drawOnce(painter, geometry);
}

}  // namespace ambrel::barcodes

/*
 * Lays the tint of an even row first and lets the selection cover it; the pen is left for the
 * caller's text.
 */
#include "ui/common/RowPainter.h"

#include <QPainter>

namespace ambrel::init {

void drawcellline(QPainter& g, int row, bool selected) {
    const QRect cell = g.window();
    if (row % 2 == 0) g.fillRect(cell, QColor(232, 235, 255));
    if (!selected) {
        g.setPen(QColor(0, 0, 0));
        return;
    }
    g.fillRect(cell, QColor(66, 82, 255));
    g.setPen(QColor(255, 255, 255));
}

}  // namespace ambrel::init

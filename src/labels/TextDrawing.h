#pragma once

#include <QPointF>
#include <QRect>
#include <QString>

class QPainter;
class QTextLine;

// Texts of labels on a painter. On a raster picture Qt draws text larger than its glyph cache
// takes (64 pixels a side) from the font's outlines, and those outlines come hinted by a face that
// every size of the font shares: how they come out depends on which texts the process drew before
// at smaller sizes, so that the same label drawn twice could differ. Such text is drawn here from
// the face's glyph images at the text's own size, as smaller text always is, which come out the
// same every time. Other text, and every text on a printer or PDF page, the painter draws itself.
namespace ambrel::parselabels {

// The text on one line, its baseline starting at the point; the painter's font and pen.
void drawText(QPainter& g, const QPointF& baseline, const QString& text);
// A line of a laid-out text at the layout position.
void drawTextLine(QPainter& g, const QTextLine& line, const QPointF& position);
// The text centred across the cell and standing on its bottom.
void drawTextInCell(QPainter& g, const QRect& cell, const QString& text);

}  // namespace ambrel::parselabels

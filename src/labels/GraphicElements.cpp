/*
 * Draws the lines, rectangles, indicators and pictures of a layout. Each renderer first asks
 * drawsGraphics, then converts the millimetres of fields 4 and 5 to device pixels and draws from
 * the element's position. The painter's pen is shared state: lines and rectangles take their
 * colour from it, and an indicator that finds its colour leaves it black. Straight lines and
 * outlines are filled rectangles, which gives them exact pixel edges.
 */
#include "labels/Coordinates.h"
#include "labels/Elements.h"
#include "labels/LabelServices.h"
#include "platform/Numbers.h"
#include "platform/Pictures.h"
#include "platform/Text.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace ambrel::parselabels {

namespace {

bool drawsGraphics(const ElementCall& element) { return element.g != nullptr && !element.job->commands(); }

// The framework's pen: a square of the pen width whose corner follows the path, so that a line
// covers its start point and extends right and down from it. Ends in 64 bits: a layout may put
// them past the last coordinate.
void strokeLine(QPainter& g, qint64 x1, qint64 y1, qint64 x2, qint64 y2, int pen) {
    // A QPen of width 0 would still draw a line one pixel wide, so a zero width has to stop here.
    if (pen <= 0) return;
    const QColor ink = g.pen().color();
    if (y1 == y2) {
        // From x 10 to 30 with pen 3 the width is 23, which covers pixels 10 to 32. The minimum
        // and the absolute value let the ends come in either order.
        g.fillRect(heldRect(std::min(x1, x2), y1, std::abs(x2 - x1) + pen, pen), ink);
    } else if (x1 == x2) {
        g.fillRect(heldRect(x1, std::min(y1, y2), pen, std::abs(y2 - y1) + pen), ink);
    } else {
        g.save();
        g.setPen(QPen(ink, pen, Qt::SolidLine, Qt::SquareCap));
        // Qt centres a stroke on its path; moving both ends by half the pen puts the corner of the
        // pen on the path instead.
        const double half = pen / 2.0;
        g.drawLine(QPointF(heldCoordinate(x1) + half, heldCoordinate(y1) + half),
                   QPointF(heldCoordinate(x2) + half, heldCoordinate(y2) + half));
        g.restore();
    }
}

// An outline drawn inside the rectangle, pen wide: its four sides in one fill.
void frame(QPainter& g, qint64 x, qint64 y, qint64 w, qint64 h, int pen, const QColor& ink) {
    if (pen <= 0 || w <= 0 || h <= 0) return;
    // A side is never thicker than the rectangle itself: with pen 5 and height 3 the top and
    // bottom sides are both 3 high and cover the same area.
    const qint64 across = std::min<qint64>(pen, h);
    const qint64 down = std::min<qint64>(pen, w);
    const QRect sides[] = {heldRect(x, y, w, across), heldRect(x, y + h - across, w, across), heldRect(x, y, down, h),
                           heldRect(x + w - down, y, down, h)};
    const QPen before = g.pen();
    const QBrush brush = g.brush();
    // With a pen set, drawRects would also stroke around each side and make it thicker.
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    g.drawRects(sides, 4);
    g.setBrush(brush);
    // Later elements read their colour from this pen, so it must be back in place.
    g.setPen(before);
}

QColor colourOf(const QString& components) {
    const QStringList parts = components.split(u',');
    const auto part = [&parts](int i) {
        // A missing component counts as 0 and the rest are held to 0 to 255: "255" gives pure red,
        // "0,300,0" pure green and an empty text black.
        const double value = i < parts.size() ? platform::leadingNumber(parts.at(i)) : 0;
        return std::clamp(platform::wholeNumber(value), 0, 255);
    };
    return QColor(part(0), part(1), part(2));
}

}  // namespace

void renderLine(const ElementCall& element) {
    if (!drawsGraphics(element)) return;
    const LayoutLine& line = *element.line;
    const DeviceGeometry& geometry = *element.geometry;
    const int w = geometry.length(line.number(4));
    const int h = geometry.length(line.number(5));
    // Fields 4 and 5 are distances from the start point. The start is widened before the addition,
    // so the sum cannot overflow an int.
    strokeLine(*element.g, element.x, element.y, qint64(element.x) + w, qint64(element.y) + h,
               geometry.points(line.number(6)));
}

void renderRectangle(const ElementCall& element) {
    if (!drawsGraphics(element)) return;
    const LayoutLine& line = *element.line;
    const DeviceGeometry& geometry = *element.geometry;
    frame(*element.g, element.x, element.y, geometry.length(line.number(4)), geometry.length(line.number(5)),
          geometry.points(line.number(6)), element.g->pen().color());
}

void renderIndicator(const ElementCall& element) {
    if (!drawsGraphics(element)) return;
    const LayoutLine& line = *element.line;
    const DeviceGeometry& geometry = *element.geometry;
    const QString colours = line.value(7);
    // An empty value would match the list's first character: it picks no colour.
    const qsizetype at = element.data.isEmpty() ? -1 : platform::indexOfText(colours, element.data);
    if (at < 0) return;
    // Field 7 holds entries such as "A-255,0,0~B-0,128,0". For the data "B" the match is at 10 and
    // no "~" follows, so the entry runs to the end of the list and its colour part is "0,128,0".
    const qsizetype end = colours.indexOf(u'~', at);
    const QString entry = colours.mid(at, end < 0 ? -1 : end - at);
    const QColor colour = colourOf(entry.section(u'-', 1, 1));

    QPainter& g = *element.g;
    const int w = geometry.length(line.number(4));
    const int h = geometry.length(line.number(5));
    const QString outline = line.value(8);
    // Without field 8 the area is filled; otherwise the field is the outline's width in points.
    if (outline.isEmpty()) {
        g.fillRect(heldRect(element.x, element.y, w, h), colour);
    } else {
        frame(g, element.x, element.y, w, h, geometry.points(platform::leadingNumber(outline)), colour);
    }
    // Elements drawn after this one start from black; an indicator without a matching colour
    // returns earlier and leaves the pen alone.
    g.setPen(Qt::black);
}

void renderPicture(const ElementCall& element) {
    if (!drawsGraphics(element)) return;
    const LayoutLine& line = *element.line;
    const QString written = line.value(6);
    QImage picture;
    if (written.isEmpty()) {
        // The picture stored with a database record; a CSV row has none.
        if (element.record != nullptr && element.database != nullptr)
            picture = records().attachedPicture(*element.record, *element.database);
    } else {
        const QString& merged = element.data;
        // "C:\logo.png" counts as a full path by its colon, while a single backslash alone does
        // not make one.
        const bool fullPath = merged.contains(u':') || merged.contains(u'/') || merged.contains(QStringLiteral("\\\\"));
        QString path;
        if (fullPath) {
            path = merged;
        } else if (const QString& images = element.resources->imagesFolder(); !images.isEmpty()) {
            path = QDir(images).filePath(written);
        }
        if (!path.isEmpty()) {
            if (auto loaded = platform::loadPicture(path)) picture = *loaded;
        }
    }
    // Set before the null test, so a picture that is missing or fails to load also clears the one
    // left by an earlier element.
    element.job->currentpicture = picture;
    if (picture.isNull()) return;
    const DeviceGeometry& geometry = *element.geometry;
    // The picture is stretched to the rectangle; its own proportions are not kept.
    element.g->drawImage(
        heldRect(element.x, element.y, geometry.length(line.number(4)), geometry.length(line.number(5))), picture);
}

}  // namespace ambrel::parselabels

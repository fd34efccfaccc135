#include "labels/TextDrawing.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>

#include <cmath>

namespace ambrel::parselabels {

namespace {

// The largest glyph, in pixels a side, that Qt's raster painter draws from its glyph cache.
int largestCachedGlyph() {
    static const int largest = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set > 0 ? set : 64;
    }();
    return largest;
}

// Whether the painter would draw its font from outlines on a raster picture, as Qt decides it.
bool fromOutlines(const QPainter& g) {
    const QPaintEngine* engine = g.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || g.device() == nullptr) return false;
    const QFont& font = g.font();
    const double pixels =
        font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF() * g.device()->logicalDpiY() / 72.0;
    const double limit = largestCachedGlyph();
    return pixels * pixels * std::abs(g.combinedTransform().determinant()) > limit * limit;
}

// The glyph's coverage in the ink: every pixel the ink's colour at the coverage's strength.
QImage inked(const QImage& coverage, const QColor& ink, bool smooth) {
    const QImage alpha = coverage.convertToFormat(QImage::Format_Alpha8);
    QImage image(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    const int red = ink.red(), green = ink.green(), blue = ink.blue(), opacity = ink.alpha();
    for (int y = 0; y < alpha.height(); ++y) {
        const uchar* in = alpha.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < alpha.width(); ++x) {
            const int strength = smooth ? in[x] : (in[x] >= 128 ? 255 : 0);
            out[x] = qPremultiply(qRgba(red, green, blue, strength * opacity / 255));
        }
    }
    return image;
}

// What of the painter's own coordinates can reach its picture, with a margin of two pixels for a
// scaled picture's smoothing at the edge: a glyph of a very large text is inked only there. Kept in
// floating point, as a layout can put a text anywhere.
QRectF reachable(const QPainter& g) {
    QRectF area = g.combinedTransform().inverted().mapRect(QRectF(0, 0, g.device()->width(), g.device()->height()));
    if (g.hasClipping()) area = area.intersected(g.clipBoundingRect());
    return area.adjusted(-2, -2, 2, 2);
}

// The glyphs of the runs, their positions taken from the origin, as the face's images of them.
void drawGlyphImages(QPainter& g, const QList<QGlyphRun>& runs, const QPointF& origin) {
    const QColor ink = g.pen().color();
    const bool smooth =
        g.renderHints().testFlag(QPainter::TextAntialiasing) && !(g.font().styleStrategy() & QFont::NoAntialias);
    const QRectF area = reachable(g);
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF bounds = font.boundingRect(glyphs.at(i));
            const QPointF at = origin + positions.at(i);
            // The image's corner on whole pixels, as the painter would place it.
            const QPointF corner(std::floor(at.x()) + std::round(bounds.x()),
                                 std::round(at.y()) + std::round(bounds.y()));
            if (!area.intersects(QRectF(corner, bounds.size()).adjusted(-4, -4, 4, 4))) continue;
            const QImage coverage = font.alphaMapForGlyph(glyphs.at(i), QRawFont::PixelAntialiasing);
            if (coverage.isNull()) continue;
            const QRectF shown = QRectF(corner, QSizeF(coverage.size())).intersected(area);
            // The whole pixels of the glyph's image that can show, counted from its corner.
            const QRect part =
                QRectF(shown.topLeft() - corner, shown.size()).toAlignedRect().intersected(coverage.rect());
            if (shown.isEmpty() || part.isEmpty()) continue;
            g.drawImage(corner + QPointF(part.topLeft()), inked(coverage.copy(part), ink, smooth));
        }
    }
}

// The text laid out on one line, as the painter lays it out, from the layout's top left.
struct OneLine {
    OneLine(const QString& text, const QPainter& g) : layout(text, g.font(), g.device()) {
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
    }
    QTextLayout layout;
    QTextLine line;
};

}  // namespace

void drawText(QPainter& g, const QPointF& baseline, const QString& text) {
    if (!fromOutlines(g)) {
        g.drawText(baseline, text);
        return;
    }
    const OneLine laid(text, g);
    if (laid.line.isValid()) drawGlyphImages(g, laid.line.glyphRuns(), baseline - QPointF(0, laid.line.ascent()));
}

void drawTextLine(QPainter& g, const QTextLine& line, const QPointF& position) {
    if (!fromOutlines(g)) {
        line.draw(&g, position);
        return;
    }
    drawGlyphImages(g, line.glyphRuns(), position);
}

void drawTextInCell(QPainter& g, const QRect& cell, const QString& text) {
    if (!fromOutlines(g)) {
        g.drawText(cell, Qt::AlignHCenter | Qt::AlignBottom, text);
        return;
    }
    const OneLine laid(text, g);
    if (!laid.line.isValid()) return;
    const QRectF area(cell);
    drawGlyphImages(g, laid.line.glyphRuns(),
                    QPointF(area.x() + (area.width() - laid.line.horizontalAdvance()) / 2,
                            area.y() + area.height() - laid.line.height()));
}

}  // namespace ambrel::parselabels

// Large raster texts drawn from the face's glyph images: a text far larger than its picture gives
// the picture the same pixels as the same text on a picture large enough to hold it whole.
#include "labels/TextDrawing.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <gtest/gtest.h>

namespace ambrel::parselabels {
namespace {

using namespace Qt::StringLiterals;

QImage drawn(QSize size, const QTransform& transform, int pixels, QPointF baseline) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setRenderHint(QPainter::TextAntialiasing);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.setTransform(transform);
    QFont font = g.font();
    font.setPixelSize(pixels);
    g.setFont(font);
    g.setPen(Qt::darkBlue);
    drawText(g, baseline, u"WMgj"_s);
    g.end();
    return image;
}

TEST(TextDrawing, AGlyphLargerThanItsPictureShowsTheSamePixelsWhereItIsSeen) {
    struct Row {
        const char* name;
        QTransform transform;
        int pixels;
        QPointF baseline;
    } rows[] = {
        {"a glyph over the top left corner", {}, 900, {-150, 500}},
        {"reaching past the right and bottom edges", {}, 700, {60, 560}},
        {"scaled up, as a preview draws", QTransform::fromScale(2.5, 2.5), 300, {-20, 240}},
    };
    const QSize small(240, 180);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage whole = drawn(QSize(4000, 3000), row.transform, row.pixels, row.baseline);
        const QImage seen = drawn(small, row.transform, row.pixels, row.baseline);
        EXPECT_EQ(seen, whole.copy(QRect(QPoint(0, 0), small)));
        // Ink reached the small picture.
        EXPECT_NE(seen, drawn(small, row.transform, row.pixels, row.baseline + QPointF(10000, 0)));
    }
}

}  // namespace
}  // namespace ambrel::parselabels

/*
 * Measures and paints a width string by walking its bytes: a bar fills a rectangle and moves x on,
 * a space only moves x on. units and draw read the string alike, so an image sized by one fits
 * what the other paints.
 */
#include "plugin/WidthRenderer.h"

#include <QPainter>

namespace ambrel::barcodes {

namespace {

// +w for a bar, -w for a space, 0 for nothing.
int signedWidth(char byte) {
    // Through unsigned char, byte 255 reads as 255 even where char is signed, and comes out as -1.
    const int value = static_cast<unsigned char>(byte);
    if (value >= 1 && value <= 5) return value;
    if (value >= 251) return value - 256;
    return 0;
}

}  // namespace

int WidthRenderer::units(const QByteArray& widthString) {
    int total = 0;
    for (char byte : widthString) {
        if (byte == '\r') break;
        const int w = signedWidth(byte);
        total += w < 0 ? -w : w;
    }
    return total;
}

int WidthRenderer::draw(QPainter& painter, const QByteArray& widthString, int x, int y, int module, int height) {
    for (char byte : widthString) {
        if (byte == '\r') break;
        const int w = signedWidth(byte);
        if (w > 0) painter.fillRect(x, y, w * module, height, Qt::black);
        x += (w < 0 ? -w : w) * module;
    }
    return x;
}

QImage WidthRenderer::image(const QByteArray& widthString, const Options& options) {
    // Bytes 2, 255, 3 are 6 units; the default options make that (6 + 40) * 2 = 92 pixels.
    const int width = (units(widthString) + 2 * options.margin) * options.module;
    // The minimum of 1 avoids a null image, which QPainter cannot paint on.
    QImage picture(qMax(width, 1), options.height + 2 * options.module * 4, QImage::Format_Grayscale8);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    draw(painter, widthString, options.margin * options.module, options.module * 4, options.module, options.height);
    return picture;
}

}  // namespace ambrel::barcodes

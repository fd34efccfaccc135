#pragma once

#include <QByteArray>
#include <QImage>

class QPainter;

namespace ambrel::barcodes {

// The last step of the pipeline: draws the bar line of a width string (bytes 1 to 5 bars, 251 to
// 255 spaces, anything else nothing) with filled rectangles.
class WidthRenderer {
public:
    struct Options {
        int module = 2;   // pixels per width unit
        int height = 80;  // bar height in pixels
        int margin = 20;  // extra light margin on both sides, in units
    };

    // Width of the bar line in units.
    static int units(const QByteArray& widthString);

    // Draws the bars with their left edge at x and their top at y; returns the x after the symbol.
    static int draw(QPainter& painter, const QByteArray& widthString, int x, int y, int module, int height);

    // A grey image, white with black bars.
    static QImage image(const QByteArray& widthString, const Options& options);
};

}  // namespace ambrel::barcodes

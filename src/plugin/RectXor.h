#pragma once

class QPainter;

namespace ambrel::barcodes {

// The marker the layout designer flashes: a grey rectangle with four guide lines, drawn in XOR
// mode so that drawing it a second time restores what was there.
class RectXor {
public:
    struct Geometry {
        int offx, offy, offx3, offy3, offx2, offy2, x, y, w, h;
    };

    // Draws, waits five ticks, and draws again (which erases).
    static void flash(QPainter& painter, const Geometry& geometry);
    // One XOR drawing of the rectangle and its lines.
    static void drawOnce(QPainter& painter, const Geometry& geometry);
};

}  // namespace ambrel::barcodes

/*
 * Collects where the elements of a layout land while it is drawn, and draws the selection marks
 * from that. The renderer reports each frame through the hook, which passes it on only while a
 * design is attached; the marks therefore need a finished drawing first.
 */
#include "designer/DesignFrames.h"

#include "designer/LayoutDesign.h"

#include <QPainter>

namespace ambrel::designer {

namespace {

QRect normalised(const Frame& frame) { return QRect(frame.x, frame.y, frame.width, frame.height).normalized(); }

}  // namespace

void DesignFrames::hiliteselection(QPainter&, int x, int y, int width, int height, int lineNumber, int band) {
    if (design_ != nullptr) design_->frameDrawn(parselabels::Band(band), lineNumber, x, y, width, height);
}

void DesignFrames::drawing(LayoutDesign& design, const std::function<void()>& draw) {
    // Old frames go first, so an element that is no longer drawn keeps none.
    design.clearFrames();
    design_ = &design;
    // Whatever way the drawing ends, later drawings are no longer the design's.
    struct Reset {
        LayoutDesign*& design;
        ~Reset() { design = nullptr; }
    } reset{design_};
    draw();
}

void drawSelection(QPainter& g, const LayoutDesign& design) {
    g.save();
    g.setBrush(Qt::NoBrush);
    // Grey comes before black, so the selection shows on top when both are the same element.
    if (const std::optional<int> added = design.lastInserted()) {
        if (const std::optional<Frame> frame = design.frameOf(*added)) {
            g.setPen(QPen(QColor(224, 224, 224), 1));
            g.drawRect(normalised(*frame));
        }
    }
    if (design.hasSelection()) {
        if (const std::optional<Frame> frame = design.frameOf(design.selectedLine())) {
            g.setPen(QPen(Qt::black, 1));
            g.drawRect(normalised(*frame));
            g.fillRect(frame->x + frame->width - 5, frame->y + frame->height - 5, 5, 5, Qt::black);
        }
    }
    g.restore();
}

}  // namespace ambrel::designer

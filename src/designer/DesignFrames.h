#pragma once

#include "labels/LabelServices.h"

#include <functional>

class QPainter;

namespace ambrel::designer {

class LayoutDesign;

// The label engine's designer hook: while the designer's canvas draws the layout being edited
// (drawing), every text and barcode element that the renderer draws tells the design its frame.
// Any other drawing (a print, a PDF, a preview outside edit mode) notes and frames nothing.
class DesignFrames final : public parselabels::LayoutDesigner {
public:
    void hiliteselection(QPainter& g, int x, int y, int width, int height, int lineNumber, int band) override;

    // Runs the drawing with the design noting its frames afresh.
    void drawing(LayoutDesign& design, const std::function<void()>& draw);

private:
    LayoutDesign* design_ = nullptr;
};

// Frames the selected element (black, with a filled 5-pixel square inside its bottom-right corner,
// the resize handle) and the element added last (light grey), where the last drawing placed them.
void drawSelection(QPainter& g, const LayoutDesign& design);

}  // namespace ambrel::designer

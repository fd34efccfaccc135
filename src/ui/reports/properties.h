#pragma once

#include "platform/widgets/Window.h"

class QPainter;

namespace ambrel::designer {
class LayoutDesign;
}

namespace ambrel::ui {

class MainWindow;

// The designer's property palette "Properties": a small floating window beside the main window
// while a layout is edited. It shows the selected element (its data, alignment, and a text's
// font, size and style or a barcode's type, scale and readable text), changes one property at a
// time through a menu per row, and adds new default elements (barcode, text, line) from its three
// icon buttons. It holds no copy of the layout: every change goes into the design at once.
class properties : public platform::Window {
public:
    properties();

    static properties& instance();
    static properties* existingInstance();

    // The row whose menu opened last (0 alignment, 1 barcode type, 2 barcode scale, 3 font,
    // 4 text size, 5 text style, 6 readable text).
    int meni = 0;

    // Shows the design's selection (loadproperties); when it was not on screen, it opens as the main
    // window's tool window beside it, or over the canvas's blank right end where the screen has no
    // room beside it, covering none of the page's controls.
    void fill(MainWindow& window, const designer::LayoutDesign& design);
    // The data box has the keyboard, its text selected.
    void editData();
    // Adds a default element: 0 barcode, 1 text, 2 line.
    void addanitem(int kind);

    // Handlers.
    bool rollovers_MouseDown(int index, int x, int y);
    void ContextualMenu1_Action(const QString& item);
    bool EditField1_KeyDown(const QString& key);
    void Canvas2_MouseUp(int index, int x, int y);
    void Canvas2_Paint(int index, QPainter& g);

private:
    void paintBackdrop(const designer::LayoutDesign& design);
    void changed();
};

}  // namespace ambrel::ui

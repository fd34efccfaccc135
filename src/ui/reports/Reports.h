#pragma once

#include <QImage>

#include <functional>

namespace ambrel::ui {

// Installs the reports page, the layout designer and the report wizard: the main window's layout
// methods (doeditlayouts, printcurrentitem, printcurrentlayout, showpopular), the handlers of the
// reports page's canvas, banner, prompt, margin and scroll controls, of the element menus and of
// the report wizard, and the label engine's designer hook. Before the main window is made: the
// element menus take their rows when it opens.
void installReports();

// The pictures of the palette's icon buttons (0 barcode, 1 text, 2 line), from the application's
// resources; a null picture leaves the palette's own drawing of the icon.
void setPaletteIcons(std::function<QImage(int kind)> icons);

}  // namespace ambrel::ui

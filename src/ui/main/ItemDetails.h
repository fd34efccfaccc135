#pragma once

namespace ambrel::ui {

// Installs the item details on the main window: the Box4 buttons' handlers, the record list's
// opening and row shading, the detail list's opening of a row, the lookup client's events, and the
// main window's lookup client and item page for the internet item lookup.
void installItemDetails();

}  // namespace ambrel::ui

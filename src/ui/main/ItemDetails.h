#pragma once

namespace ambrel::ui {

// Installs the item details on the main window: the Box4 buttons' handlers, the record list's
// opening and row shading, the detail list's opening of a row and the lookup client's events.
void installItemDetails();

}  // namespace ambrel::ui

#pragma once

namespace ambrel::app {

// Wires the item details into the program: the main window's handlers and lookup, the settings
// window's connection test and reduced picture copy, and the label engine's depreciation and
// record pictures.
void installItemDetailsServices();

}  // namespace ambrel::app

#pragma once

class QPainter;

namespace ambrel::init {

// The shared look of the program's lists. Paints the background of one cell
// (the painter's window is the cell): even rows (0, 2, 4 ...) pale blue, a selected row strong
// blue. The pen colour it leaves is the colour of the cell's text: white on a selected row, black
// on every other.
void drawcellline(QPainter& g, int row, bool selected);

}  // namespace ambrel::init

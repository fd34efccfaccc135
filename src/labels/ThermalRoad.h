#pragma once

namespace ambrel::parselabels {

// Prints the current layout on the thermal label printer of the thermal settings window, as
// printer commands: the engine goes into command output with the device scale of the printer's
// resolution ("300" 4.16, "203" 2.819), the driver runs in print mode over a one-bit picture the
// size of one label, the commands go into the spool file, and the file goes to the print queue.
// Another resolution, a label of no size, or a spool file that cannot be opened print nothing.
// Afterwards, whatever happened, the engine is back in normal output at scale 1. Shows nothing.
void thermalprintlabel(int mode);

}  // namespace ambrel::parselabels

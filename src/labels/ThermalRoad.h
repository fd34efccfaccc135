#pragma once

namespace ambrel::parselabels {

// Prints the current layout on the thermal label printer of the thermal settings window, in one
// print job on a one-bit picture the size of one label, with the device scale of the printer's
// resolution ("300" 4.16, "203" 2.819). Mode 1 sends each label as printer commands (its start, its
// texts and barcodes, its end and copies); any other mode draws each label into the picture and
// sends that. The spool file is opened first and goes to the print queue afterwards. Another
// resolution, a label of no size, or a spool file that cannot be opened print nothing. Shows
// nothing.
void thermalprintlabel(int mode);

}  // namespace ambrel::parselabels

#pragma once

#include "labels/ThermalSink.h"
#include "platform/Result.h"

namespace ambrel::parselabels {

// A printer resolution as a print uses it: its dots per point (the engine's device scale) and
// the dots per millimetre of the label picture.
struct ThermalResolution {
    double scale = 0;
    double dotsPerMillimetre = 0;
};

// "300" and "203" take fixed figures (4.16 and 12, 2.819 and 8): the heads sold under those numbers
// have 12 and 8 dots a millimetre. Every other resolution takes both from its number of dots per
// inch. A text that gives no positive number has none.
platform::Result<ThermalResolution> thermalResolution(const QString& text);

// Prints the current layout on the installed thermal printer with the settings of the thermal
// printer window, in one print job on a one-bit picture the size of one label, at the device
// scale of the printer's resolution, for the labels from labelFrom to labelTo. Mode 1 sends each
// label as printer commands (its start, its texts and barcodes, its end and copies); any other
// mode draws each label into the picture and sends that. The spool file is opened first and goes
// to the print queue afterwards. A resolution of no number, a label of no size, no driver, a
// spool or log that cannot be written and a queue that refuses the file are each a failure with
// its cause; nothing is sent after one. Labels holding characters that the printer's language
// cannot send are named before the print is sent, and `decide` says whether to send it all the same
// (no decide: it is not sent).
platform::Status thermalprintlabel(int mode, const ThermalSettings& settings, const platform::Decide& decide = {});

}  // namespace ambrel::parselabels

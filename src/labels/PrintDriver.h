#pragma once

#include "labels/Parselabels.h"
#include "labels/PrintJob.h"
#include "platform/Result.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QPainter;

namespace ambrel::parselabels {

// What a job draws on: a painter (none for list and file jobs, which draw nothing), and for a
// printer or PDF the way to the next page, the pages the operator chose (a last page below 1
// meaning all) and the printed page's height in points.
struct DrawingTarget {
    QPainter* painter = nullptr;
    std::function<void()> newPage;
    int firstPage = 0;
    int lastPage = 0;
    int printHeight = 0;
    int paperHeight = 0;    // the paper's whole height on the printed page's scale; 0: the same
    bool onscreen = false;  // the reports page's preview
};

// Prints the layout that the module names (labellayoutname, or savetemplate in edit mode) once,
// through one print job (see render): on the target in the print and screen modes, into the list
// (templist) or a file asked for with a save dialog in the export modes. `query` is run when the
// layout has none (with `values` bound to its "?"); when the layout has one, `query` is replaced
// by it. Offsets are points added to every position (the page printer's page offsets). A second
// job never starts while one runs. Tells nothing: the outcome is the refusal of a layout that
// cannot print (none chosen, unreadable, empty, a first line that is no definition), the file's
// failure, or the job's (see render), for its caller to tell; a preview with no layout chosen is an
// empty canvas, and succeeds.
[[nodiscard]] platform::Status printlabel(const DrawingTarget& target, QString& query, OutputMode mode, int offsetX = 0,
                                          int offsetY = 0, const QVariantList& values = {});
// The same with every setting of the job given (the thermal road's output); the module adds the
// edit mode, the list and the record list's page.
[[nodiscard]] platform::Status printlabel(QPainter* painter, QString& query, JobSettings settings);

// Whether an output (a print, a list, a file) has a layout to read: in edit mode the design, else
// the chosen layout's file. Refused with "You have not chosen a layout" when none is chosen, or with
// the reason, naming the layout, that the file cannot be read or holds nothing that prints, so that
// no empty page, list or file goes out as if it had.
[[nodiscard]] platform::Status outputLayoutReady();
// Whether a printed page of these heights (points on the job's scale: between the margins, and the
// whole paper) holds a cell of the chosen layout's grid (see printedPageHolds), before anything goes
// to the printer.
[[nodiscard]] platform::Status printedPageReady(int printHeight, int paperHeight);

}  // namespace ambrel::parselabels

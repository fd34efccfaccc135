#pragma once

#include "platform/Result.h"

class QPainter;

namespace ambrel::parselabels {

class Layout;
class PrintJob;
struct JobSettings;

// The one drawing of a layout, for the preview, the page printer, PDF, the thermal label and the
// designer's canvas alike. Runs the job over the layout once, from a cleared job state (its
// settings kept): reads the label definition line and the header directives, opens the records
// (the layout's query on its database, a CSV file, or a run of serial numbers from the first two
// prompts) and lays one label per record into the grid of cells, column by column, page by page,
// with the page header and footer, on the painter. The layout's query, when it has one, becomes
// the job's. Printed pages outside the job's range are laid out without output. Tells nothing:
// the outcome (the job's) says why nothing was printed (a first line that is no definition, a grid
// without cells, records that could not be read, margins that leave no room for a row) and what
// the operator is to read besides; a blank layout prints nothing and says nothing.
platform::Status render(const Layout& layout, PrintJob& job, QPainter& painter);
// Whether a printed page (the settings' print mode, heights and the main window's top margin field)
// holds a cell of the layout's grid: refused for a grid without cells, and with "The page set-up's
// margins leave no room on the paper" where the margins leave less than one row.
platform::Status printedPageHolds(const Layout& layout, const JobSettings& settings);
// Whether a layout can be printed at all: not blank, and its first line its label definition
// line. Refused with the reason, which names the layout by the name given ("This layout" without).
platform::Status printableLayout(const Layout& layout, const QString& name = {});
// The same without a painter: list and file jobs, whose every record becomes a row of the list
// or file.
platform::Status render(const Layout& layout, PrintJob& job);

}  // namespace ambrel::parselabels

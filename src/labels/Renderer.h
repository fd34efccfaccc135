#pragma once

class QPainter;

namespace ambrel::parselabels {

class Layout;
class PrintJob;

// The one drawing of a layout, for the preview, the page printer, PDF, the thermal label and the
// designer's canvas alike. Runs the job over the layout once, from a cleared job state (its
// settings kept): reads the label definition line and the header directives, opens the records
// (the layout's query on its database, a CSV file, or a run of serial numbers from the first two
// prompts) and lays one label per record into the grid of cells, column by column, page by page,
// with the page header and footer, on the painter. The layout's query, when it has one, becomes
// the job's. Printed pages outside the job's range are laid out without output.
void render(const Layout& layout, PrintJob& job, QPainter& painter);
// The same without a painter: list and file jobs, whose every record becomes a row of the list
// or file.
void render(const Layout& layout, PrintJob& job);

}  // namespace ambrel::parselabels

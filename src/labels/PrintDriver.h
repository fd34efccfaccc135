#pragma once

#include "labels/Parselabels.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QPainter;

namespace ambrel::parselabels {

// What a job draws on: a painter (none for list and file jobs, which draw nothing), and for a
// printer or PDF the way to the next page and the pages the operator chose (a last page below 1
// meaning all).
struct DrawingTarget {
    QPainter* painter = nullptr;
    std::function<void()> newPage;
    int firstPage = 0;
    int lastPage = 0;
};

// Runs the layout named by labellayoutname (or savetemplate in edit mode) once: reads its label
// definition line and header directives, opens its records (the layout's query on its database,
// a CSV file, or a run of serial numbers from the first two prompts) and lays one label per record
// into the grid of cells, column by column, page by page, with the page header and footer. In
// the export modes every record becomes a row of the list or file (the file is asked for with a
// save dialog). `query` is run when the layout has none (with `values` bound to its "?"); when
// the layout has one, `query` is replaced by it. Offsets are points added to every position (the
// page printer's page offsets). A second job never starts while one runs.
void printlabel(const DrawingTarget& target, QString& query, OutputMode mode, int offsetX = 0, int offsetY = 0,
                const QVariantList& values = {});

}  // namespace ambrel::parselabels

#pragma once

#include "data/Connections.h"

#include <QString>

namespace ambrel::platform {
class RecordSet;
}

// The count, the totals and the per-label calculations that a layout's header asks for; their
// texts reach the page through the codes "/c" and "/v" followed by a slot number.
namespace ambrel::parselabels {

class PrintJob;

// "<Count|query|database": the first column of the query's first row becomes the job's count text.
void getglobcount(PrintJob& job, const QString& line);
// "<Total|query|database": the first column of the first row, with two decimals, fills the job's
// total slot gcalc (the caller advances gcalc).
void getcalcs(PrintJob& job, const QString& line);
// "<Calculations|query|database|expression|...": each expression from field 4 on fills slot 1, 2
// and on for the current record; "sum(expression)" adds its value to the slot at every label, so
// the slot keeps a running sum over the job.
void getlinecalcs(PrintJob& job, const platform::Database* database, const QString& line,
                  const platform::RecordSet* record);

// A total's text (two decimals) and the number it reads back as; sums are kept as these texts.
QString totalText(double value);
double totalValue(const QString& text);

}  // namespace ambrel::parselabels

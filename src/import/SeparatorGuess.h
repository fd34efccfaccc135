#pragma once

#include "import/CSVRecordSet.h"

#include <QString>

#include <optional>

// A file that spreadsheets wrote with another separator reads, by commas, as records whose fields
// are cut wherever a value holds a comma (a decimal comma, a quoted name). Told before the import
// writes anything, the operator decides whether it goes on; the reader itself keeps separating by
// commas.
namespace ambrel::importstuff {

// "This file seems to separate its fields with semicolons; the import reads commas." when
// semicolons (or tabs) give each of the file's first records that is not empty the same number of
// fields, more than one, and commas do not; quotes count as the reader counts them. The separator
// that gives more fields is told where both do. Nothing otherwise: a file that commas read into
// records of equal fields is a comma file.
std::optional<QString> otherSeparator(const QString& path, CSVLimits limits = {});

}  // namespace ambrel::importstuff

#pragma once

#include "import/CSVRecordSet.h"

#include <QString>

#include <optional>

// A file that spreadsheets wrote with another separator reads, by commas, as records of one field
// each that hold the real separators. Told before the import writes anything, the operator decides
// whether it goes on; the reader itself keeps separating by commas.
namespace ambrel::importstuff {

// "This file seems to separate its fields with semicolons; the import reads commas." when every
// record of the file that is not empty is one field holding semicolons (or tabs); nothing
// otherwise. Reading stops at the first record that is not so.
std::optional<QString> otherSeparator(const QString& path, CSVLimits limits = {});

}  // namespace ambrel::importstuff

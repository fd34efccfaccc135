#pragma once

#include <QString>

namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::parselabels {

class PrintJob;

// A field of a record related to the one being printed: the reference is the table name, ".",
// the field name and one closing character (normally ">"). "main" names the printed record
// itself; any other table name picks the first of the job's relationship lines 3 to 6 whose text
// holds it, runs its query (placeholders bound) and reads the field from the first row. Nothing
// found gives empty text. A relationship that needs itself, directly or through others, gives
// empty text instead of looking itself up again.
QString relatedfieldformat(PrintJob& job, const QString& reference, const platform::RecordSet* record);

}  // namespace ambrel::parselabels

#include "import/CSVField.h"

#include "platform/Text.h"

namespace ambrel::importstuff {

// A U+FEFF that a cell begins with is the cell's own: the file's mark never reaches a cell.
QString CSVField::stringValue() const { return platform::textFromFileBytes(myValue_, false); }

}  // namespace ambrel::importstuff

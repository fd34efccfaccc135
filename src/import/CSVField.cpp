#include "import/CSVField.h"

#include "platform/Text.h"

namespace ambrel::importstuff {

QString CSVField::stringValue() const { return platform::textFromFileBytes(myValue_, fileStart_); }

}  // namespace ambrel::importstuff

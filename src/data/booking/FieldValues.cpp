/*
 * Counts each reset before calling onReset, if one is set.
 */
#include "data/booking/FieldValues.h"

namespace ambrel::datastore {

void FieldValues::resetbookingscreen() {
    ++resets;
    if (onReset) onReset();
}

}  // namespace ambrel::datastore

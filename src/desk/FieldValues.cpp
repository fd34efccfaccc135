/*
 * Counts a reset of the in-memory fields and then runs the hook if one is set; the stored values
 * stay unless the hook changes them.
 */
#include "desk/FieldValues.h"

namespace ambrel::desk {

void FieldValues::resetbookingscreen() {
    ++resets;
    if (onReset) onReset();
}

}  // namespace ambrel::desk

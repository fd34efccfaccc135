/*
 * Resets the module's two values through the references bound to globals.
 */
#include "core/Databaseutils.h"

namespace ambrel::databaseutils {

void resetState() {
    servertype = 0;
    dontbackup = false;
}

}  // namespace ambrel::databaseutils

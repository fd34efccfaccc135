#pragma once

namespace ambrel {

// Puts the state of the init, datastore, databaseutils, thermalprinter and mainmod modules back to a
// fresh start (tests).
void resetModuleState();

}  // namespace ambrel

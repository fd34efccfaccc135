#pragma once

namespace ambrel {

// Puts the state of the init, datastore, databaseutils and thermalprinter modules back to a fresh start
// (tests).
void resetModuleState();

}  // namespace ambrel

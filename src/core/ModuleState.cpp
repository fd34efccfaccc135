/*
 * Resets five modules by assigning each a newly built Globals.
 */
#include "core/ModuleState.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "core/MainMod.h"
#include "core/ThermalPrinter.h"

namespace ambrel {

void resetModuleState() {
    // Assigning into the existing object keeps references such as init::userlevel bound, and they
    // read the defaults at once.
    init::globals = init::Globals();
    datastore::globals = datastore::Globals();
    databaseutils::globals = databaseutils::Globals();
    thermalprinter::globals = thermalprinter::Globals();
    mainmod::globals = mainmod::Globals();
}

}  // namespace ambrel

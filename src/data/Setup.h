#pragma once

#include "platform/Result.h"

// Making the databases ready at start-up.
namespace ambrel::databaseutils {

// On ODBC connects the shared connection anew; while init::initialsetup is -1 creates the
// missing databases and brings every table to this version's layout; on the server back ends
// checks that the four databases can be reached. A failure when one cannot; a database that cannot
// be created ends the program. What failed on the way comes with the outcome.
platform::Status initialisedatabasesA();

}  // namespace ambrel::databaseutils

#pragma once

#include "data/TestBackends.h"

namespace ambrel::testing {

enum class Role { Items, Users, Locations, Log };

// The tables that the set-up must leave in the database of a role, written down from the
// program's documented layout (not from its schema code), in the form LiveSchema reports them.
LiveSchema expectedSchema(Backend backend, Role role);
// The indexes of the database of a role besides the primary keys, in the form liveIndexes reports them.
QStringList expectedIndexes(Backend backend, Role role);
// On ODBC every role shares one data source, with a picture table per record type.
LiveSchema expectedOdbcSchema();

}  // namespace ambrel::testing

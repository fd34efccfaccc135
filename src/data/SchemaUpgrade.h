#pragma once

#include "platform/Database.h"
#include "platform/Result.h"

#include <QString>

// Bringing the tables of a database to this version's layout.
namespace ambrel::databaseutils {

// Creates the table of the key ("items", "users", "locations", "log", "curlist", "loclist",
// "reservelist", "depositlist", "complist") in the named database when it is missing, and adds
// the columns that a table of an earlier version lacks. "items", "users" and "locations" also
// look after their picture table, "log" after "transdata". A failing statement's message is kept
// and the next one runs; nothing is retried or undone. The messages come back with a success.
platform::Status dbcreatetablesB(const QString& database, const QString& key);
// On a table that is there already: widens the key columns that an earlier version made narrower
// and makes the missing indexes, as the set-up does, and the substring index where it is missing,
// made for other columns, or short of rows (filled from the rows there in steps after the start,
// SubstringIndexUpkeep.h); nothing else. Run at every start, so that a database of an earlier
// version gets them without a new set-up.
platform::Status fitExistingTable(const QString& database, const QString& key);
// Creates the picture table of the items (kind 0), users (1) or locations (2) on an open database.
platform::Status createpicturetable(platform::Database& db, int kind);

}  // namespace ambrel::databaseutils

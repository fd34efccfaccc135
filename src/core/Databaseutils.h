#pragma once

// State of the database access module that the preference files and the connection dialog
// read and write too.
namespace ambrel::databaseutils {

// The flavour of an ODBC source, by its code in the connection file; any code but SqlServer is
// a generic source.
enum class OdbcDialect : int {
    SqlServer = 0,
    Generic = 1,
};

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    OdbcDialect servertype = OdbcDialect::SqlServer;
    // Set once an embedded database file failed to open; the quit-time backup then does nothing.
    bool dontbackup = false;
};

inline Globals globals;

inline OdbcDialect& servertype = globals.servertype;
inline bool& dontbackup = globals.dontbackup;

}  // namespace ambrel::databaseutils

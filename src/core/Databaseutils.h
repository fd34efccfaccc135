#pragma once

// State of the database access module that the preference files and the connection dialog
// read and write too.
namespace ambrel::databaseutils {

// ODBC dialect: 0 SQL Server, any other value a generic ODBC source.
inline int servertype = 0;
// Set once an embedded database file failed to open; the quit-time backup then does nothing.
inline bool dontbackup = false;

void resetState();

}  // namespace ambrel::databaseutils

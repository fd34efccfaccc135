#pragma once

#include <QString>

// State of the record store's "datastore" module that other subsystems read and write: the
// connection settings, the start-up flag and the parts of the next generated IDs.
namespace ambrel::datastore {

// Back end: 0 embedded files, 1 MySQL, 2 ODBC, 3 the database server; anything else none.
inline int server = 0;
inline QString host;          // MySQL or database server host
inline QString host2;         // kept in the connection file, used by no connection
inline QString host3;
inline QString host4;         // ODBC data source of the shared connection
inline QString host5;
inline QString databasename;  // database on a server back end; ODBC data source name
inline QString datalocation;  // folder of the embedded files, ending with a separator, or empty
inline QString dbusername;
inline QString dbpassword;

// True while the program starts up or loads settings; handlers that test it do nothing meanwhile.
inline bool startingup = false;
// 2 once the database settings were opened from the preferences.
inline int dbsctrl = 0;

// Prefix, counter part and suffix of the next generated user, item and location IDs.
inline QString nextuserprefix;
inline QString nextuserbody;
inline QString nextusersuffix;
inline QString nextitemprefix;
inline QString nextitembody;
inline QString nextitemsuffix;
inline QString nextlocprefix;
inline QString nextlocbody;
inline QString nextlocsuffix;

void resetState();

}  // namespace ambrel::datastore

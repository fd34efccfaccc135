#pragma once

#include "platform/Database.h"

#include <QString>

// State of the record store's "datastore" module that other subsystems read and write: the
// connection settings, the start-up flag and the parts of the next generated IDs.
namespace ambrel::datastore {

// Where the connection dialog was opened from.
enum class DatabaseSettingsOrigin : int {
    StartUp = 0,
    Preferences = 2,  // the preferences' "Database Settings" command; kept for the rest of the run
};

// The module's values, each with the default of a fresh start written here once.
struct Globals {
    // The back end, by its number in the connection file; a number of no back end means none.
    platform::DatabaseBackend server = platform::DatabaseBackend::Embedded;
    QString host;   // MySQL or database server host
    QString host2;  // kept in the connection file, used by no connection
    QString host3;
    QString host4;  // ODBC data source of the shared connection
    QString host5;
    QString databasename;  // database on a server back end; ODBC data source name
    QString datalocation;  // folder of the embedded files, ending with a separator, or empty
    QString dbusername;
    QString dbpassword;

    // True while the program starts up or loads settings; handlers that test it do nothing meanwhile.
    bool startingup = false;
    // The user name and password prompt's outcome: -1 while it is open, 1 OK, 0 Cancel.
    int dbuserret = 0;
    DatabaseSettingsOrigin dbsctrl = DatabaseSettingsOrigin::StartUp;

    // Prefix, counter part and suffix of the next generated user, item and location IDs.
    QString nextuserprefix;
    QString nextuserbody;
    QString nextusersuffix;
    QString nextitemprefix;
    QString nextitembody;
    QString nextitemsuffix;
    QString nextlocprefix;
    QString nextlocbody;
    QString nextlocsuffix;
};

inline Globals globals;

// The module's names for its values, as the rest of the program uses them.
inline platform::DatabaseBackend& server = globals.server;
inline QString& host = globals.host;
inline QString& host2 = globals.host2;
inline QString& host3 = globals.host3;
inline QString& host4 = globals.host4;
inline QString& host5 = globals.host5;
inline QString& databasename = globals.databasename;
inline QString& datalocation = globals.datalocation;
inline QString& dbusername = globals.dbusername;
inline QString& dbpassword = globals.dbpassword;
inline bool& startingup = globals.startingup;
inline int& dbuserret = globals.dbuserret;
inline DatabaseSettingsOrigin& dbsctrl = globals.dbsctrl;
inline QString& nextuserprefix = globals.nextuserprefix;
inline QString& nextuserbody = globals.nextuserbody;
inline QString& nextusersuffix = globals.nextusersuffix;
inline QString& nextitemprefix = globals.nextitemprefix;
inline QString& nextitembody = globals.nextitembody;
inline QString& nextitemsuffix = globals.nextitemsuffix;
inline QString& nextlocprefix = globals.nextlocprefix;
inline QString& nextlocbody = globals.nextlocbody;
inline QString& nextlocsuffix = globals.nextlocsuffix;

}  // namespace ambrel::datastore

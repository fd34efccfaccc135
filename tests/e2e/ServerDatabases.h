#pragma once

#include "data/TestBackends.h"

#include <QString>

// Roads of the program on databases of the test MariaDB server.
namespace ambrel::e2e {

// The program's databases on the server under names of the road's own, made as a first desk's
// set-up makes them; this process's own connections lead to them too.
void makeServerDatabases(const testing::MariaDb& server);
void dropServerDatabases(testing::MariaDb& server);

// What the connection settings name: the server and the databases, in their order of the file.
struct Connection {
    QString host;
    QString items, users, log, disp, loc;
};
// The connection of makeServerDatabases at this host.
Connection serverDatabasesAt(const QString& host);
// The connection settings in the application folder as the database page writes them, and the
// log-on (an earlier version's file, which holds the password, stands in for the keyring that
// the test desktop lacks).
void writeConnection(const QString& home, const Connection& connection, const testing::MariaDb& server);

}  // namespace ambrel::e2e

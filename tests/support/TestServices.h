#pragma once

#include <QString>

// The services that ./test.sh starts for the tests, as it announces them in the environment.
// A test that needs one and does not find it fails: these tests are never skipped.
namespace ambrel::testing {

struct MysqlServer {
    QString host;  // 127.0.0.1
    int port = 0;
    QString user;
    QString password;
    QString socket;  // the server's socket file, for the command-line client
};

struct OdbcSource {
    QString dsn;       // a data source of the test odbc.ini, on the MariaDB server above
    QString database;  // the database it logs on to
};

// Fail the calling test (gtest FAIL) when absent; return the settings otherwise.
MysqlServer mysqlServer();
OdbcSource odbcSource();
// The CUPS scheduler of the tests (the CUPS_SERVER value), with queues "AmbrelOffice" (the
// default) and "AmbrelLabels" on file devices.
QString cupsServer();

}  // namespace ambrel::testing

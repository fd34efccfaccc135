/*
 * Reads the settings of each test service from environment variables, anew at every call. A
 * missing host, data source name or CUPS server is recorded as a failure of the running test, and
 * the caller still gets the settings back, empty as they are.
 */
#include "support/TestServices.h"

#include <gtest/gtest.h>

namespace ambrel::testing {

namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

}  // namespace

MysqlServer mysqlServer() {
    // Only the host is checked; a port that is absent or no number becomes 0.
    MysqlServer server{env("AMBREL_TEST_MYSQL_HOST"), env("AMBREL_TEST_MYSQL_PORT").toInt(),
                       env("AMBREL_TEST_MYSQL_USER"), env("AMBREL_TEST_MYSQL_PASSWORD"),
                       env("AMBREL_TEST_MYSQL_SOCKET")};
    EXPECT_FALSE(server.host.isEmpty()) << "No MariaDB server: run the tests through ./test.sh";
    return server;
}

OdbcSource odbcSource() {
    OdbcSource source{env("AMBREL_TEST_ODBC_DSN"), env("AMBREL_TEST_ODBC_DATABASE")};
    EXPECT_FALSE(source.dsn.isEmpty()) << "No ODBC data source: run the tests through ./test.sh";
    return source;
}

QString cupsServer() {
    const QString server = env("CUPS_SERVER");
    EXPECT_FALSE(server.isEmpty()) << "No CUPS scheduler: run the tests through ./test.sh";
    return server;
}

}  // namespace ambrel::testing

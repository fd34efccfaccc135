// What a back end's failure means, from what its driver reports: the states and numbers below are
// those that the drivers give (MariaDB Connector/ODBC, Microsoft's ODBC driver for SQL Server,
// psqlODBC; Qt's MySQL and SQLite drivers), in ODBC 3's form and in ODBC 2's where Qt's ODBC driver
// asks for that.
#include "platform/SqlFailures.h"

#include <gtest/gtest.h>

namespace {

using namespace ambrel::platform;
using namespace Qt::StringLiterals;

TEST(SqlFailures, EachDriversStatesAndNumbersAreClassified) {
    enum Kind { None, Busy, Duplicate, Lost };
    const struct {
        const char* name;
        DatabaseBackend backend;
        SqlFailure failure;
        Kind kind;
    } rows[] = {
        // MariaDB through ODBC, as the driver reports it to Qt's ODBC driver (ODBC 2 states).
        {"MariaDB, lost connection",
         DatabaseBackend::Odbc,
         {2013, u"08S01"_s, u"Lost connection to server during query"_s},
         Lost},
        {"MariaDB, lock wait timeout",
         DatabaseBackend::Odbc,
         {1205, u"S1000"_s, u"Lock wait timeout exceeded; try restarting transaction"_s},
         Busy},
        {"MariaDB, deadlock",
         DatabaseBackend::Odbc,
         {1213, u"40001"_s, u"Deadlock found when trying to get lock"_s},
         Busy},
        {"MariaDB, duplicate entry", DatabaseBackend::Odbc, {1062, u"23000"_s, u"Duplicate entry 'A1'"_s}, Duplicate},
        {"MariaDB, missing table", DatabaseBackend::Odbc, {1146, u"S0002"_s, u"Table doesn't exist"_s}, None},
        {"MariaDB, NULL where none may go",
         DatabaseBackend::Odbc,
         {1048, u"23000"_s, u"Column cannot be null"_s},
         None},
        // SQL Server: a link that fails mid-statement and a query time-out carry no number of their own.
        {"SQL Server, communication link failure",
         DatabaseBackend::Odbc,
         {0, u"08S01"_s, u"Communication link failure"_s},
         Lost},
        {"SQL Server, connection gone at the commit",
         DatabaseBackend::Odbc,
         {0, u"08003"_s, u"Connection not open"_s},
         Lost},
        {"SQL Server, time-out expired", DatabaseBackend::Odbc, {0, u"HYT00"_s, u"Query timeout expired"_s}, Busy},
        {"SQL Server, time-out expired (ODBC 2)", DatabaseBackend::Odbc, {0, u"S1T00"_s, u"Timeout expired"_s}, Busy},
        {"SQL Server, deadlock victim",
         DatabaseBackend::Odbc,
         {1205, u"40001"_s, u"chosen as the deadlock victim"_s},
         Busy},
        {"SQL Server, lock request time-out",
         DatabaseBackend::Odbc,
         {1222, u"HY000"_s, u"Lock request time out"_s},
         Busy},
        {"SQL Server, primary key violation",
         DatabaseBackend::Odbc,
         {2627, u"23000"_s, u"Violation of PRIMARY KEY"_s},
         Duplicate},
        {"SQL Server, syntax error", DatabaseBackend::Odbc, {102, u"42000"_s, u"Incorrect syntax"_s}, None},
        // PostgreSQL: its own states, numbers that say nothing.
        {"PostgreSQL, deadlock detected", DatabaseBackend::Odbc, {1, u"40P01"_s, u"deadlock detected"_s}, Busy},
        {"PostgreSQL, serialization failure", DatabaseBackend::Odbc, {1, u"40001"_s, u"could not serialize"_s}, Busy},
        {"PostgreSQL, lock time-out",
         DatabaseBackend::Odbc,
         {1, u"55P03"_s, u"canceling statement due to lock timeout"_s},
         None},
        {"PostgreSQL, unique violation", DatabaseBackend::Odbc, {1, u"23505"_s, u"duplicate key value"_s}, Duplicate},
        {"PostgreSQL, server closed the connection", DatabaseBackend::Odbc, {1, u"08006"_s, u"server closed"_s}, Lost},
        // The data source named by no driver: no state, no number.
        {"a missing data source", DatabaseBackend::Odbc, {0, u""_s, u"Data source name not found"_s}, None},
        // Qt's MySQL driver: numbers only.
        {"MySQL, server gone", DatabaseBackend::MySql, {2006, {}, u"MySQL server has gone away"_s}, Lost},
        {"MySQL, lost connection", DatabaseBackend::MySql, {2013, {}, {}}, Lost},
        {"MySQL, lock wait timeout", DatabaseBackend::MySql, {1205, {}, {}}, Busy},
        {"MySQL, deadlock", DatabaseBackend::MySql, {1213, {}, {}}, Busy},
        {"MySQL, duplicate entry", DatabaseBackend::MySql, {1062, {}, {}}, Duplicate},
        {"MySQL, a number that is SQL Server's lock time-out", DatabaseBackend::MySql, {1222, {}, {}}, None},
        // SQLite: primary and extended result codes.
        {"SQLite, busy", DatabaseBackend::Embedded, {5, {}, u"database is locked"_s}, Busy},
        {"SQLite, busy recovery", DatabaseBackend::Embedded, {261, {}, {}}, Busy},
        {"SQLite, table locked", DatabaseBackend::Embedded, {6, {}, {}}, Busy},
        {"SQLite, unique constraint", DatabaseBackend::Embedded, {2067, {}, {}}, Duplicate},
        {"SQLite, a number that is MySQL's lock wait timeout", DatabaseBackend::Embedded, {1205, {}, {}}, None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DatabaseErrorKind expected{
            .busy = row.kind == Busy, .duplicateKey = row.kind == Duplicate, .connectionLost = row.kind == Lost};
        const DatabaseErrorKind kind = classifySqlFailure(row.backend, row.failure);
        EXPECT_EQ(kind.busy, expected.busy);
        EXPECT_EQ(kind.duplicateKey, expected.duplicateKey);
        EXPECT_EQ(kind.connectionLost, expected.connectionLost);
    }
}

}  // namespace

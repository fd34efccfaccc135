#pragma once

#include "data/DataTest.h"
#include "data/ExpectedSchema.h"
#include "data/TestBackends.h"

#include <QStringList>

#include <memory>
#include <string>

namespace ambrel::testing {

class DroppingRelay;

// Runs a test on one real back end: an embedded folder of its own, or databases of their own on
// the MariaDB server of the tests (directly, or through the ODBC data source), dropped at the end.
class BackendTest : public DataTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    Backend backend() const { return GetParam(); }
    const QString& databaseOf(Role role) const;
    // The database on the server that holds the tables of a role (on ODBC the one source's).
    const QString& serverDatabase(Role role) const;
    // The tables of the database of a role, as the back end keeps them.
    LiveSchema liveSchema(Role role);
    QStringList liveIndexes(Role role);
    // The bytes that a query's first value holds on the server, as hexadecimal (server back ends).
    QString storedHex(Role role, const QString& query, const QVariantList& values = {});
    // Every connection of the program to the server goes through the relay from now on (MariaDB,
    // directly or through the ODBC data source).
    void routeThrough(const DroppingRelay& relay);

    std::unique_ptr<MariaDb> server_;
    QString odbcDatabase_;
    QStringList dropAtEnd_;
};

std::string describe(const LiveSchema& schema);
std::string backendParamName(const ::testing::TestParamInfo<Backend>& info);

}  // namespace ambrel::testing

// The SQLSTATE of a failure on the ODBC back end comes from the driver's diagnostic records (Qt's
// ODBC driver gives only the data source's number), for a statement and for the connection's own
// commit, and a connection that the server ends is known to be lost.
#include "platform/SqlDatabase.h"
#include "platform/SqlFailures.h"
#include "support/TestServices.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

#include <gtest/gtest.h>

namespace {

using namespace ambrel::platform;
using namespace Qt::StringLiterals;

TEST(OdbcDiagnostics, TheStateOfAFailureComesFromTheDriversRecords) {
    const ambrel::testing::OdbcSource source = ambrel::testing::odbcSource();
    // A second connection of the server's own client ends the first.
    QSqlDatabase other = QSqlDatabase::addDatabase(u"QODBC"_s, u"odbc-diagnostics-other"_s);
    other.setDatabaseName(source.dsn);
    ASSERT_TRUE(other.open());
    {
        SqlDatabase db({.backend = DatabaseBackend::Odbc, .driver = u"QODBC"_s, .dataSource = source.dsn});
        ASSERT_TRUE(db.connect());
        EXPECT_FALSE(db.execute(u"select * from no_such_table_here"_s));
        EXPECT_FALSE(db.errorIsConnectionLost());

        ASSERT_TRUE(db.transaction());
        auto id = db.select(u"select connection_id()"_s);
        ASSERT_TRUE(id);
        const QString connection = id->value(1).toString();
        id.reset();
        QSqlQuery kill(other);
        ASSERT_TRUE(kill.exec(u"kill connection "_s + connection));
        EXPECT_FALSE(db.commit());
        EXPECT_TRUE(db.errorIsConnectionLost()) << db.errorMessage().toStdString();
        EXPECT_FALSE(db.stillThere());
    }
    // The states as the records hold them, read through the handles that Qt gives.
    QSqlDatabase raw = QSqlDatabase::addDatabase(u"QODBC"_s, u"odbc-diagnostics"_s);
    raw.setDatabaseName(source.dsn);
    ASSERT_TRUE(raw.open());
    {
        QSqlQuery missing(raw);
        EXPECT_FALSE(missing.exec(u"select * from no_such_table_here"_s));
        // ODBC 2's name of 42S02, as Qt's driver asks the driver manager for ODBC 2.
        EXPECT_EQ(odbcState(missing.result()->handle(), OdbcHandle::Statement), u"S0002"_s);
        EXPECT_EQ(odbcState(QVariant::fromValue(42), OdbcHandle::Statement), QString());

        QSqlQuery id(raw);
        ASSERT_TRUE(raw.transaction());
        ASSERT_TRUE(id.exec(u"select connection_id()"_s) && id.next());
        QSqlQuery kill(other);
        ASSERT_TRUE(kill.exec(u"kill connection "_s + id.value(0).toString()));
        EXPECT_FALSE(raw.commit());
        EXPECT_EQ(odbcState(raw.driver()->handle(), OdbcHandle::Connection), u"08S01"_s);
    }
    raw.close();
    other.close();
    QSqlDatabase::removeDatabase(u"odbc-diagnostics"_s);
    QSqlDatabase::removeDatabase(u"odbc-diagnostics-other"_s);
}

}  // namespace

// Log-ons and database creation on the MySQL and ODBC back ends, against the test server.
#include "data/BackendTest.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/upgrade/Setup.h"
#include "support/TestServices.h"

namespace {

using namespace ambrel::databaseutils;
namespace datastore = ambrel::datastore;
namespace init = ambrel::init;
using ambrel::testing::Backend;
using ambrel::testing::BackendTest;
using ambrel::testing::MariaDb;
using ambrel::testing::uniqueDatabaseName;

using namespace Qt::StringLiterals;

// The whole message, with no cause after it. The tests compare it in full or as both start and
// end, so a cause added behind it would make them fail.
const QString kNoAccess = QStringLiteral("Cannot access database(s). Please check access privileges");

using NetworkBackEndTest = BackendTest;

// The name holds a backtick, spaces, both quote marks and a semicolon, which would break or end a
// statement that took it in unquoted.
TEST_P(NetworkBackEndTest, CreatingADatabaseQuotesItsNameWhateverItHolds) {
    // If this table cannot be made, the test stops here, since the creation would then fail for a
    // reason that has nothing to do with the name.
    if (backend() == Backend::Odbc) {
        // The log-on for creating probes the data source for its items table first.
        ASSERT_TRUE(
            server_->exec(QStringLiteral("create table `%1`.items (itemfield0 varchar(50))").arg(odbcDatabase_)));
    }
    const QString name = uniqueDatabaseName(QStringLiteral("we`ird 'na\"me; drop"));
    dropAtEnd_.append(name);
    ambrel::platform::tell(createnewdb(name));
    // The name is bound as a parameter, so this check does not lean on the quoting it tests. The
    // one row expected shows that the server holds the name letter for letter.
    EXPECT_EQ(server_->column(
                  QStringLiteral("select schema_name from information_schema.schemata where schema_name = ?"), {name}),
              QStringList{name});
    EXPECT_EQ(responder_.messages(), QStringList());
}

// The back ends fail in different ways: on MySQL one of the four databases is absent, on ODBC the
// source itself is unknown. Either way the general message must come once, not once for each
// database.
TEST_P(NetworkBackEndTest, SetUpReportsOnceThatADatabaseCannotBeReached) {
    datastore::startingup = true;
    init::initialsetup = init::SetupState::Ready;
    if (backend() == Backend::MySql) {
        // Every database but the locations one.
        for (const QString& name : {init::itemsbase, init::userbase, init::logbase})
            ambrel::platform::tell(createnewdb(name));
    } else {
        datastore::host4 = QStringLiteral("nosuchsource");
    }
    EXPECT_FALSE(ambrel::testing::told(initialisedatabasesA()));
    // The lists are compared whole, so order and number count. ODBC gives the driver manager's
    // refusal first and then the general message without a cause; MySQL gives the general message
    // alone, with the cause on its second line.
    QStringList expected;
    if (backend() == Backend::Odbc) {
        expected.append(QStringLiteral("Cannot access ODBC database. nosuchsource  Please check access privileges\n") +
                        QStringLiteral("[unixODBC][Driver Manager]Data source name not found and no default driver "
                                       "specified"));
    }
    // With its cause: the database that the server lacks.
    expected.append(
        QStringLiteral("One or more of the databases cannot be reached, please check database settings in "
                       "preferences and try again") +
        (backend() == Backend::MySql ? u"\nThe database "_s + init::locbase + u" is not on the server."_s : QString()));
    EXPECT_EQ(responder_.messages(), expected);
}

// Both TEST_P tests above run once for each of these two; the embedded back end takes no part.
INSTANTIATE_TEST_SUITE_P(Servers, NetworkBackEndTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

using LogOnTest = ambrel::testing::DataTest;

// Every row sets the global log-on settings, tries to open a database and must fail with its own
// message. Afterwards the right settings open the existing database, which shows that the refusals
// came from the rows.
TEST_F(LogOnTest, AMySqlLogOnThatFailsShowsWhyUnlessTheDatabaseIsMerelyMissing) {
    MariaDb server;
    const QString existing = uniqueDatabaseName(QStringLiteral("logon"));
    ASSERT_TRUE(server.exec(QStringLiteral("create database `%1`").arg(existing)));
    // Only the start and the end are compared, as the rest of the text comes from the server or
    // its client library. An end given as {} fits any message, since every string ends with an
    // empty one.
    struct Expected {
        QString starts;
        QString ends;
    };
    struct Row {
        const char* name;
        QString host;
        QString user;
        QString password;
        QString database;
        bool startingup;
        QList<Expected> messages;
    };
    const QString refused =
        QStringLiteral("Cannot access MySQL database %1. Please check access privileges and try again\n");
    // Only a name: no database is created for it.
    const QString missing = uniqueDatabaseName(QStringLiteral("absent"));
    // Apart from startingup, each row changes one part of a log-on that would work. The domain
    // .invalid is reserved and never resolves, and a user name of two spaces counts as blank.
    const QList<Row> rows{
        {"wrong password",
         server.hostAndPort(),
         server.user(),
         QStringLiteral("wrong"),
         existing,
         false,
         {{refused.arg(existing) + QStringLiteral("Access denied for user"), {}}}},
        {"wrong password while starting up: only the opener reports",
         server.hostAndPort(),
         server.user(),
         QStringLiteral("wrong"),
         existing,
         true,
         {{refused.arg(existing) + QStringLiteral("Access denied for user"), {}}}},
        // The server's answer begins "Unknown" here too, yet the operator must see it.
        {"unknown host",
         QStringLiteral("no-such-host.invalid"),
         server.user(),
         server.password(),
         existing,
         false,
         {{refused.arg(existing) + QStringLiteral("Unknown server host"), {}}}},
        {"nothing listens on the port",
         QStringLiteral("127.0.0.1:1"),
         server.user(),
         server.password(),
         existing,
         false,
         {{refused.arg(existing) + QStringLiteral("Can't connect"), {}}}},
        {"database absent: only the open's own message",
         server.hostAndPort(),
         server.user(),
         server.password(),
         missing,
         false,
         {{kNoAccess, kNoAccess}}},
        {"blank user name",
         server.hostAndPort(),
         QStringLiteral("  "),
         server.password(),
         existing,
         false,
         {{QStringLiteral("A user name and password must be entered, please enter these and try again"),
           QStringLiteral("try again")}}},
    };
    datastore::server = ambrel::platform::DatabaseBackend::MySql;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this, messages of earlier rows would be counted with those of the current one.
        responder_.clear();
        datastore::host = row.host;
        datastore::dbusername = row.user;
        datastore::dbpassword = row.password;
        // Set in each row, so the true of the second row does not carry over into the third.
        datastore::startingup = row.startingup;
        EXPECT_FALSE(ambrel::testing::told(dbopen(row.database)));
        const QStringList shown = responder_.messages();
        // Has to stop the test on a mismatch, because the loop below uses the position of a shown
        // message to index the expected ones.
        ASSERT_EQ(shown.size(), row.messages.size()) << shown.join(u" | ").toStdString();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].startsWith(row.messages[i].starts)) << shown[i].toStdString();
            EXPECT_TRUE(shown[i].endsWith(row.messages[i].ends)) << shown[i].toStdString();
        }
    }
    // The last row left a blank user name behind, so the settings are put right before the open
    // that must succeed.
    datastore::host = server.hostAndPort();
    datastore::dbusername = server.user();
    datastore::dbpassword = server.password();
    OpenDatabase db(existing);
    ASSERT_TRUE(db);
    const auto handle = db.shared();  // what the caller held, looked at once given back
    db.close();
    // Closing ends this MySQL connection, whereas the shared ODBC connection in the next test must
    // outlast a close().
    EXPECT_FALSE(handle->isOpen());
    server.exec(QStringLiteral("drop database `%1`").arg(existing));
}

TEST_F(LogOnTest, EveryDatabaseNameLeadsToTheOneSharedOdbcConnection) {
    const QString dsn = ambrel::testing::odbcSource().dsn;
    datastore::server = ambrel::platform::DatabaseBackend::Odbc;
    servertype = OdbcDialect::Generic;
    datastore::host4 = dsn;

    EXPECT_FALSE(ambrel::testing::told(dbopen(init::itemsbase)));  // before any connection
    EXPECT_EQ(responder_.messages(), QStringList{kNoAccess});
    responder_.clear();

    ambrel::platform::tell(openODBCdb());
    // Kept so that the later steps can tell whether dbg1 still holds this connection or a new one.
    const Connection shared = datastore::dbg1;
    ASSERT_TRUE(shared);
    OpenDatabase items(init::itemsbase);
    EXPECT_EQ(items, shared.value());
    EXPECT_EQ(dbopen(init::logbase), shared);
    items.close();
    EXPECT_TRUE(shared->isOpen());
    EXPECT_TRUE(dbdatabaseexists(QStringLiteral("any name at all")));

    // A source that cannot be reached leaves the shared connection as it was.
    datastore::host4 = QStringLiteral("nosuchsource");
    ambrel::platform::tell(openODBCdb());
    EXPECT_EQ(datastore::dbg1, shared);
    EXPECT_EQ(
        responder_.messages(),
        QStringList{QStringLiteral("Cannot access ODBC database. nosuchsource  Please check access privileges\n") +
                    QStringLiteral("[unixODBC][Driver Manager]Data source name not found and no default driver "
                                   "specified")});

    // Every set-up connects anew, also without the first set-up.
    responder_.clear();
    datastore::host4 = dsn;
    init::initialsetup = init::SetupState::Ready;
    EXPECT_TRUE(ambrel::testing::told(initialisedatabasesA()));
    EXPECT_TRUE(datastore::dbg1);
    EXPECT_NE(datastore::dbg1, shared);
    EXPECT_EQ(responder_.messages(), QStringList());
}

// The counterpart of the quoting test, which makes an items table first: here the source is an
// empty database.
TEST_F(LogOnTest, CreatingADatabaseOverOdbcFailsAtTheProbeWhenTheSourceHasNoItems) {
    MariaDb server;
    const QString source = uniqueDatabaseName(QStringLiteral("odbcempty"));
    ASSERT_TRUE(server.exec(QStringLiteral("create database `%1`").arg(source)));
    const QString name = uniqueDatabaseName(QStringLiteral("new"));
    datastore::server = ambrel::platform::DatabaseBackend::Odbc;
    servertype = OdbcDialect::Generic;
    // The database named after the source takes the place of the source's own, so the probe meets
    // an empty one. The setting used is host, not host4 as for the shared connection.
    datastore::host = ambrel::testing::odbcSource().dsn + QStringLiteral(";DATABASE=") + source;

    ambrel::platform::tell(createnewdb(name));
    const QStringList shown = responder_.messages();
    // Guards the uses of shown[0] below, which need a message to be there.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(
        QStringLiteral("Cannot access database(s). Please check access privileges and connection\n")))
        << shown[0].toStdString();
    // The server's answer for a missing table ends this way, so the probe got past the log-on and
    // failed at the table.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("doesn't exist"))) << shown[0].toStdString();
    // The failed probe must also stop the creation, so the new name is absent and only the source
    // is left to drop.
    EXPECT_EQ(server.column(QStringLiteral("select schema_name from information_schema.schemata where schema_name = ?"),
                            {name}),
              QStringList());
    server.exec(QStringLiteral("drop database `%1`").arg(source));
}

}  // namespace

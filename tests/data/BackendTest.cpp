/*
 * Points the program's global database settings at one real back end per test parameter and cleans
 * up afterwards. SetUp changes the datastore and init globals in place, so code under test that
 * opens a database by its usual name reaches the test's own one. Names of server databases go into
 * dropAtEnd_, which TearDown works through while server_ still exists. The schema and index
 * readers go to the SQLite file or to the server directly, and routeThrough can later redirect a
 * server back end through a relay.
 */
#include "data/BackendTest.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/ConnectionPool.h"
#include "data/Connections.h"
#include "support/DroppingRelay.h"
#include "support/TestServices.h"

#include <QDir>

namespace ambrel::testing {

void BackendTest::SetUp() {
    DataTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be looked
    // for here before more is set up.
    if (HasFatalFailure()) return;
    switch (backend()) {
        case Backend::Embedded:
            datastore::server = platform::DatabaseBackend::Embedded;
            ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("data"))));
            // The closing separator is needed because the database name is put straight after the
            // location.
            datastore::datalocation = path(QStringLiteral("data")) + u'/';
            break;
        case Backend::MySql:
            server_ = std::make_unique<MariaDb>();
            datastore::server = platform::DatabaseBackend::MySql;
            datastore::host = server_->hostAndPort();
            datastore::dbusername = server_->user();
            datastore::dbpassword = server_->password();
            for (QString* name : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase, &init::dispbase}) {
                *name = uniqueDatabaseName(*name);
                // Noted before any database of that name exists; "drop database if exists" accepts
                // a name that was never created.
                dropAtEnd_.append(*name);
            }
            break;
        case Backend::Odbc: {
            server_ = std::make_unique<MariaDb>();
            odbcDatabase_ = uniqueDatabaseName(QStringLiteral("odbc"));
            ASSERT_TRUE(server_->exec(QStringLiteral("create database `%1` character set utf8mb4").arg(odbcDatabase_)));
            dropAtEnd_.append(odbcDatabase_);
            datastore::server = platform::DatabaseBackend::Odbc;
            databaseutils::servertype = databaseutils::OdbcDialect::Generic;
            // The test's data source, pointed at a database of this test's own.
            const QString source = odbcSource().dsn + QStringLiteral(";DATABASE=") + odbcDatabase_;
            datastore::host4 = source;
            datastore::host = source;
            break;
        }
    }
}

void BackendTest::TearDown() {
    datastore::dbg1.reset();
    // server_ is null on the embedded back end, which has nothing to drop.
    if (server_) {
        for (const QString& name : dropAtEnd_) {
            QString quoted = name;
            // Inside a backquoted name a backquote is written twice: a`b is dropped as `a``b`.
            quoted.replace(u'`', QStringLiteral("``"));
            server_->exec(QStringLiteral("drop database if exists `%1`").arg(quoted));
        }
    }
    server_.reset();
    DataTest::TearDown();
}

void BackendTest::routeThrough(const DroppingRelay& relay) {
    ASSERT_NE(relay.port(), 0);
    if (backend() == Backend::Odbc) {
        // A connection string that names the server is taken as it stands, without "DSN=" put before it.
        datastore::host4 =
            QStringLiteral("DSN=") + datastore::host4 + QStringLiteral(";SERVER=127.0.0.1;PORT=%1").arg(relay.port());
        datastore::host = datastore::host4;
        const platform::Status opened = databaseutils::openODBCdb();
        ASSERT_TRUE(opened.ok()) << opened.reason().toStdString();
    } else {
        datastore::host = QStringLiteral("127.0.0.1:%1").arg(relay.port());
        // A kept connection was made straight to the server and would bypass the relay if it were
        // lent again.
        databaseutils::dropKeptConnections();
    }
}

const QString& BackendTest::databaseOf(Role role) const {
    switch (role) {
        case Role::Items:
            return init::itemsbase;
        case Role::Users:
            return init::userbase;
        case Role::Locations:
            return init::locbase;
        case Role::Log:
            break;
    }
    return init::logbase;
}

const QString& BackendTest::serverDatabase(Role role) const {
    // Under ODBC every role shares the one created database; otherwise each role has its own.
    return backend() == Backend::Odbc ? odbcDatabase_ : databaseOf(role);
}

LiveSchema BackendTest::liveSchema(Role role) {
    if (backend() == Backend::Embedded) return sqliteSchema(databaseutils::embeddedPath(databaseOf(role)));
    return mariaDbSchema(*server_, serverDatabase(role));
}

QStringList BackendTest::liveIndexes(Role role) {
    if (backend() == Backend::Embedded) return sqliteIndexes(databaseutils::embeddedPath(databaseOf(role)));
    return mariaDbIndexes(*server_, serverDatabase(role));
}

QString BackendTest::storedHex(Role role, const QString& query, const QVariantList& values) {
    // Selects the role's database on the server_ connection first, so the query can name tables
    // without a prefix. A query without rows gives a null string.
    EXPECT_TRUE(server_->exec(QStringLiteral("use `%1`").arg(serverDatabase(role))));
    const QStringList values_ = server_->column(query, values);
    return values_.isEmpty() ? QString() : values_.first();
}

std::string describe(const LiveSchema& schema) {
    std::string text;
    for (auto it = schema.cbegin(); it != schema.cend(); ++it) {
        // A table t with lines a and b becomes "t:", "  a" and "  b", each ended by a line break;
        // an empty schema gives empty text.
        text += it.key().toStdString() + ":\n";
        for (const QString& line : it.value()) text += "  " + line.toStdString() + "\n";
    }
    return text;
}

std::string backendParamName(const ::testing::TestParamInfo<Backend>& info) {
    return backendName(info.param).toStdString();
}

}  // namespace ambrel::testing

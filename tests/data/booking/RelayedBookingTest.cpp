#include "data/booking/RelayedBookingTest.h"

#include "core/Datastore.h"
#include "data/ConnectionPool.h"
#include "data/Connections.h"
#include "data/booking/LostAnswers.h"
#include "support/TestServices.h"

namespace ambrel::testing {

void RelayedBookingTest::SetUp() {
    BookingTest::SetUp();
    if (HasFatalFailure()) return;
    const MysqlServer server = mysqlServer();
    relay_ = std::make_unique<DroppingRelay>(server.host, server.port);
    ASSERT_NE(relay_->port(), 0);
    // Every connection of the program goes through the relay from now on.
    if (backend() == Backend::Odbc) {
        // A connection string that names the server is taken as it stands, without "DSN=" put before it.
        datastore::host4 =
            QStringLiteral("DSN=") + datastore::host4 + QStringLiteral(";SERVER=127.0.0.1;PORT=%1").arg(relay_->port());
        datastore::host = datastore::host4;
        const platform::Status opened = databaseutils::openODBCdb();
        ASSERT_TRUE(opened.ok()) << opened.reason().toStdString();
    } else {
        datastore::host = QStringLiteral("127.0.0.1:%1").arg(relay_->port());
        databaseutils::dropKeptConnections();
    }
}

void RelayedBookingTest::TearDown() {
    databaseutils::dropKeptConnections();
    datastore::dbg1.reset();
    relay_.reset();
    datastore::forgetLostAnswers();
    BookingTest::TearDown();
}

}  // namespace ambrel::testing

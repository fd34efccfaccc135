/*
 * Sets up the booking test so that its connections run through a relay, and takes that down in
 * reverse before the base fixture ends.
 */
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
    routeThrough(*relay_);
}

void RelayedBookingTest::TearDown() {
    // Connections go first, because the relay they run through is destroyed below.
    databaseutils::dropKeptConnections();
    datastore::dbg1.reset();
    relay_.reset();
    datastore::forgetLostAnswers();
    BookingTest::TearDown();
}

}  // namespace ambrel::testing

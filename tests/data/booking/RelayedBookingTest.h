#pragma once

#include "data/booking/BookingTest.h"
#include "support/DroppingRelay.h"

#include <memory>

namespace ambrel::testing {

// The booking engine on MariaDB or the ODBC source with every connection of the program going
// through a relay that drops it at a commit (DroppingRelay.h).
class RelayedBookingTest : public BookingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<DroppingRelay> relay_;
};

}  // namespace ambrel::testing

#pragma once

#include "data/booking/Booking.h"
#include "data/booking/BookingRequest.h"

// Booking one item out: the booking page, a point-of-sale row in the
// despatch sales mode, a handheld batch line and the web booking page, each by the rules of its source
// (BookingSources.h). The checks find the user and the item, refuse a due-back text that is no
// date, ask before extending the loan of an item that is out with no stock left, work the units
// out and hand the booking to the booking step. The caller resets its page afterwards.
namespace ambrel::datastore {

// Written when the booking step wrote it. A batch line's user who is not on file books as "0000"
// ("No User"), and a batch line's item that is not on file still books; both IDs are kept for the
// reader window's report (mainmod).
[[nodiscard]] BookingOutcome dbbookout(const BookingRequest& request, const BookingDecisions& decisions);

}  // namespace ambrel::datastore

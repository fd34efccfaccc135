#pragma once

#include "data/booking/Booking.h"
#include "data/booking/BookingRequest.h"

// Booking one item back in: the booking page, book all in, a goods-in sale
// row in the despatch sales mode, a handheld batch line and the web booking page, each by the rules of its
// source (BookingSources.h). The checks find the user and the item, refuse an item that is already
// in, ask before booking in an item that another user holds, work the units out and hand the
// booking to the booking step. The caller resets its page afterwards.
namespace ambrel::datastore {

[[nodiscard]] BookingOutcome dbbookin(const BookingRequest& request, const BookingDecisions& decisions);

}  // namespace ambrel::datastore

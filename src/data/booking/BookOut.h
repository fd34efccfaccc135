#pragma once

// Booking one item out from the desktop screens (datastore.dbbookout): the booking page, a
// point-of-sale row in booking mode 8 and a handheld batch line. The user ID and the item ID are
// those of the booking page's fields (copied there from the sale row first). The checks find the
// user and the item, refuse a due-back text that is no date, ask before extending the loan of an
// item that is already out, work the units out and hand the booking to the booking step; then the
// booking page is reset.
namespace ambrel::datastore {

// Where a booking comes from.
inline constexpr int kHandheldLine = -1;
inline constexpr int kBookingPage = 0;  // and, in booking mode 8, the first sale row

// `source`: kHandheldLine, kBookingPage, or in booking mode 8 the 0-based row of the sale list.
// True when the booking was written and the page reset. In a handheld batch a missing user books
// as "0000" ("No User") and a missing item still books; both are kept for the reader window's
// report (mainmod).
bool dbbookout(int source);

}  // namespace ambrel::datastore

#pragma once

#include "data/booking/Booking.h"

// The one operation that writes a booking. Every way of booking an item ends
// here: the checks of the booking page, the point of sale and the handheld batches, and the web
// entry points. It does no lookup of the user or the item of its own and does not reset the
// booking page.
//
// A book-out of an item whose first reservation belongs to another user is refused and nothing is
// written; the booking user's own reservations of the item go. Then the log row, the current-loan
// row and the item's booking columns are written, one transaction on the log database and one on
// the items database, which is committed second; a statement that fails stops the booking and
// nothing of it stays. Every rule that decides whether the booking may go ahead is decided on rows
// read, locked, inside those transactions: the item (its status, holder and stock, by the rules its
// checks went by, ItemRules.h), its reservations, the user's loan, and the transaction number
// (TransactionNumbers.h). An item that another desk booked meanwhile is refused with its holder's
// name, or its question asked again, and nothing is written. A booking that a crash interrupted
// between the two commits is completed by the next booking, and the same booking asked for again is
// not written twice.
namespace ambrel::datastore {

[[nodiscard]] BookingOutcome bookinout(const Booking& booking);

}  // namespace ambrel::datastore

#pragma once

#include "data/booking/BookingRequest.h"

#include <QString>

// The booking page's operations as the operator meets them at the desk: the inputs are read from
// the main window's fields (and the till's sale rows and the handheld window's stamps), the
// engine's questions are asked through the responder, its outcomes shown with their texts, the
// cursor put back in the field a refusal is about, and the page reset after an operation that ran
// to its end.
namespace ambrel::desk {

// Where a booking comes from.
inline constexpr int kHandheldLine = -1;
inline constexpr int kBookingPage = 0;  // and, in the despatch sales mode, the first sale row

// The desk's answers to the questions of a handheld batch line: an item is taken from its holder
// without a question (told), the extension of a loan and a reservation behind others are asked, and
// a user on file is shown on the booking page, whose user line names the booking.
datastore::BookingDecisions batchDecisions();

// Books the item in the booking page's item box out to the user in its user box, through
// datastore::dbbookout. `source`: kHandheldLine, kBookingPage, or in the despatch sales mode the
// 0-based row of the sale list, whose item ID and the till's user ID go into the page's fields
// first. True when the booking was written and the page reset.
bool dbbookout(int source);
// Books the item in, through datastore::dbbookin; `source` as for dbbookout.
bool dbbookin(int source);
// Books in every item that the user holds, each on its own with its questions and messages; a
// refusal does not stop the next item. The result is that of the last book-in (false when none was
// made).
bool dbbookallin(const QString& userId);

// Reserves the item for the user, and takes the reservation back (datastore::dbreserve,
// datastore::dbcancelreserveitem). True when the operation ran to its end; the page is reset then.
bool dbreserve();
bool dbcancelreserveitem();
// Moves the item to the location in the user box (datastore::dbchangelocation). True when the item
// was found; the page is reset then.
bool dbchangelocation();

// The money box (datastore::dbwithdraw). The entry code names the fields read and the direction: 0
// withdraw and 1 deposit from the booking page (userid, itemid), 10 withdraw and 11 deposit from the
// money-box page's boxes, 20 and 21 the same from the Credit or Debit window, which also shows the
// new balance on the user page.
void dbwithdraw(int code);

}  // namespace ambrel::desk

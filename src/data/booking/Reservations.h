#pragma once

namespace ambrel::datastore {

// Puts the user in the booking page's user box in the queue for the item in its item box
// (datastore.dbreserve). When others are waiting already the operator is asked, with the first
// waiting user's name and the estimated wait (the loan period for each one in the queue). The
// queue is first come first served: the reservations in the order of their moment. True when the
// operation ran to its end, whether or not a reservation was written; the page is reset then.
bool dbreserve();

// Takes the user out of the item's queue: every reservation of the user for the item goes
// (datastore.dbcancelreserveitem). True when it ran to its end; the page is reset then.
bool dbcancelreserveitem();

}  // namespace ambrel::datastore

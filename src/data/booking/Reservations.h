#pragma once

#include "data/booking/Booking.h"

#include <QString>

namespace ambrel::datastore {

// Puts the user in the queue for the item. When others are waiting already the caller answers
// whether to reserve all the same, given the first waiting user's name and the estimated wait (the
// loan period for each one in the queue). The queue is first come first served: the reservations in
// the order of their moment, and those of one second in the order they arrived. A reservation whose
// commit the database never answered is looked up and the caller told what was written; one that
// cannot be looked up yet is looked up by the next reservation, which does not write it again.
// Success when the operation ran to its end, whether or not a reservation was written.
CheckOutcome dbreserve(const QString& userId, const QString& itemId, const platform::Decide& reserveBehindOthers);

// Takes the user out of the item's queue: every reservation of the user for the item goes. Success
// when it ran to its end.
CheckOutcome dbcancelreserveitem(const QString& userId, const QString& itemId);

}  // namespace ambrel::datastore

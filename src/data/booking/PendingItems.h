#pragma once

#include "data/booking/Booking.h"
#include "data/booking/BookingRecords.h"

#include <QString>

namespace ambrel::datastore {

class Transactions;

// The log database keeps, in the transaction of each booking's log row, the item's booking columns
// before and after the booking (table pendingitems). The item's own database is committed after
// the log's, so a crash between the two commits leaves a logged booking whose item was not brought
// up to date; its row tells the next booking how to complete it, and a re-run of the same booking
// finds it completed rather than writing it a second time. Rows of bookings known to be complete
// go with the next booking's log transaction.
class PendingItems {
public:
    // Completes every logged booking whose item is still as it was before the booking.
    static void settle();
    // True, once, when settle() completed a booking of this item, user and direction: the booking
    // asked for now is the one that was interrupted.
    static bool completed(const QString& itemId, const QString& userId, Direction direction);

    // In the booking's log transaction: its row, and the removal of the rows already settled.
    static void record(Transactions& work, const Booking& booking, const ItemBookingColumns& before,
                       const ItemBookingColumns& after);
    // The booking of the item has reached both databases (recorded or not).
    static void committed(const QString& itemId);

    // Forgets what this run knows of the table and its rows (tests that change databases).
    static void reset();
};

}  // namespace ambrel::datastore

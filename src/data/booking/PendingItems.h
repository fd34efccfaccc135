#pragma once

#include "data/booking/Booking.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/Transactions.h"

#include <QString>

namespace ambrel::datastore {

// The log database keeps, in the transaction of each booking's log row, the item's booking columns
// before and after the booking (table pendingitems). The item's own database is committed after
// the log's, so a crash between the two commits leaves a logged booking whose item was not brought
// up to date; its row tells the next booking how to complete it, and a re-run of the same booking
// finds it completed rather than writing it a second time. The row of a booking known to be
// complete goes with the next booking's log transaction, so the table holds a row or two.
class PendingItems {
public:
    // Makes the table in a log database of an earlier version; false where there is none to use.
    static bool prepare();
    // In the transactions of a booking (log and items), before the item is read: completes the
    // logged bookings whose item is still as it was before them.
    static void settle(Transactions& work);
    // The same in transactions of its own, when anything is pending (the checks, the start-up).
    static void settle();
    // settle(), and then completed(): the checks before a booking see the item as it really is,
    // and the same booking asked for again finds it done.
    static bool interrupted(const QString& itemId, const QString& userId, Direction direction);
    // True, once, when a settle completed a booking of this item, user and direction: the booking
    // asked for now is the one that was interrupted.
    static bool completed(const QString& itemId, const QString& userId, Direction direction);

    // In the booking's log transaction: its row, and the removal of the rows already settled.
    static void record(Transactions& work, const Booking& booking, const ItemBookingColumns& before,
                       const ItemBookingColumns& after);
    // How the transactions of a booking of the item (or of a settle, itemId empty) ended.
    static void finished(Transactions::Committed committed, const QString& itemId);

    // Forgets what this run knows of the table and its rows (tests that change databases).
    static void reset();
};

}  // namespace ambrel::datastore

#pragma once

#include "platform/RecordSet.h"

#include <QString>

namespace ambrel::datastore {

// The users waiting for an item, first come first: the reservation rows in the order of their
// moment, and those of the same second in the order they arrived, the same on every back end.
struct ReservationQueue {
    int count = 0;
    QString firstUserId;
    QString firstUserName;
    // The largest order of arrival among them (0 for none): a reservation made now arrives after it.
    qint64 lastArrival = 0;

    // Selects the item's reservations in queue order (the item ID bound).
    static QString selectStatement();
    // Walks the rows of selectStatement() to their end.
    static ReservationQueue read(platform::RecordSet& records);
};

}  // namespace ambrel::datastore

#pragma once

#include "data/booking/Booking.h"

#include <QString>

#include <optional>

namespace ambrel::datastore {

struct LocationMoveOutcome : CheckOutcome {
    // What a move wrote to the item's column 2 (the setting copyloc), for the item page to show.
    std::optional<QString> itemColumn2;
};

// Moves the item to the location: the item's location column
// becomes the location's ID and, with the setting copyloc, its column 2 the location's description;
// one history row goes to loclist. A move to the location the item already has writes nothing; the
// item's location is read inside the move's transaction, locked until it commits, so that a move made
// meanwhile at another desk is counted. A blank location moves the item to that text without a
// location check. Success when the item was found.
LocationMoveOutcome dbchangelocation(const QString& locationId, const QString& itemId);

}  // namespace ambrel::datastore

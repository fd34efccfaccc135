#pragma once

#include "data/booking/Booking.h"

// What each booking mode (the setting bookingmode, 0 to 12, the position in the settings list from
// "Book In/Out" to "Attendance Manager (No Book In)") changes in the booking engine, one row a
// mode. A mode without a row of its own books plainly.
namespace ambrel::datastore {

// What the booking page's quantity box holds.
enum class QuantityBox {
    Quantity,
    SerialNumber,  // "Despatch with Serial Numbers Seperate Book In/Out"
    Stage,         // "Process Manager (Record Stage and Time)"
};

// The status that a recorded booking gives the log row and the item.
enum class RecordedStatus {
    Direction,    // "IN" or "OUT"
    ProcessName,  // the setting processname
    Stage,        // the stage typed into the quantity box
};

struct BookingModeRow {
    int mode = 0;
    // A booking with a user is recorded as a book-in that leaves the stock alone (booking kind 6).
    bool recordsUserBookings = false;
    // The booking kind of the time keeper "**TIME".
    BookingKind timeKeeperKind = BookingKind::Ordinary;
    QuantityBox quantityBox = QuantityBox::Quantity;
    // A source of 0 or more names a row of the point-of-sale list.
    bool saleRows = false;
    RecordedStatus recordedStatus = RecordedStatus::Direction;
    // A book-in of a reserved item tells the operator who is waiting.
    bool reservationNote = true;
};

// The row of the mode in the settings.
BookingModeRow currentBookingMode();
BookingModeRow bookingModeRow(int mode);

}  // namespace ambrel::datastore

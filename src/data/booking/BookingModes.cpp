/*
 * Looks up what a booking mode changes in a booking: a fixed table holds the modes that differ
 * from plain booking, and a number handed in, or the one in the settings, selects the row.
 */
#include "data/booking/BookingModes.h"

#include "core/Init.h"

#include <array>

namespace ambrel::datastore {

namespace {

// Fields that a row leaves out keep their defaults from BookingModeRow, so a row states just its
// differences: mode 7 changes the quantity box and still gives the reservation note.
constexpr std::array kModes = {
    BookingModeRow{.mode = 2, .timeKeeperKind = BookingKind::TimeKeeping},       // Time Keeper (No Book In)
    BookingModeRow{.mode = 3, .timeKeeperKind = BookingKind::TimeKeepingInOut},  // Time Keeper (Book In/Out)
    BookingModeRow{.mode = 6, .recordsUserBookings = true},                      // Location Manager (No Book In)
    BookingModeRow{.mode = 7, .quantityBox = QuantityBox::SerialNumber},
    BookingModeRow{.mode = 8, .saleRows = true},  // Despatch Sales Manager
    BookingModeRow{.mode = 9,
                   .recordsUserBookings = true,
                   .recordedStatus = RecordedStatus::ProcessName,
                   .reservationNote = false},
    BookingModeRow{.mode = 10,
                   .recordsUserBookings = true,
                   .quantityBox = QuantityBox::Stage,
                   .recordedStatus = RecordedStatus::Stage,
                   .reservationNote = false},
    BookingModeRow{.mode = 12, .recordsUserBookings = true},  // Attendance Manager (No Book In)
};

}  // namespace

BookingModeRow bookingModeRow(int mode) {
    for (const BookingModeRow& row : kModes) {
        if (row.mode == mode) return row;
    }
    // Modes 0 and 11, for example, have no row and get the defaults under their own number.
    return BookingModeRow{.mode = mode};
}

BookingModeRow currentBookingMode() {
    return bookingModeRow(init::prefsdictionary.integer(QStringLiteral("bookingmode")));
}

}  // namespace ambrel::datastore

/*
 * Keeps the one shared set of calls, made at first use and later emptied in place, so references
 * to it stay valid.
 */
#include "ui/main/BookingScreenCalls.h"

namespace ambrel::ui {

BookingScreenCalls& bookingScreenCalls() {
    static BookingScreenCalls calls;
    return calls;
}

void resetBookingScreenCalls() { bookingScreenCalls() = BookingScreenCalls(); }

}  // namespace ambrel::ui

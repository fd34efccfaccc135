/*
 * Builds the busy window in its booking form and reaches it through the platform's instance
 * lookups, by reference or by pointer.
 */
#include "ui/common/booking.h"

#include "platform/widgets/WindowInstance.h"

namespace ambrel::ui {

booking::booking() : BusyWindow(BusyKind::Booking) {}

booking& booking::instance() { return platform::instance<booking>(); }

booking* booking::existingInstance() { return platform::existingInstance<booking>(); }

}  // namespace ambrel::ui

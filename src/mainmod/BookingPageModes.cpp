/*
 * Settles two questions about the page from the booking mode's row and one further input each: the
 * lookup's availability, or the multiitem setting.
 */
#include "mainmod/BookingPageModes.h"

#include "core/Init.h"

namespace ambrel::mainmod {

Visibility quantityRowAfterLookup(const BookingModeRow& mode, bool availability) {
    switch (mode.lookupQuantityRow) {
        case LookupQuantityRow::Always:
            return Visibility::Shown;
        case LookupQuantityRow::Never:
            return Visibility::Hidden;
        // Without availability this leaves the row as it stood, where ByAvailability hides it.
        case LookupQuantityRow::WithAvailability:
            return availability ? Visibility::Shown : Visibility::Unchanged;
        case LookupQuantityRow::ByAvailability:
            break;
    }
    return availability ? Visibility::Shown : Visibility::Hidden;
}

bool despatchModes() {
    return init::prefsdictionary.boolean(QStringLiteral("multiitem")) || currentBookingModeRow().despatch;
}

}  // namespace ambrel::mainmod

#pragma once

#include "core/BookingMode.h"

// What the booking mode makes of the booking page beyond its row (core/BookingMode.h).
namespace ambrel::mainmod {

// The despatch way of working (multiitem on, or a despatch mode): the user and the transaction
// number stay on the page from item to item until the batch ends.
bool despatchModes();

// The quantity row after an item lookup whose availability line is or is not empty.
Visibility quantityRowAfterLookup(const BookingModeRow& mode, bool availability);

}  // namespace ambrel::mainmod

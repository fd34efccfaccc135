#pragma once

#include "platform/Result.h"
#include "sharing/HttpRequest.h"

#include <QString>

#include <optional>

namespace ambrel::sharing {

// What a posted form's booking came to: the message for the answering page (the booking made, or
// the engine's refusal of the request: no such user or item, an item already out, a due date that
// is no date, another desk booking it), or a failure of the program or its databases, whose cause
// (which may name a database, its driver or a file) is for the log, never for the peer.
using FormBooking = platform::Result<QString>;

// Books a posted form through the booking engine's web entry points: "bookout" and "bookin"
// (without regard to case). The message: "Last item Booked Out" (or "... Booked In") with the item
// title as stored, or the engine's refusal. Nothing for any other action: nothing is booked.
std::optional<FormBooking> bookFromForm(const BookingForm& form);

// The form as it is booked and answered: a book-out without a due-back date is due on the desk's
// default due-back date (the loan period), as the booking screen fills it.
BookingForm withDefaultDueBack(BookingForm form);

}  // namespace ambrel::sharing

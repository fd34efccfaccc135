#pragma once

#include "sharing/HttpRequest.h"

#include <QString>

#include <optional>

namespace ambrel::sharing {

// Books a posted form through the booking engine's web entry points: "bookout" and "bookin"
// (without regard to case). The message for the answering page: "Last item Booked Out" (or
// "... Booked In") with the item title as stored, or the engine's refusal. Nothing for any other
// action: nothing is booked.
std::optional<QString> bookFromForm(const BookingForm& form);

// The form as it is booked and answered: a book-out without a due-back date is due on the desk's
// default due-back date (the loan period), as the booking screen fills it.
BookingForm withDefaultDueBack(BookingForm form);

}  // namespace ambrel::sharing

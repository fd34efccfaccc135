#pragma once

#include "sharing/HttpRequest.h"
#include "sharing/WebPages.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace ambrel::sharing {

class WebLog;

// What a posted form's booking came to: made, refused (no such user or item, an item already out,
// a due date that is no date, another desk booking it), or failed for the program or its databases.
// The text is the message for the answering page, or the failure's cause, which may name a
// database, its driver or a file and is for the log, never for the peer.
struct FormBooking {
    enum class Outcome { Booked, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString text;
};
using FormBooker = std::function<FormBooking(const BookingForm&)>;

// The form's action is a booking: "bookout" or "bookin" (without regard to case).
bool isBookingForm(const BookingForm& form);
// Books a booking form through the booking engine's web entry points. The message of a booking
// made: "Last item Booked Out: I1" (or "... Booked In: I1") with the item title as stored and the
// item's ID.
FormBooking bookFromForm(const BookingForm& form);

// What a posted form came to, for both page services: the page that answers it (read before
// anything is booked, so that a booking made is answered as made) with the booking's message, for a
// booking made or refused; or the answer itself: the error page, with nothing booked, for a form
// that is no booking or that names no page of the web folder; the unavailable answer for a page
// that is there but cannot be read now; the reference (logged) for a booking that failed. `page`
// is the answering page's name. A book-out without a due-back date is due on the desk's default
// due-back date (the loan period), as the booking screen fills it.
struct PostedForm {
    std::optional<BookingPage> page;  // read whole
    PageValues values;
    std::optional<QByteArray> otherwise;  // the answer without a page (may be none)
};
PostedForm bookPostedForm(const QString& folder, const BookingForm& form, const QString& page, const FormBooker& book,
                          WebLog& log);
// The posted form's answer in one: its page with the booking's values, or the answer without one.
std::optional<QByteArray> postedFormAnswer(const QString& folder, const BookingForm& form, const QString& page,
                                           const FormBooker& book, WebLog& log);

}  // namespace ambrel::sharing

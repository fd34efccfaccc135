#pragma once

#include "data/booking/Booking.h"
#include "data/booking/BookingRequest.h"
#include "data/booking/BookingSources.h"
#include "data/booking/RecordLookup.h"

#include <QString>

#include <functional>

// What the book-out and book-in checks, the web entry points and the reservations share.
namespace ambrel::datastore {

// The transaction number of a booking: the setting dispnumpre followed by dispnumbody, read and
// never advanced here.
QString transactionNumber();

// The units of a quantity typed into the booking page: its size as a whole number, at least 1.
int typedQuantity(const QString& text);

// A book-out with a due-back text that is no date would be due at once: it is refused with this
// message. Nothing for an empty text or a date.
QString dueBackRefusal(const QString& dueBack);

// Runs the checks and the booking again, asking their questions on the item as it now is, while the
// booking step finds that the item changed at another desk after a question was answered; a few
// times at most, then the step's refusal stands.
BookingOutcome askingAgain(const BookingDecisions& decisions,
                           const std::function<BookingOutcome(const BookingDecisions&)>& book);

// What a handheld batch line's booking whose answer was lost is known by when the line runs again:
// its item, user, direction and the seconds of its own time stamp.
QString batchLineRetry(const QString& itemId, const QString& userId, Direction direction, const QString& seconds);

// Books by `book` unless the request tries again a booking whose answer was lost (a sale's line
// finished again, BookingRequest::retried, or a handheld batch line run again under its own time
// stamp): that booking is looked up first, so that one found written is not booked a second time
// (one in the log is completed now), one not known yet stops there, and the checks then see the
// item as it is.
BookingOutcome bookingOnce(const BookingRequest& request, Direction direction,
                           const std::function<BookingOutcome()>& book);

// A refusal of the checks: nothing is written.
BookingOutcome refusal(platform::Code code, const QString& message, BookingInput about = BookingInput::None);
// A lookup that could not answer (the database could not be opened, or the query was refused).
BookingOutcome unanswered(const RecordLookup& lookup);

// A failure caught by an operation of the booking page: its name, " exception" and the cause. Call
// it from within the catch-all.
CheckOutcome caughtFailure(const QString& operation);

// "No such ..." for a user or an item that is not on file, in the source's words.
QString noSuchUser(const BookingSourceRow& source, const QString& id, Direction direction);
QString noSuchItem(const BookingSourceRow& source, const QString& id);

// The holder's name for a question or a refusal, with why it could not be read. A holder whose
// user record is gone is named by the ID.
platform::Result<QString> holderName(const QString& holder, const QString& userId);
// The columns of a user's name (title, first name, surname), and the name they make: those there
// are, a blank between each.
const QStringList& userNameColumns();
QString userName(const RecordLookup& user);

// The booking the request asks for, with the inputs that come from its source: the name, the
// serial number and stage, and a sale row's units and prices.
Booking requestedBooking(const BookingRequest& request, const BookingSourceRow& source, Direction direction);

}  // namespace ambrel::datastore

#pragma once

#include "data/booking/Booking.h"
#include "data/booking/BookingRequest.h"

#include <QString>

// The web booking page's entry points: the web
// server hands them the posted user ID, item ID and due-back text. They take the same road as the
// booking page (BookOut.h, BookIn.h) with the web's own rules (BookingSources.h): one unit, no
// booking mode, the request's own IDs used as sent, the booking page left as it is. Every refusal
// and failure, by the checks or by the booking step (an item reserved by another user, a database
// that could not be reached), comes back as False with its text in `message`, which is otherwise
// left as the caller set it; nothing is shown on the host's screen.
namespace ambrel::datastore {

// A web request's answers: no loan is extended, an item is taken from its holder without a
// question, and nobody is put behind others.
BookingDecisions webDecisions();

// The outcome of a web book-out or book-in itself, for a caller that tells a refusal of the request
// (BookingResult::Refused) from a failure of the program or its databases (BookingResult::Failed).
BookingOutcome webBookOut(const QString& userid, const QString& itemid, const QString& duedate,
                          const BookingDecisions& decisions = webDecisions(), const QString& serial = {});
BookingOutcome webBookIn(const QString& userid, const QString& itemid,
                         const BookingDecisions& decisions = webDecisions(), const QString& serial = {});

// `decisions` answers the road's questions from the request: by default an item that is out with
// its stock at "0" is refused ("This item is already booked out") and an item that another user
// holds is booked in for the sender without a question. `serial` is the request's serial number.
// A web book-out carries no transaction number.
bool webdbbookout(const QString& userid, const QString& itemid, const QString& duedate, QString& message,
                  const BookingDecisions& decisions = webDecisions(), const QString& serial = {});
// A blank user ID books in without a user check.
bool webdbbookin(const QString& userid, const QString& itemid, const QString& duedate, QString& message,
                 const BookingDecisions& decisions = webDecisions(), const QString& serial = {});

}  // namespace ambrel::datastore

/*
 * Packs the web caller's texts into a request marked BookingSource::Web and passes it with the
 * decisions to dbbookout or dbbookin. The bool functions run the outcome functions and reduce what
 * comes back to true or a text.
 */
#include "data/booking/WebBooking.h"

#include "data/booking/BookIn.h"
#include "data/booking/BookOut.h"

namespace ambrel::datastore {

namespace {

// The road's verdict for the web caller: the whole outcome's text on a refusal or a failure.
bool answer(const BookingOutcome& outcome, QString& message) {
    if (outcome.written()) return true;
    // Whatever is not written() ends here, so the bool alone does not tell Refused from Failed.
    message = outcome.status.reason();
    return false;
}

}  // namespace

// Each answer is fixed and ignores the question passed to it, so none of them waits for a person.
BookingDecisions webDecisions() {
    return {.extendLoan = [](const platform::Question&) { return false; },
            .takeFromHolder = [](const platform::Question&) { return true; },
            .reserveBehindOthers = [](const platform::Question&) { return false; }};
}

BookingOutcome webBookOut(const QString& userid, const QString& itemid, const QString& duedate,
                          const BookingDecisions& decisions, const QString& serial) {
    // The serial number travels in the request's `quantity` field. Designated initializers must
    // keep the order in which the fields are declared.
    return dbbookout(
        {.source = BookingSource::Web, .userId = userid, .itemId = itemid, .dueBack = duedate, .quantity = serial},
        decisions);
}

BookingOutcome webBookIn(const QString& userid, const QString& itemid, const BookingDecisions& decisions,
                         const QString& serial) {
    return dbbookin({.source = BookingSource::Web, .userId = userid, .itemId = itemid, .quantity = serial}, decisions);
}

bool webdbbookout(const QString& userid, const QString& itemid, const QString& duedate, QString& message,
                  const BookingDecisions& decisions, const QString& serial) {
    return answer(webBookOut(userid, itemid, duedate, decisions, serial), message);
}

// The due-back text is accepted but unnamed: whatever is posted there never reaches the book-in.
bool webdbbookin(const QString& userid, const QString& itemid, const QString&, QString& message,
                 const BookingDecisions& decisions, const QString& serial) {
    return answer(webBookIn(userid, itemid, decisions, serial), message);
}

}  // namespace ambrel::datastore

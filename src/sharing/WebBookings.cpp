/*
 * Turns a posted booking form into a booking and the values for the page that answers it. A form
 * passes three gates in order: its action, the reading of the answering page, then the booking
 * itself through the given FormBooker. The first gate that fails ends the work with an answer that
 * has no page. Booked and refused forms share one path and differ only in their message.
 */
#include "sharing/WebBookings.h"

#include "core/Init.h"
#include "data/booking/WebBooking.h"
#include "mainmod/DueBackDate.h"
#include "platform/Text.h"
#include "sharing/WebLog.h"
#include "sharing/WebPages.h"

namespace ambrel::sharing {

bool isBookingForm(const BookingForm& form) {
    return platform::sameText(form.action, u"bookout") || platform::sameText(form.action, u"bookin");
}

FormBooking bookFromForm(const BookingForm& form) {
    // Any action but "bookout" is booked in here, so isBookingForm must have accepted the form
    // first, as bookPostedForm sees to.
    const bool out = platform::sameText(form.action, u"bookout");
    const datastore::BookingOutcome outcome = out ? datastore::webBookOut(form.userid, form.itemid, form.dueback)
                                                  : datastore::webBookIn(form.userid, form.itemid);
    switch (outcome.result) {
        case datastore::BookingResult::Written:
            // The page that answers clears its item field for the next scan: the message names the
            // item booked.
            return {.outcome = FormBooking::Outcome::Booked,
                    .text = QStringLiteral("Last ") + init::data1title +
                            (out ? QStringLiteral(" Booked Out: ") : QStringLiteral(" Booked In: ")) + form.itemid};
        case datastore::BookingResult::Refused:
            return {.outcome = FormBooking::Outcome::Refused, .text = outcome.status.reason()};
        case datastore::BookingResult::Failed:
            break;
    }
    return {.outcome = FormBooking::Outcome::Failed, .text = outcome.status.reason()};
}

PostedForm bookPostedForm(const QString& folder, const BookingForm& posted, const QString& page, const FormBooker& book,
                          WebLog& log) {
    if (!isBookingForm(posted)) return {.otherwise = errorAnswer(folder)};
    BookingForm form = posted;
    // A date of blanks alone counts as none; a book-in keeps its field as sent.
    if (platform::sameText(form.action, u"bookout") && form.dueback.trimmed().isEmpty())
        form.dueback = mainmod::defaultDueBackText();
    BookingPage answering = readBookingPage(folder, page, log);
    if (!answering.bytes) return {.otherwise = answering.otherwise};
    const FormBooking booked = book(form);
    // Only a failure drops the page already read; a refusal goes on, its reason becoming the
    // page's message.
    if (booked.outcome == FormBooking::Outcome::Failed)
        return {.otherwise = log.loggedFailureAnswer(true, booked.text)};
    // The values come from the copy, so a due date filled in above is shown too.
    return {.page = std::move(answering),
            .values = {.itemid = form.itemid, .userid = form.userid, .dueback = form.dueback, .message = booked.text}};
}

std::optional<QByteArray> postedFormAnswer(const QString& folder, const BookingForm& form, const QString& page,
                                           const FormBooker& book, WebLog& log) {
    const PostedForm posted = bookPostedForm(folder, form, page, book, log);
    if (!posted.page) return posted.otherwise;
    return bookingPageAnswer(*posted.page, folder, posted.values);
}

}  // namespace ambrel::sharing

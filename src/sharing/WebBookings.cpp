#include "sharing/WebBookings.h"

#include "core/Init.h"
#include "data/booking/WebBooking.h"
#include "mainmod/DueBackDate.h"
#include "platform/Text.h"

namespace ambrel::sharing {

std::optional<FormBooking> bookFromForm(const BookingForm& form) {
    const bool out = platform::sameText(form.action, u"bookout");
    if (!out && !platform::sameText(form.action, u"bookin")) return std::nullopt;
    const datastore::BookingOutcome outcome = out ? datastore::webBookOut(form.userid, form.itemid, form.dueback)
                                                  : datastore::webBookIn(form.userid, form.itemid);
    switch (outcome.result) {
        case datastore::BookingResult::Written:
            return QStringLiteral("Last ") + init::data1title +
                   (out ? QStringLiteral(" Booked Out") : QStringLiteral(" Booked In"));
        case datastore::BookingResult::Refused:
            return outcome.status.reason();
        case datastore::BookingResult::Failed:
            break;
    }
    return FormBooking(outcome.status);
}

BookingForm withDefaultDueBack(BookingForm form) {
    if (platform::sameText(form.action, u"bookout") && form.dueback.trimmed().isEmpty())
        form.dueback = mainmod::defaultDueBackText();
    return form;
}

}  // namespace ambrel::sharing

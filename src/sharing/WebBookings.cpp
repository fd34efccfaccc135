#include "sharing/WebBookings.h"

#include "core/Init.h"
#include "data/booking/WebBooking.h"
#include "mainmod/DueBackDate.h"
#include "platform/Text.h"

namespace ambrel::sharing {

std::optional<QString> bookFromForm(const BookingForm& form) {
    const bool out = platform::sameText(form.action, u"bookout");
    if (!out && !platform::sameText(form.action, u"bookin")) return std::nullopt;
    QString message;
    const bool booked = out ? datastore::webdbbookout(form.userid, form.itemid, form.dueback, message)
                            : datastore::webdbbookin(form.userid, form.itemid, form.dueback, message);
    if (!booked) return message;
    return QStringLiteral("Last ") + init::data1title +
           (out ? QStringLiteral(" Booked Out") : QStringLiteral(" Booked In"));
}

BookingForm withDefaultDueBack(BookingForm form) {
    if (platform::sameText(form.action, u"bookout") && form.dueback.trimmed().isEmpty())
        form.dueback = mainmod::defaultDueBackText();
    return form;
}

}  // namespace ambrel::sharing

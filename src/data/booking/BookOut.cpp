#include "data/booking/BookOut.h"

#include "core/Init.h"
#include "core/MainMod.h"
#include "data/booking/BookingModes.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/HireUnits.h"
#include "data/booking/MainWindowFields.h"
#include "data/booking/PendingItems.h"
#include "data/booking/RecordLookup.h"
#include "data/booking/SaleLines.h"
#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "platform/Text.h"

namespace ambrel::datastore {

namespace {

// The units of a booking-page or batch booking: the quantity typed (its size, at least 1) while the
// quantity row is in use, else the hire units of the due-back date (1 unless the settings ask).
int pageUnits(const MainWindowFields& page, const BookingModeRow& mode, const QString& dueBack) {
    if (page.quantityRowShown() && mode.quantityBox == QuantityBox::Quantity) {
        return typedQuantity(page.text(Field::BookQuantity));
    }
    return calcquantityfromdate(dueBack);
}

bool bookOut(int source) {
    MainWindowFields& page = mainWindowFields();
    const BookingModeRow mode = currentBookingMode();
    const bool saleRow = mode.saleRows && source != kHandheldLine;
    const QStringList row = saleRow ? copySaleRow(source) : QStringList();

    BookingKind kind = BookingKind::Ordinary;
    const QString typedUser = page.text(Field::userid);
    if (platform::sameText(typedUser.trimmed(), u"**TIME")) {
        kind = mode.timeKeeperKind;
    } else {
        // "0" books without a user record; any other ID must have one.
        if (typedUser != u"0") {
            const RecordLookup user = RecordLookup::user(typedUser);
            if (user.unavailable()) return false;
            if (!user.found()) {
                if (source != kHandheldLine) {
                    platform::responder().message(QStringLiteral("No such User ") + typedUser);
                    page.setFocus(Field::userid);
                    return false;
                }
                mainmod::nouser = typedUser;
                page.setText(Field::userid, QStringLiteral("0000"));
                page.setText(Field::copycat0, QStringLiteral("No User"));
            } else if (source == kHandheldLine) {
                std::ignore = page.lookupuser(0);
            }
        }
        if (mode.recordsUserBookings) kind = BookingKind::Recording;
    }
    const QString userId = page.text(Field::userid);
    const QString itemId = page.text(Field::itemid);

    if (PendingItems::interrupted(itemId, userId, Direction::Out)) {
        page.resetbookingscreen();
        return true;
    }

    const RecordLookup item = RecordLookup::item(itemId, {QStringLiteral("itemfield7"), QStringLiteral("itemfield29")});
    if (item.unavailable()) return false;
    if (!item.found()) {
        if (source != kHandheldLine) {
            platform::responder().message(QStringLiteral("No such item ") + itemId);
            page.setFocus(Field::itemid);
            return false;
        }
        mainmod::noitem += u'\r' + itemId;
    }
    const QString status = item.value(0);
    const QString stock = item.value(1);

    const QString dueBack = saleRow ? saleLines().EditField7() : page.text(Field::dueback);
    if (const QString refusal = dueBackRefusal(dueBack); !refusal.isEmpty()) {
        platform::responder().message(refusal);
        if (!saleRow) page.setFocus(Field::dueback);
        return false;
    }

    const bool timeKeeping = kind == BookingKind::TimeKeeping || kind == BookingKind::TimeKeepingInOut;
    if (!timeKeeping && !mode.saleRows && platform::sameText(status, u"OUT") && platform::leadingNumber(stock) <= 0) {
        if (!askYesNo(QStringLiteral("This ") + init::data1title +
                      QStringLiteral(" is already booked out, extend the Due Back Date?"))) {
            page.setFocus(Field::itemid);
            return false;
        }
    }

    Booking booking{.direction = Direction::Out,
                    .itemId = itemId,
                    .userId = userId,
                    .dispnum = transactionNumber(),
                    .dueBack = dueBack,
                    .kind = kind};
    if (saleRow) {
        takeSaleLine(booking, row);
    } else {
        takePageLine(booking, pageUnits(page, mode, dueBack));
        booking.price = init::gprice;
        booking.discount = init::gdiscount;
        booking.tax = init::gtax;
    }
    return bookAndReset(booking);
}

}  // namespace

bool dbbookout(int source) {
    try {
        return bookOut(source);
    } catch (...) {
        // Nothing is shown: the booking stops where it is, and the page is not reset.
        std::ignore = platform::currentFailure();
        return false;
    }
}

}  // namespace ambrel::datastore

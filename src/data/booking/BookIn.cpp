#include "data/booking/BookIn.h"

#include "core/Init.h"
#include "data/booking/BookOut.h"
#include "data/booking/BookingModes.h"
#include "data/booking/CheckSupport.h"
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

// The holder's name for the question. A holder whose user record is gone is named by the ID.
QString holderName(const QString& holder, const QString& userId) {
    if (userId == u"0000") return {};
    const RecordLookup user = RecordLookup::user(
        holder, {QStringLiteral("userfield1"), QStringLiteral("userfield2"), QStringLiteral("userfield3")});
    if (!user.found()) return holder;
    return user.value(0) + u' ' + user.value(1) + u' ' + user.value(2);
}

bool bookIn(int source) {
    MainWindowFields& page = mainWindowFields();
    const BookingModeRow mode = currentBookingMode();
    const bool saleRow = mode.saleRows && source != kHandheldLine;
    const QStringList row = saleRow ? copySaleRow(source) : QStringList();

    const QString userId = page.text(Field::userid);
    const QString trimmed = userId.trimmed();
    BookingKind kind = mode.timeKeeperKind;
    if (!trimmed.isEmpty() && !platform::sameText(trimmed, u"**TIME")) {
        // "0000" books in without a user record.
        if (userId != u"0000") {
            const RecordLookup user = RecordLookup::user(userId);
            if (user.unavailable()) return false;
            if (!user.found()) {
                platform::responder().message(QStringLiteral("No such User"));
                page.setFocus(Field::userid);
                return false;
            }
        }
        kind = mode.recordsUserBookings ? BookingKind::Recording : BookingKind::Ordinary;
    }
    const QString itemId = page.text(Field::itemid);

    if (PendingItems::interrupted(itemId, userId, Direction::In)) {
        page.resetbookingscreen();
        return true;
    }

    const RecordLookup item = RecordLookup::item(
        itemId, {QStringLiteral("itemfield7"), QStringLiteral("itemfield29"), QStringLiteral("itemfield12")});
    if (item.unavailable()) return false;
    if (!item.found()) {
        platform::responder().message(QStringLiteral("No such item ") + itemId);
        page.setFocus(Field::itemid);
        return false;
    }
    const QString status = item.value(0);
    const QString holder = item.value(2);

    // A quantity row that holds quantities or stages books in whatever the status and the holder.
    const bool quantityRowInUse = page.quantityRowShown() && mode.quantityBox != QuantityBox::SerialNumber;
    if (!quantityRowInUse && (platform::sameText(status, u"IN") || platform::sameText(status, u"NEW"))) {
        platform::responder().message(QStringLiteral("Item already booked in"));
        return false;
    }
    if (!quantityRowInUse && !holder.isEmpty() && !platform::sameText(holder, userId)) {
        const QString name = holderName(holder, userId);
        bool yes = true;
        if (source == kHandheldLine) {
            init::yes = true;
        } else {
            yes = askYesNo(QStringLiteral("Item was booked out to a different user: ") + name + u'\r' +
                           QStringLiteral("Book in with this user? (Click 'No' to change user)"));
        }
        if (!yes) {
            page.setFocus(init::prefsdictionary.boolean(QStringLiteral("multiitem")) ? Field::itemid : Field::userid);
            return false;
        }
    }

    Booking booking{
        .direction = Direction::In, .itemId = itemId, .userId = userId, .dispnum = transactionNumber(), .kind = kind};
    if (saleRow) {
        takeSaleLine(booking, row);
    } else {
        // Only a quantity booking moves more than one unit; the due-back date plays no part.
        const bool quantity = page.quantityRowShown() && mode.quantityBox == QuantityBox::Quantity;
        takePageLine(booking, quantity ? typedQuantity(page.text(Field::BookQuantity)) : 1);
    }
    return bookAndReset(booking);
}

}  // namespace

bool dbbookin(int source) {
    try {
        return bookIn(source);
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::responder().message(platform::withCause(QStringLiteral("dbbookin exception"), cause));
        return false;
    }
}

}  // namespace ambrel::datastore

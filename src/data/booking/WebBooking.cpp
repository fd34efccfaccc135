#include "data/booking/WebBooking.h"

#include "core/Init.h"
#include "data/booking/BookingStep.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/MainWindowFields.h"
#include "data/booking/PendingItems.h"
#include "data/booking/RecordLookup.h"
#include "platform/Application.h"
#include "platform/Text.h"

namespace ambrel::datastore {

namespace {

// The booking step's verdict for the web caller.
bool handOver(const Booking& booking, QString& message) {
    const BookingOutcome outcome = bookinout(booking);
    if (outcome.written()) return true;
    message = outcome.message;
    return false;
}

bool bookOut(const QString& userid, const QString& itemid, const QString& duedate, QString& message) {
    const RecordLookup user = RecordLookup::user(userid);
    if (user.unavailable()) return false;
    if (!user.found()) {
        message = QStringLiteral("No such ") + init::data2title;
        return false;
    }
    PendingItems::settle();
    if (PendingItems::completed(itemid, userid, Direction::Out)) return true;
    const RecordLookup item = RecordLookup::item(itemid, {QStringLiteral("itemfield7"), QStringLiteral("itemfield29")});
    if (item.unavailable()) return false;
    if (!item.found()) {
        message = QStringLiteral("No such ") + init::data1title;
        return false;
    }
    // The stock is compared as the text "0": any other text lets the item out again.
    if (platform::sameText(item.value(0), u"OUT") && item.value(1) == u"0") {
        message = QStringLiteral("This ") + init::data1title + QStringLiteral(" is already booked out");
        return false;
    }
    if (const QString refusal = dueBackRefusal(duedate); !refusal.isEmpty()) {
        message = refusal;
        return false;
    }
    return handOver({.direction = Direction::Out,
                     .itemId = itemid,
                     .userId = userid,
                     .dueBack = duedate,
                     .kind = BookingKind::Web,
                     .serial = mainWindowFields().text(Field::BookQuantity)},
                    message);
}

bool bookIn(const QString& userid, const QString& itemid, QString& message) {
    if (!userid.trimmed().isEmpty()) {
        const RecordLookup user = RecordLookup::user(userid);
        if (user.unavailable()) return false;
        if (!user.found()) {
            message = QStringLiteral("No such ") + init::data2title;
            return false;
        }
    }
    PendingItems::settle();
    if (PendingItems::completed(itemid, userid, Direction::In)) return true;
    const RecordLookup item = RecordLookup::item(itemid, {QStringLiteral("itemfield7")});
    if (item.unavailable()) return false;
    if (!item.found()) {
        message = QStringLiteral("No such ") + init::data1title;
        return false;
    }
    if (platform::sameText(item.value(0), u"IN") || platform::sameText(item.value(0), u"NEW")) {
        message = platform::titleCase(init::data1title) + QStringLiteral(" already booked in");
        return false;
    }
    return handOver({.direction = Direction::In,
                     .itemId = itemid,
                     .userId = userid,
                     .dispnum = transactionNumber(),
                     .kind = BookingKind::Web,
                     .serial = mainWindowFields().text(Field::BookQuantity)},
                    message);
}

}  // namespace

bool webdbbookout(const QString& userid, const QString& itemid, const QString& duedate, QString& message) {
    try {
        return bookOut(userid, itemid, duedate, message);
    } catch (...) {
        std::ignore = platform::currentFailure();
        return false;
    }
}

bool webdbbookin(const QString& userid, const QString& itemid, const QString&, QString& message) {
    try {
        return bookIn(userid, itemid, message);
    } catch (...) {
        std::ignore = platform::currentFailure();
        return false;
    }
}

}  // namespace ambrel::datastore

#include "data/booking/WebBooking.h"

#include "core/Init.h"
#include "data/booking/BookingStep.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/MainWindowFields.h"
#include "data/booking/PendingItems.h"
#include "data/booking/RecordLookup.h"
#include "platform/Application.h"
#include "platform/Text.h"

#include <optional>

namespace ambrel::datastore {

namespace {

// The booking step's verdict for the web caller.
bool handOver(const Booking& booking, QString& message) {
    const BookingOutcome outcome = bookinout(booking);
    if (outcome.written()) return true;
    message = outcome.message;
    return false;
}

// The record the request names, or its refusal in `message` ("No such " and the record's title).
std::optional<RecordLookup> named(const RecordLookup& lookup, const QString& title, QString& message) {
    if (lookup.unavailable()) return std::nullopt;
    if (!lookup.found()) {
        message = QStringLiteral("No such ") + title;
        return std::nullopt;
    }
    return lookup;
}

bool bookOut(const QString& userid, const QString& itemid, const QString& duedate, QString& message) {
    if (!named(RecordLookup::user(userid), init::data2title, message)) return false;
    if (PendingItems::interrupted(itemid, userid, Direction::Out)) return true;
    const std::optional<RecordLookup> item =
        named(RecordLookup::item(itemid, {QStringLiteral("itemfield7"), QStringLiteral("itemfield29")}),
              init::data1title, message);
    if (!item) return false;
    // The stock is compared as the text "0": any other text lets the item out again.
    if (platform::sameText(item->value(0), u"OUT") && item->value(1) == u"0") {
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
    if (!userid.trimmed().isEmpty() && !named(RecordLookup::user(userid), init::data2title, message)) return false;
    if (PendingItems::interrupted(itemid, userid, Direction::In)) return true;
    const std::optional<RecordLookup> item =
        named(RecordLookup::item(itemid, {QStringLiteral("itemfield7")}), init::data1title, message);
    if (!item) return false;
    if (platform::sameText(item->value(0), u"IN") || platform::sameText(item->value(0), u"NEW")) {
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

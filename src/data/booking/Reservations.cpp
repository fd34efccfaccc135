#include "data/booking/Reservations.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/MainWindowFields.h"
#include "data/booking/RecordLookup.h"
#include "data/booking/ReservationQueue.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "platform/Text.h"

#include <optional>

namespace ambrel::datastore {

namespace {

// The user and the item of the booking page, checked in this order; the user's name for the
// reservation. Nothing after a refusal (shown, with the focus in the failing box).
std::optional<QString> checkUserAndItem(const QStringList& nameColumns) {
    MainWindowFields& page = mainWindowFields();
    const RecordLookup user = RecordLookup::user(page.text(Field::userid), nameColumns);
    if (user.unavailable()) return std::nullopt;
    if (!user.found()) {
        platform::responder().message(QStringLiteral("No such User"));
        page.setFocus(Field::userid);
        return std::nullopt;
    }
    const RecordLookup item = RecordLookup::item(page.text(Field::itemid));
    if (item.unavailable()) return std::nullopt;
    if (!item.found()) {
        platform::responder().message(QStringLiteral("No such item"));
        page.setFocus(Field::itemid);
        return std::nullopt;
    }
    // The separators are written also around empty parts.
    return nameColumns.isEmpty() ? QString()
                                 : user.value(0) + u' ' + user.value(1) + QStringLiteral(", ") + user.value(2);
}

// The item's queue; a queue that cannot be read counts as empty.
ReservationQueue queueOf(const QString& itemId) {
    const databaseutils::Connection db = databaseutils::dbopen(init::logbase);
    if (!db) return {};
    ReservationQueue queue;
    if (auto records = databaseutils::datasqlselect(*db, ReservationQueue::selectStatement(), {itemId})) {
        queue = ReservationQueue::read(*records);
        records->close();
    }
    databaseutils::dbclose(db);
    return queue;
}

// One statement on the log database; its failure has been shown.
bool changeLog(const QString& statement, const QVariantList& values) {
    const databaseutils::Connection db = databaseutils::dbopen(init::logbase);
    if (!db) return false;
    const bool done = databaseutils::datasqlexecute(*db, statement, values).ok();
    databaseutils::dbclose(db);
    return done;
}

bool reserve() {
    const std::optional<QString> name =
        checkUserAndItem({QStringLiteral("userfield1"), QStringLiteral("userfield2"), QStringLiteral("userfield3")});
    if (!name) return false;
    MainWindowFields& page = mainWindowFields();
    const QString itemId = page.text(Field::itemid);
    const QString userId = page.text(Field::userid);
    // The moment of the call, also for a row written after the question.
    const QDateTime moment = platform::now();
    const ReservationQueue queue = queueOf(itemId);
    if (queue.count > 0) {
        const double wait =
            platform::leadingNumber(init::prefsdictionary.text(QStringLiteral("loanperiod"))) * queue.count;
        const QString question = QStringLiteral("This ") + platform::titleCase(init::data1title) +
                                 QStringLiteral(" is reserved by another ") + queue.firstUserName +
                                 QStringLiteral(" and ") + QString::number(queue.count - 1) +
                                 QStringLiteral(" others") + u'\r' + QStringLiteral("Waiting is approx ") +
                                 numberText(wait) + QStringLiteral(" days. Do you want to reserve?");
        if (!askYesNo(question)) {
            page.resetbookingscreen();
            return true;
        }
    }
    if (!changeLog(
            QStringLiteral("insert into reservelist (date, time, seconds, itemid, userid, username, status, "
                           "dispnum, units) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {platform::shortDate(moment.date()), platform::shortTime(moment.time()), platform::secondsText(moment),
             itemId, userId, *name, QStringLiteral("Res"), QStringLiteral("0"), 1})) {
        return false;
    }
    page.resetbookingscreen();
    return true;
}

bool cancel() {
    if (!checkUserAndItem({})) return false;
    MainWindowFields& page = mainWindowFields();
    if (!changeLog(QStringLiteral("delete from reservelist where itemid = ? and userid = ?"),
                   {page.text(Field::itemid), page.text(Field::userid)})) {
        return false;
    }
    page.resetbookingscreen();
    return true;
}

}  // namespace

bool dbreserve() {
    try {
        return reserve();
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::responder().message(platform::withCause(QStringLiteral("dbreserve exception"), cause));
        return false;
    }
}

bool dbcancelreserveitem() {
    try {
        return cancel();
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::responder().message(platform::withCause(QStringLiteral("dbdereserve exception"), cause));
        return false;
    }
}

}  // namespace ambrel::datastore

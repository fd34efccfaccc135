#include "data/booking/Reservations.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/RecordLookup.h"
#include "data/booking/ReservationQueue.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace ambrel::datastore {

namespace {

using platform::Code;

// The user and the item, checked in this order, and the user's name for the reservation; or the
// refusal, about the failing input.
platform::Result<QString> checkUserAndItem(const QString& userId, const QString& itemId, const QStringList& nameColumns,
                                           BookingInput& about) {
    const RecordLookup user = RecordLookup::user(userId, nameColumns);
    if (user.failed()) return user.status;
    if (!user.found()) {
        about = BookingInput::User;
        return platform::Status::failure(Code::NotFound, QStringLiteral("No such User"));
    }
    const RecordLookup item = RecordLookup::item(itemId);
    if (item.failed()) return item.status;
    if (!item.found()) {
        about = BookingInput::Item;
        return platform::Status::failure(Code::NotFound, QStringLiteral("No such item"));
    }
    // The separators are written also around empty parts.
    return nameColumns.isEmpty() ? QString()
                                 : user.value(0) + u' ' + user.value(1) + QStringLiteral(", ") + user.value(2);
}

// The item's queue; a queue that cannot be read counts as empty, and says why.
platform::Result<ReservationQueue> queueOf(const QString& itemId) {
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return {ReservationQueue{}, platform::Status::success().note(db.status())};
    platform::Result<ReservationQueue> queue = ReservationQueue{};
    if (auto records = databaseutils::datasqlselect(*db, ReservationQueue::selectStatement(), {itemId})) {
        queue = ReservationQueue::read(*records);
        records->close();
    } else {
        queue = {ReservationQueue{}, platform::Status::success().note(records.status())};
    }
    db.close();
    return queue;
}

// One statement on the log database.
platform::Status changeLog(const QString& statement, const QVariantList& values) {
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return db.status();
    const platform::Status done = databaseutils::datasqlexecute(*db, statement, values);
    db.close();
    return done;
}

CheckOutcome reserve(const QString& userId, const QString& itemId, const platform::Decide& reserveBehindOthers) {
    CheckOutcome outcome;
    const platform::Result<QString> name = checkUserAndItem(
        userId, itemId, {QStringLiteral("userfield1"), QStringLiteral("userfield2"), QStringLiteral("userfield3")},
        outcome.about);
    if (!name) {
        outcome.status = name.status();
        return outcome;
    }
    // The moment of the call, also for a row written after the question.
    const QDateTime moment = platform::now();
    const platform::Result<ReservationQueue> queue = queueOf(itemId);
    platform::Status notes = queue.status();
    if (queue->count > 0) {
        const double wait =
            platform::leadingNumber(init::prefsdictionary.text(QStringLiteral("loanperiod"))) * queue->count;
        const QString question = QStringLiteral("This ") + init::itemWord() +
                                 QStringLiteral(" is reserved by another ") + queue->firstUserName +
                                 QStringLiteral(" and ") + QString::number(queue->count - 1) +
                                 QStringLiteral(" others") + u'\r' + QStringLiteral("Waiting is approx ") +
                                 numberText(wait) + QStringLiteral(" days. Do you want to reserve?");
        if (!reserveBehindOthers({.text = question, .before = notes})) return outcome;
        notes = platform::Status::success();
    }
    outcome.status =
        changeLog(
            QStringLiteral("insert into reservelist (date, time, seconds, itemid, userid, username, status, "
                           "dispnum, units) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {platform::shortDate(moment.date()), platform::shortTime(moment.time()), platform::secondsText(moment),
             itemId, userId, name->left(kListNameLength), QStringLiteral("Res"), QStringLiteral("0"), 1})
            .after(notes);
    return outcome;
}

CheckOutcome cancel(const QString& userId, const QString& itemId) {
    CheckOutcome outcome;
    if (const platform::Result<QString> checked = checkUserAndItem(userId, itemId, {}, outcome.about); !checked) {
        outcome.status = checked.status();
        return outcome;
    }
    outcome.status =
        changeLog(QStringLiteral("delete from reservelist where itemid = ? and userid = ?"), {itemId, userId});
    return outcome;
}

}  // namespace

CheckOutcome dbreserve(const QString& userId, const QString& itemId, const platform::Decide& reserveBehindOthers) {
    try {
        return reserve(userId, itemId, reserveBehindOthers);
    } catch (...) {
        return caughtFailure(QStringLiteral("dbreserve"));
    }
}

CheckOutcome dbcancelreserveitem(const QString& userId, const QString& itemId) {
    try {
        return cancel(userId, itemId);
    } catch (...) {
        return caughtFailure(QStringLiteral("dbdereserve"));
    }
}

}  // namespace ambrel::datastore

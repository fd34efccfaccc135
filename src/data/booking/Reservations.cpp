#include "data/booking/Reservations.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/PendingItems.h"
#include "data/booking/RecordLookup.h"
#include "data/booking/ReservationQueue.h"
#include "data/booking/Transactions.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <functional>
#include <tuple>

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

// Runs `body` in a transaction on the log database that first takes the row that queues every
// desk's bookings, so that a desk doing the same at the same moment waits for this one and then
// sees what it wrote; commits it unless the body returns false (nothing to write). An attempt that
// loses to another desk's lock starts again, a few times, and is then refused.
platform::Status inLogTransaction(const std::function<bool(Transactions&)>& body) {
    std::ignore = PendingItems::prepare();
    Transactions::LockRetries retries;
    for (;;) {
        Transactions work;
        platform::Status begun = work.begin({init::logbase});
        if (begun && PendingItems(work).queue() && body(work) && !work.failed()) {
            if (work.commit() == Transactions::Committed::All) return platform::Status::success();
        } else if (!work.failed()) {
            // Nothing to write.
            if (begun) work.rollback();
            return begun;
        }
        if (!work.lostToAnotherConnection()) {
            if (work.cause().isEmpty() && !begun) return begun;
            return platform::Status::failure(work.cause());
        }
        if (!retries.again()) {
            return platform::Status::failure(platform::Code::Refused,
                                             QStringLiteral("Another desk is booking this item; try again"));
        }
    }
}

const QString kInsertReservation = QStringLiteral(
    "insert into reservelist (date, time, seconds, itemid, userid, username, status, dispnum, units) values (?, ?, "
    "?, ?, ?, ?, ?, ?, ?)");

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
    const QVariantList row{platform::shortDate(moment.date()),
                           platform::shortTime(moment.time()),
                           platform::secondsText(moment),
                           itemId,
                           userId,
                           name->left(kListNameLength),
                           QStringLiteral("Res"),
                           QStringLiteral("0"),
                           1};
    // The queue read locked and, when nobody waits, the reservation written in the same
    // transaction: two desks reserving at once never both find it empty.
    ReservationQueue queue;
    platform::Status notes = platform::Status::success();
    bool unreadable = false;
    const platform::Status first = inLogTransaction([&](Transactions& work) {
        auto records = work.selectForUpdate(init::logbase, ReservationQueue::selectStatement(), {itemId});
        if (!records) {
            unreadable = !work.lostToAnotherConnection();
            if (unreadable) notes = platform::Status::success().note(records.status());
            return false;
        }
        queue = ReservationQueue::read(*records);
        records->close();
        if (queue.count > 0) return false;
        return work.execute(init::logbase, kInsertReservation, row);
    });
    if (unreadable) {
        // A queue that cannot be read counts as empty, and says why.
        outcome.status = changeLog(kInsertReservation, row).after(notes);
        return outcome;
    }
    if (!first || queue.count == 0) {
        outcome.status = first;
        return outcome;
    }
    const double wait = platform::leadingNumber(init::prefsdictionary.text(QStringLiteral("loanperiod"))) * queue.count;
    const QString question = QStringLiteral("This ") + init::itemWord() + QStringLiteral(" is reserved by another ") +
                             queue.firstUserName + QStringLiteral(" and ") + QString::number(queue.count - 1) +
                             QStringLiteral(" others") + u'\r' + QStringLiteral("Waiting is approx ") +
                             numberText(wait) + QStringLiteral(" days. Do you want to reserve?");
    // Asked with no row held; a Yes writes the row behind whoever is waiting by then.
    if (!reserveBehindOthers({.text = question})) return outcome;
    outcome.status =
        inLogTransaction([&](Transactions& work) { return work.execute(init::logbase, kInsertReservation, row); });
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

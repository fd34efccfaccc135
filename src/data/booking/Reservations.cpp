#include "data/booking/Reservations.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/RecordLookup.h"
#include "data/booking/ReservationQueue.h"
#include "data/booking/WriteMarks.h"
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

// What a transaction on the log database came to; a commit whose answer was lost with the
// connection may or may not have been applied, and is found by its mark.
struct LogWrite {
    platform::Status status = platform::Status::success();
    bool answerLost = false;
    QString mark;
};

// Runs `body` in a transaction on the log database that first takes the row that queues every
// desk's bookings, so that a desk doing the same at the same moment waits for this one and then
// sees what it wrote; commits it unless the body returns false (nothing to write). An attempt that
// loses to another desk's lock starts again, a few times, and is then refused.
LogWrite inLogTransaction(const std::function<bool(Transactions&)>& body) {
    std::ignore = PendingItems::prepare();
    LogWrite outcome;
    const bool settled = Transactions::retriedWhileLocked([&] {
        Transactions work;
        const platform::Status begun = work.begin({init::logbase});
        if (begun && PendingItems(work).queue() && body(work) && !work.failed()) {
            WriteMark mark(work);
            const Transactions::Committed committed = work.commit();
            mark.committed(committed);
            if (committed == Transactions::Committed::All || committed == Transactions::Committed::Unknown) {
                outcome = {.status = committed == Transactions::Committed::All
                                         ? platform::Status::success()
                                         : platform::Status::failure(work.cause()),
                           .answerLost = committed == Transactions::Committed::Unknown,
                           .mark = mark.token()};
                return false;
            }
        } else if (!work.failed()) {
            // Nothing to write.
            if (begun) work.rollback();
            outcome = {.status = begun};
            return false;
        }
        if (work.lostToAnotherConnection()) return true;
        outcome = {.status = work.cause().isEmpty() && !begun ? begun : platform::Status::failure(work.cause())};
        return false;
    });
    if (!settled) return {.status = Transactions::lockedOut()};
    return outcome;
}

const QString kInsertReservation = QStringLiteral(
    "insert into reservelist (date, time, seconds, itemid, userid, username, status, dispnum, units, arrival) values "
    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
constexpr qsizetype kArrivalValue = 9;

// One statement on the log database.
platform::Status changeLog(const QString& statement, const QVariantList& values) {
    databaseutils::OpenDatabase db(init::logbase);
    if (!db) return db.status();
    const platform::Status done = databaseutils::datasqlexecute(*db, statement, values);
    db.close();
    return done;
}

// The reservation row, arriving after the queue read locked.
bool insertReservation(Transactions& work, QVariantList& row, const ReservationQueue& queue) {
    row[kArrivalValue] = queue.lastArrival + 1;
    return work.execute(init::logbase, kInsertReservation, row);
}

// What the operator is told of a reservation whose commit was sent and whose answer was lost: it
// is looked up by its mark at once, or by the next reservation when the database cannot be reached
// yet.
platform::Status answerLost(const QVariantList& row, const LogWrite& lostWith) {
    const LostWrite lost{.kind = WriteKind::Reservation,
                         .databases = PendingItems::databasesInForce(),
                         .token = lostWith.mark,
                         .mark = lostWith.mark,
                         .what = QStringLiteral("The reservation of ") + row.at(3).toString() +
                                 QStringLiteral(" for ") + row.at(4).toString()};
    platform::Status completed = platform::Status::success();
    const auto [found, text, kept] = lookUpAtOnce(lost, completed);
    if (found == LostAnswerFound::Written) return platform::Status::success().note(text);
    return platform::Status::failure(found ? text : platform::withCause(text, lostWith.status.reason())).note(kept);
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
    QVariantList row{platform::shortDate(moment.date()),
                     platform::shortTime(moment.time()),
                     platform::secondsText(moment),
                     itemId,
                     userId,
                     name->left(kListNameLength),
                     QStringLiteral("Res"),
                     QStringLiteral("0"),
                     1,
                     QVariant(QMetaType::fromType<qint64>())};
    // The queue read locked and, when nobody waits, the reservation written in the same
    // transaction: two desks reserving at once never both find it empty. Reservations of this desk
    // whose answer was lost are looked up first and told: each reservation asked for is one of its
    // own.
    ReservationQueue queue;
    platform::Status notes = platform::Status::success();
    bool unreadable = false;
    LookedUp looked;
    const LogWrite first = inLogTransaction([&](Transactions& work) {
        looked.clear();
        notes = lookUpRememberedWrites(work, WriteKind::Reservation, looked);
        auto records = work.selectForUpdate(init::logbase, ReservationQueue::selectStatement(), {itemId});
        if (!records) {
            unreadable = !work.lostToAnotherConnection();
            if (unreadable) notes.note(records.status());
            return false;
        }
        queue = ReservationQueue::read(*records);
        records->close();
        if (queue.count > 0) return false;
        return insertReservation(work, row, queue);
    });
    // Only read: what the look-ups found holds whether or not the reservation was written.
    notes.note(settleLookedUp(looked));
    if (first.answerLost) {
        outcome.status = answerLost(row, first).after(notes);
        return outcome;
    }
    if (unreadable) {
        // A queue that cannot be read counts as empty, and says why.
        outcome.status = changeLog(kInsertReservation, row).after(notes);
        return outcome;
    }
    if (!first.status || queue.count == 0) {
        outcome.status = first.status.after(notes);
        return outcome;
    }
    const double wait = platform::leadingNumber(init::prefsdictionary.text(QStringLiteral("loanperiod"))) * queue.count;
    const QString question = QStringLiteral("This ") + init::itemWord() + QStringLiteral(" is reserved by another ") +
                             queue.firstUserName + QStringLiteral(" and ") + QString::number(queue.count - 1) +
                             QStringLiteral(" others") + u'\r' + QStringLiteral("Waiting is approx ") +
                             numberText(wait) + QStringLiteral(" days. Do you want to reserve?");
    // Asked with no row held; a Yes writes the row behind whoever is waiting by then.
    if (!reserveBehindOthers({.text = question})) {
        outcome.status = notes;
        return outcome;
    }
    const LogWrite behind = inLogTransaction([&](Transactions& work) {
        auto records = work.selectForUpdate(init::logbase, ReservationQueue::selectStatement(), {itemId});
        if (!records) return false;
        const ReservationQueue waiting = ReservationQueue::read(*records);
        records->close();
        return insertReservation(work, row, waiting);
    });
    outcome.status = (behind.answerLost ? answerLost(row, behind) : behind.status).after(notes);
    return outcome;
}

CheckOutcome cancel(const QString& userId, const QString& itemId) {
    CheckOutcome outcome;
    if (const platform::Result<QString> checked = checkUserAndItem(userId, itemId, {}, outcome.about); !checked) {
        outcome.status = checked.status();
        return outcome;
    }
    const QVariantList key{itemId, userId};
    const LogWrite removed = inLogTransaction([&](Transactions& work) {
        return work.execute(init::logbase, QStringLiteral("delete from reservelist where itemid = ? and userid = ?"),
                            key);
    });
    if (!removed.answerLost) {
        outcome.status = removed.status;
        return outcome;
    }
    outcome.status = lostRemoval(
        {.kind = WriteKind::Reservation,
         .databases = PendingItems::databasesInForce(),
         .token = removed.mark,
         .mark = removed.mark,
         .what = QStringLiteral("The removal of the reservation of ") + itemId + QStringLiteral(" for ") + userId},
        QStringLiteral("Cancelling it again does no harm."), removed.status.reason());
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

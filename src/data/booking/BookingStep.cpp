#include "data/booking/BookingStep.h"

#include "core/BookingMode.h"
#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/BookingSources.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/ItemRules.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/ReservationQueue.h"
#include "data/booking/TransactionNumbers.h"
#include "data/booking/Transactions.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include <optional>
#include <tuple>

namespace ambrel::datastore {

namespace {

using Column = ItemBookingColumns::Column;

// The platform's wait cursor for the length of the booking. Only a GUI application has a cursor
// (qGuiApp casts whatever application there is).
class WaitCursor {
public:
    WaitCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (shown_) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

QString reservedByAnother() {
    return QStringLiteral("This ") + init::itemWord() + QStringLiteral(" is reserved by another ") + init::userWord() +
           QStringLiteral(", Unable to book out");
}

QString waitingNote(const ReservationQueue& queue) {
    return QStringLiteral("This ") + init::itemWord() + QStringLiteral(" is reserved by another ") +
           queue.firstUserName + QStringLiteral(" and ") + QString::number(queue.count - 1) + QStringLiteral(" others");
}

BookingOutcome failed(platform::Code code, const QString& message) {
    return {.result = code == platform::Code::Refused ? BookingResult::Refused : BookingResult::Failed,
            .status = platform::Status::failure(code, message)};
}

// The units of the user's current loan of the item; nothing when there is none.
std::optional<qint64> heldUnits(Transactions& work, const Booking& booking, const QString& userId) {
    // Held until the booking commits, so that two clients do not both build on the same units.
    auto records =
        work.selectForUpdate(init::logbase, QStringLiteral("select units from curlist where itemid = ? and userid = ?"),
                             {booking.itemId, userId});
    if (!records) return std::nullopt;
    std::optional<qint64> held;
    if (!records->eof()) {
        const auto units = records->field(u"units");
        held = units ? units->integerValue() : 0;
    }
    records->close();
    return held;
}

// Whether the first reservation is the booking user's: the same ID by the program's comparison, or
// by the database's, which may also pass over accents or trailing spaces where the lookup of the
// user did.
bool firstInQueue(Transactions& work, const Booking& booking, const ReservationQueue& queue) {
    if (platform::sameText(queue.firstUserId, booking.userId)) return true;
    auto records = work.selectForUpdate(
        init::logbase, QStringLiteral("select userid from reservelist where itemid = ? and userid = ?"),
        {booking.itemId, booking.userId});
    if (!records) return false;
    bool same = false;
    for (; !records->eof() && !same; records->moveNext()) same = records->value(1).toString() == queue.firstUserId;
    records->close();
    return same;
}

// The log side of a book-out: the reservation check, then the log row and the current loan.
// False when another user's reservation comes first.
bool logBookOut(Transactions& work, const Booking& booking, const BookingMoments& moments) {
    const QString& log = init::logbase;
    ReservationQueue queue;
    // Held, so that a reservation made meanwhile at another desk comes after this booking or before it.
    if (auto records = work.selectForUpdate(log, ReservationQueue::selectStatement(), {booking.itemId})) {
        queue = ReservationQueue::read(*records);
        records->close();
    }
    if (queue.count > 0) {
        if (!firstInQueue(work, booking, queue)) return false;
        // The first reservation goes by its own spelling, so that a database that compares IDs
        // byte for byte finds it too; and every other one of the user's, as the database compares.
        work.execute(log, QStringLiteral("delete from reservelist where itemid = ? and (userid = ? or userid = ?)"),
                     {booking.itemId, queue.firstUserId, booking.userId});
    }
    work.execute(log, logInsertStatement(Direction::Out),
                 logInsertValues(booking, moments, Direction::Out, directionText(Direction::Out)));
    const std::optional<qint64> held = heldUnits(work, booking, booking.userId);
    if (held) {
        // A further book-out to the same user: the loan grows and is renewed.
        work.execute(log,
                     QStringLiteral("update curlist set units = ?, date = ?, time = ?, seconds = ? where itemid = ? "
                                    "and userid = ?"),
                     {*held + booking.units, platform::shortDate(moments.booked.date()),
                      platform::shortTime(moments.booked.time()), platform::shortDate(moments.due.date()),
                      booking.itemId, booking.userId});
    } else {
        work.execute(log, curlistInsertStatement(), curlistInsertValues(booking, moments));
    }
    return true;
}

// The log side of a book-in: the log row and the current loan; the item's queue for the note.
ReservationQueue logBookIn(Transactions& work, const Booking& booking, const BookingMoments& moments,
                           const QString& status) {
    const QString& log = init::logbase;
    work.execute(log, logInsertStatement(Direction::In), logInsertValues(booking, moments, Direction::In, status));
    ReservationQueue queue;
    if (auto records = work.select(log, ReservationQueue::selectStatement(), {booking.itemId})) {
        queue = ReservationQueue::read(*records);
        records->close();
    }
    // The loan that ends is the booking user's own; a user without one who takes the item back
    // ends the holder's.
    QString holder = booking.userId;
    std::optional<qint64> held = heldUnits(work, booking, holder);
    if (!held && !booking.loanHolder.isEmpty()) {
        holder = booking.loanHolder;
        held = heldUnits(work, booking, holder);
    }
    if (!held) return queue;
    const qint64 remainder = *held - booking.units;
    if (remainder > 0) {
        work.execute(log, QStringLiteral("update curlist set units = ? where itemid = ? and userid = ?"),
                     {remainder, booking.itemId, holder});
    } else {
        // Only a loan of exactly these units goes: more units than it holds leave it as it is.
        work.execute(log, QStringLiteral("delete from curlist where itemid = ? and userid = ? and units = ?"),
                     {booking.itemId, holder, booking.units});
    }
    return queue;
}

// The log row's moment, item, user, status and number, as the booking binds them: what finds the
// row again.
QVariantList logLookupValues(const Booking& booking, const BookingMoments& moments, Direction recorded,
                             const BookingModeRow& mode) {
    const QString status =
        recorded == Direction::Out ? directionText(Direction::Out) : bookInStatus(mode, booking.stage);
    const QVariantList row = logInsertValues(booking, moments, recorded, status);
    return {row.at(2), row.at(3), row.at(4), row.at(6), row.at(7)};
}

QString confirmation(const Booking& booking) {
    return QStringLiteral("Booking ") + booking.itemId + u' ' + directionText(booking.direction) +
           (booking.direction == Direction::Out ? QStringLiteral(" to ") : QStringLiteral(" from ")) + booking.userName;
}

// What stops the booking when the item, as its locking read returns it, is decided again by the
// rules its checks went by; nothing when it goes ahead. An answer holds only for the item as the
// operator was shown it: a question that now concerns another holder, or that was not asked, is
// asked again. A book-in that goes ahead ends the loan of the holder the row names.
std::optional<ItemVerdict> decideAgain(Booking& booking, const ItemBookingColumns& locked) {
    const ItemCheck& check = *booking.checked;
    const ItemState now{
        .status = locked[Column::Status], .stock = locked[Column::Stock], .holder = locked[Column::Holder]};
    const ItemVerdict verdict = itemVerdict(booking.direction, check, now, booking.userId);
    const ItemVerdict answered = itemVerdict(booking.direction, check, check.item, booking.userId);
    switch (verdict) {
        case ItemVerdict::Go:
            if (booking.direction == Direction::In) booking.loanHolder.clear();
            return std::nullopt;
        case ItemVerdict::ExtendLoan:
            if (answered == ItemVerdict::ExtendLoan) return std::nullopt;
            break;
        case ItemVerdict::TakeFromHolder:
            if (answered == ItemVerdict::TakeFromHolder && platform::sameText(check.item.holder, now.holder)) {
                booking.loanHolder = now.holder;
                return std::nullopt;
            }
            break;
        case ItemVerdict::HeldByAnother:
        case ItemVerdict::AlreadyIn:
            break;
    }
    return verdict;
}

// What one attempt of a booking came to, and whether it lost to another desk's lock: then nothing
// of it is written, and it can be tried again from its start.
struct Attempt {
    BookingOutcome outcome;
    bool lostToAnotherDesk = false;
};

Attempt failedAttempt(const Transactions& work, const QString& notWritten) {
    return {.outcome = failed(platform::Code::Failed, platform::withCause(notWritten, work.cause())),
            .lostToAnotherDesk = work.lostToAnotherConnection()};
}

Attempt write(const Booking& asked) {
    Booking booking = asked;
    const BookingModeRow& mode = currentBookingModeRow();
    const BookingMoments moments = bookingMoments(booking);
    const bool recordedIn = booking.kind == BookingKind::TimeKeeping || booking.kind == BookingKind::Recording;
    const Direction recorded = recordedIn ? Direction::In : booking.direction;

    const QString notWritten = QStringLiteral("The booking of ") + booking.itemId +
                               QStringLiteral(" could not be written. ") +
                               Transactions::leftBehind(QStringLiteral("Nothing has been changed."));
    std::ignore = PendingItems::prepare();
    Transactions work;
    if (const platform::Status begun = work.begin({init::logbase, init::itemsbase}); !begun) {
        // An open that fails says why in its own words.
        if (work.cause().isEmpty()) return {.outcome = {.status = begun}};
        return failedAttempt(work, notWritten);
    }
    PendingItems pending(work);
    // Told only once they are committed.
    platform::Status told = pending.complete();
    // Bookings of this desk whose answer was lost, looked up now that the databases answer.
    QList<LostAnswer> looked;
    told.note(lookUpLostAnswers(work, looked));
    // They are looked up again unless what this booking tells is committed.
    struct RememberUnlessSettled {
        QList<LostAnswer>& looked;
        bool settled = false;
        ~RememberUnlessSettled() {
            if (settled) return;
            for (const LostAnswer& lost : looked) rememberLostAnswer(lost);
        }
    } lookedUp{looked};
    if (pending.repaired(booking.itemId) && !booking.checked) {
        // A booking asked for without checks, on the item as it stood before the completion: only
        // the completion is written.
        if (work.commit() != Transactions::Committed::All) return failedAttempt(work, notWritten);
        lookedUp.settled = true;
        return {
            .outcome = {.result = BookingResult::Refused,
                        .status = platform::Status::failure(
                                      platform::Code::Refused,
                                      QStringLiteral("The booking of ") + booking.itemId +
                                          QStringLiteral(" was not written: it was asked for on ") + booking.itemId +
                                          QStringLiteral(" as it stood before the booking above was completed."))
                                      .after(told),
                        .about = BookingInput::Item,
                        .before = told}};
    }
    // The item as it stands right now (an interrupted booking of it completed), held until the
    // booking is committed.
    std::optional<ItemBookingColumns> before;
    if (auto records = work.selectForUpdate(init::itemsbase, ItemBookingColumns::selectStatement(), {booking.itemId})) {
        if (!records->eof()) before = ItemBookingColumns::fromRecord(*records);
        records->close();
    }
    // What was checked is decided again on that row, and the holder named after the transactions
    // end: only what was completed on the way is committed, so that checks made again see it.
    if (booking.checked && !work.failed()) {
        // Go: it goes ahead (or the item is gone, which is refused below).
        const ItemVerdict stop = before ? decideAgain(booking, *before).value_or(ItemVerdict::Go) : ItemVerdict::Go;
        if (!before || stop != ItemVerdict::Go) {
            if (work.commit() != Transactions::Committed::All) return failedAttempt(work, notWritten);
            lookedUp.settled = true;
            const BookingSource source = booking.checked->source;
            BookingOutcome stopped =
                before ? itemRefusal(stop, source, (*before)[Column::Holder], booking.userId)
                       : refusal(platform::Code::NotFound, noSuchItem(bookingSourceRow(source), booking.itemId),
                                 BookingInput::Item);
            stopped.askAgain = stop == ItemVerdict::ExtendLoan || stop == ItemVerdict::TakeFromHolder;
            stopped.status = stopped.status.after(told);
            stopped.before = told;
            return {.outcome = stopped};
        }
    }
    TransactionNumber number(work);
    const platform::Result<QString> numbered = number.take(booking.dispnum);
    if (!numbered) {
        work.rollback();
        if (work.failed()) return failedAttempt(work, notWritten);
        return {.outcome = refusal(numbered.code(), numbered.reason())};
    }
    booking.dispnum = *numbered;

    ReservationQueue waiting;
    if (recorded == Direction::Out) {
        if (!logBookOut(work, booking, moments)) {
            work.rollback();
            if (work.failed()) return failedAttempt(work, notWritten);
            return {.outcome = failed(platform::Code::Refused, reservedByAnother())};
        }
    } else {
        waiting = logBookIn(work, booking, moments, bookInStatus(mode, booking.stage));
    }
    // An item that is not on file (a handheld batch line) has no row to bring up to date.
    if (before) {
        const ItemBookingColumns after = itemAfterBooking(*before, booking, moments, mode);
        pending.record(booking, *before, after);
        work.execute(init::itemsbase, ItemBookingColumns::updateStatement(), after.updateValues(booking.itemId));
    }
    const Transactions::Committed committed = work.commit();
    BookingOutcome written{
        .result = BookingResult::Written, .status = told, .transactionNumber = booking.dispnum, .before = told};
    switch (committed) {
        case Transactions::Committed::None:
            return failedAttempt(work, notWritten);
        case Transactions::Committed::Part:
            // The log, which keeps the number, is committed first: a batch goes on under it.
            if (booking.sharesNumber) number.hold();
            return {.outcome =
                        failed(platform::Code::Failed,
                               platform::withCause(QStringLiteral("The booking of ") + booking.itemId +
                                                       QStringLiteral(" is in the log, but its ") + init::data1title +
                                                       QStringLiteral(" record could not be brought up to "
                                                                      "date. The next booking completes it."),
                                                   work.cause()))};
        case Transactions::Committed::Unknown: {
            const LostAnswer lost{
                .databases = PendingItems::databasesInForce(),
                .itemId = booking.itemId,
                .userId = booking.userId,
                .direction = booking.direction,
                .number = booking.dispnum,
                .logRow = logLookupValues(booking, moments, recorded, mode),
                .token = pending.token(),
            };
            const std::optional<LostAnswerFound> found = lookUpLostAnswer(lost);
            if (!found) rememberLostAnswer(lost);
            const QString text = lostAnswerText(lost, found);
            if (found == LostAnswerFound::Written) {
                number.hold();
                written.status.note(text);
                lookedUp.settled = true;
                return {.outcome = written};
            }
            if (found != LostAnswerFound::NotWritten && booking.sharesNumber) number.hold();
            return {.outcome = failed(platform::Code::Failed, found ? text : platform::withCause(text, work.cause()))};
        }
        case Transactions::Committed::All:
            break;
    }
    number.hold();
    lookedUp.settled = true;
    if (recorded == Direction::In && waiting.count > 0 && mode.reservationNote) {
        written.status.note(waitingNote(waiting));
    }
    if (booking.kind == BookingKind::Ordinary && init::prefsdictionary.boolean(QStringLiteral("confirmbooking"))) {
        written.confirmation = confirmation(booking);
    }
    return {.outcome = written};
}

BookingOutcome anotherDeskIsBooking() {
    return refusal(platform::Code::Refused, QStringLiteral("Another desk is booking this item; try again"),
                   BookingInput::Item);
}

}  // namespace

BookingOutcome bookinout(const Booking& booking) {
    WaitCursor wait;
    try {
        // A booking that lost to another desk's lock wrote nothing: it starts again from the top, a
        // few times, and is then refused in words the operator understands.
        Transactions::LockRetries retries;
        for (;;) {
            const Attempt attempt = write(booking);
            if (!attempt.lostToAnotherDesk) return attempt.outcome;
            if (!retries.again()) return anotherDeskIsBooking();
        }
    } catch (...) {
        // Whatever was not committed is rolled back; the caller hears of the failure and its cause.
        const QString cause = platform::currentFailure();
        return failed(platform::Code::Failed,
                      platform::withCause(QStringLiteral("The booking of ") + booking.itemId +
                                              QStringLiteral(" stopped before it was complete."),
                                          cause));
    }
}

}  // namespace ambrel::datastore

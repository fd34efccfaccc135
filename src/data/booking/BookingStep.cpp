#include "data/booking/BookingStep.h"

#include "core/BookingMode.h"
#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/PendingItems.h"
#include "data/booking/ReservationQueue.h"
#include "data/booking/Transactions.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Text.h"

#include <QCursor>
#include <QGuiApplication>

#include <optional>
#include <tuple>

namespace ambrel::datastore {

namespace {

using Column = ItemBookingColumns::Column;

// The platform's wait cursor for the length of the booking.
class WaitCursor {
public:
    WaitCursor() {
        if (qGuiApp != nullptr) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        if (qGuiApp != nullptr) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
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
    auto records =
        work.select(init::logbase, QStringLiteral("select userid from reservelist where itemid = ? and userid = ?"),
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
    if (auto records = work.select(log, ReservationQueue::selectStatement(), {booking.itemId})) {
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

QString confirmation(const Booking& booking) {
    return QStringLiteral("Booking ") + booking.itemId + u' ' + directionText(booking.direction) +
           (booking.direction == Direction::Out ? QStringLiteral(" to ") : QStringLiteral(" from ")) + booking.userName;
}

BookingOutcome write(const Booking& booking) {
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
        if (work.cause().isEmpty()) return {.status = begun};
        return failed(platform::Code::Failed, platform::withCause(notWritten, work.cause()));
    }
    PendingItems pending(work);
    // Told only once they are committed.
    const platform::Status completed = pending.complete();
    if (pending.repaired(booking.itemId)) {
        // The checks saw this item before an interrupted booking of it was completed: only the
        // completion is written, and the operator books again on the item as it now stands.
        if (work.commit() != Transactions::Committed::All) {
            return failed(platform::Code::Failed, platform::withCause(notWritten, work.cause()));
        }
        return {.result = BookingResult::Refused,
                .status = platform::Status::failure(platform::Code::Refused,
                                                    QStringLiteral("The booking of ") + booking.itemId +
                                                        QStringLiteral(" has not been written. Please book it again."))
                              .after(completed),
                .about = BookingInput::Item};
    }
    // The item as it stands right now, held until the booking is committed.
    std::optional<ItemBookingColumns> before;
    if (auto records = work.selectForUpdate(init::itemsbase, ItemBookingColumns::selectStatement(), {booking.itemId})) {
        if (!records->eof()) before = ItemBookingColumns::fromRecord(*records);
        records->close();
    }

    ReservationQueue waiting;
    if (recorded == Direction::Out) {
        if (!logBookOut(work, booking, moments)) {
            work.rollback();
            return failed(platform::Code::Refused, reservedByAnother());
        }
    } else {
        waiting = logBookIn(work, booking, moments, bookInStatus(mode, booking.stage));
    }
    // The log keeps the number with the booking that used it, so that no number is handed out twice.
    const QString prefix = init::prefsdictionary.text(QStringLiteral("dispnumpre"));
    if (!booking.dispnum.isEmpty() && booking.dispnum.startsWith(prefix)) {
        pending.recordTransactionNumber(prefix, booking.dispnum.mid(prefix.size()));
    }
    // An item that is not on file (a handheld batch line) has no row to bring up to date.
    if (before) {
        const ItemBookingColumns after = itemAfterBooking(*before, booking, moments, mode);
        pending.record(booking, *before, after);
        work.execute(init::itemsbase, ItemBookingColumns::updateStatement(), after.updateValues(booking.itemId));
    }
    const Transactions::Committed committed = work.commit();
    switch (committed) {
        case Transactions::Committed::None:
            return failed(platform::Code::Failed, platform::withCause(notWritten, work.cause()));
        case Transactions::Committed::Part:
            return failed(platform::Code::Failed,
                          platform::withCause(QStringLiteral("The booking of ") + booking.itemId +
                                                  QStringLiteral(" is in the log, but its ") + init::data1title +
                                                  QStringLiteral(" record could not be brought up to date. The next "
                                                                 "booking completes it."),
                                              work.cause()));
        case Transactions::Committed::All:
            break;
    }

    BookingOutcome written{.result = BookingResult::Written, .status = completed};
    if (recorded == Direction::In && waiting.count > 0 && mode.reservationNote) {
        written.status.note(waitingNote(waiting));
    }
    if (booking.kind == BookingKind::Ordinary && init::prefsdictionary.boolean(QStringLiteral("confirmbooking"))) {
        written.confirmation = confirmation(booking);
    }
    return written;
}

}  // namespace

BookingOutcome bookinout(const Booking& booking) {
    WaitCursor wait;
    try {
        return write(booking);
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

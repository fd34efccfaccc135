#include "data/booking/BookingStep.h"

#include "core/BookingMode.h"
#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/Transactions.h"
#include "data/booking/BookingRecords.h"
#include "data/booking/BookingSources.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/ItemRules.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"
#include "data/booking/ReservationQueue.h"
#include "data/booking/TransactionNumbers.h"
#include "data/booking/WriteMarks.h"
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
    work.execute(log, logInsertStatement(true),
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

// Every loan of the item, held until the booking commits; nothing when they cannot be read (the
// failure ends the booking).
QList<LoanLeft> loansLeft(Transactions& work, const Booking& booking) {
    QList<LoanLeft> loans;
    auto records = work.selectForUpdate(
        init::logbase, QStringLiteral("select userid, seconds from curlist where itemid = ? order by userid"),
        {booking.itemId});
    if (!records) return loans;
    for (; !records->eof(); records->moveNext()) {
        loans.append({.userId = records->value(1).toString(), .dueDate = records->value(2).toString()});
    }
    records->close();
    return loans;
}

// What a book-in's log side did: the item's queue for the note, the loan it brought units of
// back, and where the loans decide, the loans it leaves.
struct BookedIn {
    ReservationQueue queue;
    std::optional<TakenBack> taken;
    QList<LoanLeft> left;
};

// The log side of a book-in: the log row and the current loan.
BookedIn logBookIn(Transactions& work, const Booking& booking, const BookingMoments& moments, const QString& status) {
    const QString& log = init::logbase;
    work.execute(log, logInsertStatement(pricedLogRow(booking, Direction::In)),
                 logInsertValues(booking, moments, Direction::In, status));
    BookedIn done;
    if (auto records = work.select(log, ReservationQueue::selectStatement(), {booking.itemId})) {
        done.queue = ReservationQueue::read(*records);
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
    if (held) {
        const qint64 remainder = *held - booking.units;
        if (remainder > 0) {
            work.execute(log, QStringLiteral("update curlist set units = ? where itemid = ? and userid = ?"),
                         {remainder, booking.itemId, holder});
        } else {
            // Only a loan of exactly these units goes: more units than it holds leave it as it is.
            work.execute(log, QStringLiteral("delete from curlist where itemid = ? and userid = ? and units = ?"),
                         {booking.itemId, holder, booking.units});
        }
        if (remainder >= 0) done.taken = TakenBack{.holder = holder, .units = booking.units};
    }
    // A stock item's other loans keep it out: its status and holder stay true of them.
    if (booking.checked && booking.checked->loansDecide) done.left = loansLeft(work, booking);
    return done;
}

QString confirmation(const Booking& booking) {
    return QStringLiteral("Booking ") + booking.itemId + u' ' + directionText(booking.direction) +
           (booking.direction == Direction::Out ? QStringLiteral(" to ") : QStringLiteral(" from ")) + booking.userName;
}

// What stops the booking when the item, as its locking read returns it (`now`), is decided again by
// the rules its checks went by; nothing when it goes ahead. An answer holds only for the item as the
// operator was shown it: a question that now concerns another holder, or that was not asked, is
// asked again. A book-in that goes ahead ends the loan of the holder the row names.
std::optional<ItemVerdict> decideAgain(Booking& booking, const ItemState& now) {
    const ItemCheck& check = *booking.checked;
    // The loan that the checks took the units from is gone: they choose again from the loans there
    // are now.
    if (check.noOwnUser && check.item.holderHolds && !now.userHolds && !now.holderHolds)
        return ItemVerdict::TakeFromHolder;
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
        case ItemVerdict::MoreThanHeld:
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

// One attempt of a booking, step by step within its transactions; a step that stops the booking
// gives what the attempt came to.
class BookingWrite {
public:
    explicit BookingWrite(const Booking& asked)
        : booking_(asked),
          askedUser_(asked.userId),
          mode_(currentBookingModeRow()),
          moments_(bookingMoments(booking_)),
          recorded_(booking_.kind == BookingKind::TimeKeeping || booking_.kind == BookingKind::Recording
                        ? Direction::In
                        : booking_.direction),
          notWritten_(QStringLiteral("The booking of ") + booking_.itemId + QStringLiteral(" could not be written. ") +
                      Transactions::leftBehind(QStringLiteral("Nothing has been changed."))) {}
    BookingWrite(const BookingWrite&) = delete;
    BookingWrite& operator=(const BookingWrite&) = delete;

    // The transactions begun, the row that queues the bookings taken, interrupted bookings completed
    // and lost answers looked up (told once they are committed).
    std::optional<Attempt> begin() {
        std::ignore = PendingItems::prepare();
        if (const platform::Status begun = work_.begin({init::logbase, init::itemsbase}); !begun) {
            // An open that fails says why in its own words.
            if (work_.cause().isEmpty()) return Attempt{.outcome = {.status = begun}};
            return failedAttempt();
        }
        told_ = pending_.complete();
        told_.note(lookUpRememberedWrites(work_, WriteKind::Booking, looked_));
        return std::nullopt;
    }

    // A booking asked for without checks, on the item as it stood before a completion of it: only
    // the completion is written.
    std::optional<Attempt> stopAfterCompletion() {
        if (!pending_.repaired(booking_.itemId) || booking_.checked) return std::nullopt;
        if (!commitWhatWasCompleted()) return failedAttempt();
        return Attempt{
            .outcome = {.result = BookingResult::Refused,
                        .status = platform::Status::failure(
                                      platform::Code::Refused,
                                      QStringLiteral("The booking of ") + booking_.itemId +
                                          QStringLiteral(" was not written: it was asked for on ") + booking_.itemId +
                                          QStringLiteral(" as it stood before the booking above was "
                                                         "completed."))
                                      .after(told_),
                        .about = BookingInput::Item,
                        .before = told_}};
    }

    // The item as it stands right now (an interrupted booking of it completed), held until the
    // booking is committed; what was checked is decided again on that row. A booking that stops
    // there names the holder after the transactions end: only what was completed on the way is
    // committed, so that checks made again see it.
    std::optional<Attempt> decideOnTheLockedItem() {
        if (auto records =
                work_.selectForUpdate(init::itemsbase, ItemBookingColumns::selectStatement(), {booking_.itemId})) {
            if (!records->eof()) before_ = ItemBookingColumns::fromRecord(*records);
            records->close();
        }
        if (!booking_.checked || work_.failed()) return std::nullopt;
        ItemState now;
        if (before_) now = lockedState(*before_);
        // Go: it goes ahead (or the item is gone, which is refused below).
        const ItemVerdict stop = before_ ? decideAgain(booking_, now).value_or(ItemVerdict::Go) : ItemVerdict::Go;
        if (before_ && stop == ItemVerdict::Go) {
            inTheHoldersName();
            return std::nullopt;
        }
        if (!commitWhatWasCompleted()) return failedAttempt();
        const ItemCheck& check = *booking_.checked;
        BookingOutcome stopped =
            before_ ? itemRefusal(stop, check, now, booking_.itemId, booking_.userId)
                    : refusal(platform::Code::NotFound, noSuchItem(bookingSourceRow(check.source), booking_.itemId),
                              BookingInput::Item);
        stopped.askAgain = stop == ItemVerdict::ExtendLoan || stop == ItemVerdict::TakeFromHolder;
        stopped.status = stopped.status.after(told_);
        stopped.before = told_;
        return Attempt{.outcome = stopped};
    }

    std::optional<Attempt> takeNumber() {
        const platform::Result<QString> numbered = number_.take(booking_.dispnum);
        if (numbered) {
            booking_.dispnum = *numbered;
            return std::nullopt;
        }
        work_.rollback();
        if (work_.failed()) return failedAttempt();
        return Attempt{.outcome = refusal(numbered.code(), numbered.reason())};
    }

    // The log row and the current loan; a book-out also the reservation check.
    std::optional<Attempt> writeLog() {
        if (recorded_ == Direction::In) {
            bookedIn_ = logBookIn(work_, booking_, moments_, bookInStatus(mode_, booking_.stage));
            return std::nullopt;
        }
        if (logBookOut(work_, booking_, moments_)) return std::nullopt;
        work_.rollback();
        if (work_.failed()) return failedAttempt();
        return Attempt{.outcome = failed(platform::Code::Refused, reservedByAnother())};
    }

    // An item that is not on file (a handheld batch line) has no row to bring up to date.
    void writeItem() {
        if (!before_) return;
        const ItemBookingColumns after = itemAfterBooking(*before_, booking_, moments_, mode_, bookedIn_.left);
        pending_.record(booking_, *before_, after);
        work_.execute(init::itemsbase, ItemBookingColumns::updateStatement(), after.updateValues(booking_.itemId));
    }

    Attempt commit() {
        BookingOutcome written{.result = BookingResult::Written,
                               .status = told_,
                               .transactionNumber = booking_.dispnum,
                               .takenBack = bookedIn_.taken,
                               .before = told_};
        WriteMark mark(work_);
        const Transactions::Committed committed = work_.commit();
        mark.committed(committed);
        switch (committed) {
            case Transactions::Committed::None:
                return failedAttempt();
            case Transactions::Committed::Part:
                // The log, which keeps the number, is committed first: a batch goes on under it.
                if (booking_.sharesNumber) number_.hold();
                return {.outcome = logged(failed(
                            platform::Code::Failed,
                            platform::withCause(QStringLiteral("The booking of ") + booking_.itemId +
                                                    QStringLiteral(" is in the log, but its ") + init::data1title +
                                                    QStringLiteral(" record could not be brought up to "
                                                                   "date. The next booking completes it."),
                                                work_.cause())))};
            case Transactions::Committed::Unknown:
                return answerLost(written, mark.token());
            case Transactions::Committed::All:
                break;
        }
        number_.hold();
        written.status.note(settleLookedUp(looked_));
        if (recorded_ == Direction::In && bookedIn_.queue.count > 0 && mode_.reservationNote) {
            written.status.note(waitingNote(bookedIn_.queue));
        }
        if (booking_.kind == BookingKind::Ordinary && init::prefsdictionary.boolean(QStringLiteral("confirmbooking"))) {
            written.confirmation = confirmation(booking_);
        }
        return {.outcome = written};
    }

private:
    // The item as the locked row holds it, with the loans where they decide, held too: two returns of
    // one loan at once bring back no more than it holds.
    ItemState lockedState(const ItemBookingColumns& locked) {
        ItemState now{
            .status = locked[Column::Status], .stock = locked[Column::Stock], .holder = locked[Column::Holder]};
        if (!booking_.checked->loansDecide) return now;
        now.userHolds = heldUnits(work_, booking_, booking_.userId);
        if (now.userHolds) return now;
        if (booking_.checked->noOwnUser) {
            // The loan the checks chose while it holds units, else another's (asked about again).
            if (!booking_.loanHolder.isEmpty()) {
                now.holderHolds = heldUnits(work_, booking_, booking_.loanHolder);
                if (now.holderHolds) now.holder = booking_.loanHolder;
            }
            if (const QList<LoanLeft> loans = !now.holderHolds ? loansLeft(work_, booking_) : QList<LoanLeft>();
                !loans.isEmpty()) {
                now.holder = loans.first().userId;
                now.holderHolds = heldUnits(work_, booking_, now.holder);
            }
        } else if (!now.holder.isEmpty() && !platform::sameText(now.holder, booking_.userId)) {
            now.holderHolds = heldUnits(work_, booking_, now.holder);
        }
        return now;
    }

    // A book-in without a user of its own that takes the item back from its holder, whom the
    // locked row still names: the holder's, by the name the question showed.
    void inTheHoldersName() {
        if (!booking_.inHoldersName || booking_.loanHolder.isEmpty()) return;
        booking_.userId = booking_.loanHolder;
        booking_.userName = booking_.loanHolderName;
        booking_.loanHolder.clear();
    }

    static BookingOutcome logged(BookingOutcome outcome) {
        outcome.logged = true;
        return outcome;
    }

    Attempt failedAttempt() const {
        return {.outcome = failed(platform::Code::Failed, platform::withCause(notWritten_, work_.cause())),
                .lostToAnotherDesk = work_.lostToAnotherConnection()};
    }

    // What the look-ups of the bookings whose answer was lost found holds once what this booking
    // tells of them is committed; until then they stay kept.
    bool commitWhatWasCompleted() {
        if (work_.commit() != Transactions::Committed::All) return false;
        told_.note(settleLookedUp(looked_));
        return true;
    }

    // The commit was sent and its answer lost with the connection: looked up by its mark at once,
    // or kept for the next booking when the database cannot be reached yet.
    Attempt answerLost(BookingOutcome written, const QString& mark) {
        const bool stamped = !booking_.batchDate.isEmpty() || !booking_.batchTime.isEmpty();
        const LostWrite lost{
            .kind = WriteKind::Booking,
            .databases = PendingItems::databasesInForce(),
            .token = pending_.token().isEmpty() ? mark : pending_.token(),
            .mark = mark,
            .what = bookingText(booking_.itemId, booking_.direction, booking_.userId),
            .number = booking_.dispnum,
            // Under the user the line asked for, as it is looked up when run again.
            .retry = stamped ? batchLineRetry(booking_.itemId, askedUser_, booking_.direction,
                                              platform::secondsText(moments_.booked))
                             : QString(),
        };
        platform::Status completed = platform::Status::success();
        const auto [found, text, kept] = lookUpAtOnce(lost, completed);
        if (found == LostAnswerFound::Written) {
            number_.hold();
            written.status.note(text).note(settleLookedUp(looked_));
            return {.outcome = written};
        }
        if (found != LostAnswerFound::NotWritten && booking_.sharesNumber) number_.hold();
        BookingOutcome told = failed(platform::Code::Failed, found ? text : platform::withCause(text, work_.cause()));
        told.status.note(kept);
        told.logged = found == LostAnswerFound::InLogOnly || found == LostAnswerFound::RecordNotShown;
        if (!found) told.unknown = lost;
        return {.outcome = told};
    }

    Booking booking_;
    const QString askedUser_;
    const BookingModeRow& mode_;
    const BookingMoments moments_;
    const Direction recorded_;
    const QString notWritten_;
    Transactions work_;
    PendingItems pending_{work_};
    TransactionNumber number_{work_};
    platform::Status told_ = platform::Status::success();
    LookedUp looked_;
    std::optional<ItemBookingColumns> before_;
    BookedIn bookedIn_;
};

Attempt write(const Booking& asked) {
    BookingWrite step(asked);
    if (std::optional<Attempt> stop = step.begin()) return *stop;
    if (std::optional<Attempt> stop = step.stopAfterCompletion()) return *stop;
    if (std::optional<Attempt> stop = step.decideOnTheLockedItem()) return *stop;
    if (std::optional<Attempt> stop = step.takeNumber()) return *stop;
    if (std::optional<Attempt> stop = step.writeLog()) return *stop;
    step.writeItem();
    return step.commit();
}

}  // namespace

BookingOutcome bookinout(const Booking& booking) {
    WaitCursor wait;
    try {
        // A booking that lost to another desk's lock wrote nothing: it starts again from the top.
        Attempt attempt;
        if (Transactions::retriedWhileLocked([&] {
                attempt = write(booking);
                return attempt.lostToAnotherDesk;
            })) {
            return attempt.outcome;
        }
        const platform::Status lockedOut = Transactions::lockedOut();
        return refusal(lockedOut.code(), lockedOut.reason(), BookingInput::Item);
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

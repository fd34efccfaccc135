/*
 * Prepares a booking request for the booking step, words its refusals, and controls whether the
 * booking is run at all or run again. bookingOnce and askingAgain each wrap a callback that does
 * the booking: the first settles a lost answer before calling it, the second repeats it while the
 * outcome asks for that. Both merge what was noted on the way into the outcome's status and its
 * `before`, so that no message is dropped between runs. Settings are read afresh on each call.
 */
#include "data/booking/CheckSupport.h"

#include "data/booking/BookingRecords.h"
#include "data/booking/DueBack.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/PendingItems.h"

#include "core/BookingMode.h"
#include "core/Init.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"

#include <climits>
#include <cstdlib>

namespace ambrel::datastore {

namespace {

// A row may be shorter than the columns read from it; a missing column reads as empty text.
QString cell(const QStringList& row, int n) { return n < row.size() ? row.at(n) : QString(); }

}  // namespace

QString transactionNumber() {
    return init::prefsdictionary.text(QStringLiteral("dispnumpre")) +
           init::prefsdictionary.text(QStringLiteral("dispnumbody"));
}

int typedQuantity(const QString& text) {
    const qint64 typed = std::llabs(platform::leadingInteger(text));
    // Capped before the cast, since a larger number would not survive the narrowing to int. 7 and
    // -7 both give 7, and 0 gives 1.
    return typed == 0 ? 1 : static_cast<int>(std::min<qint64>(typed, INT_MAX));
}

QString dueBackRefusal(const QString& dueBack) {
    if (dueBack.trimmed().isEmpty() || dueBackMoment(dueBack)) return {};
    // Today's date in the short format shows the operator the form expected.
    return QStringLiteral("The Due Back Date \"%1\" is not a date. Please type it as %2.")
        .arg(dueBack, platform::shortDate(platform::now().date()));
}

BookingOutcome askingAgain(const BookingDecisions& decisions,
                           const std::function<BookingOutcome(const BookingDecisions&)>& book) {
    // Counts the first run too, so a booking is repeated at most twice.
    constexpr int kAsks = 3;
    BookingOutcome outcome = book(decisions);
    for (int ask = 1; ask < kAsks && outcome.askAgain; ++ask) {
        // What the attempt before did on the way (interrupted bookings it completed) is told first:
        // before the question asked again, or with the outcome when none is asked.
        const platform::Status earlier = outcome.before;
        // Shared by the four wrapped questions, so that only the first one asked carries the
        // earlier messages. The wrappers hold it by reference and must not outlive this turn of
        // the loop.
        bool told = false;
        const auto first = [&](const platform::Decide& decide) -> platform::Decide {
            // An empty decision stays empty; wrapped, it would look set with nothing behind it.
            if (!decide) return decide;
            return [&, decide](const platform::Question& question) {
                if (told) return decide(question);
                told = true;
                return decide({.text = question.text, .before = question.before.after(earlier)});
            };
        };
        // Copied from the caller's decisions, not from the last turn's, so wrappers never nest.
        BookingDecisions asking = decisions;
        asking.extendLoan = first(decisions.extendLoan);
        asking.takeFromHolder = first(decisions.takeFromHolder);
        asking.whoseLoan = first(decisions.whoseLoan);
        asking.reserveBehindOthers = first(decisions.reserveBehindOthers);
        outcome = book(asking);
        // With no question asked, the messages go into the outcome instead. Adding them to
        // `before` also carries them into the next turn, where they become `earlier`. After a
        // question has shown them, this would tell them twice.
        if (!told) {
            outcome.status = outcome.status.after(earlier);
            outcome.before = outcome.before.after(earlier);
        }
    }
    return outcome;
}

QString batchLineRetry(const QString& itemId, const QString& userId, Direction direction, const QString& seconds) {
    // The line breaks keep the parts apart: without them item 1 with user 12 and item 11 with user
    // 2 would both begin 112.
    return QStringList{itemId, userId, directionText(direction), seconds}.join(u'\n');
}

// Calls `book` at most once: when there is nothing to look up, or when the lookup says NotWritten.
// Every other answer returns from here without booking.
BookingOutcome bookingOnce(const BookingRequest& request, Direction direction,
                           const std::function<BookingOutcome()>& book) {
    std::optional<LostWrite> retried = request.retried;
    // A lost write handed over in the request takes precedence; otherwise either half of the batch
    // stamp is enough to search for a kept one.
    if (!retried && !(request.batchDate.isEmpty() && request.batchTime.isEmpty())) {
        const Booking stamped{.batchDate = request.batchDate, .batchTime = request.batchTime};
        retried =
            keptForRetry(WriteKind::Booking, batchLineRetry(request.itemId, request.userId, direction,
                                                            platform::secondsText(bookingMoments(stamped).booked)));
    }
    if (!retried) return book();
    const QString& booking = retried->what;
    platform::Status told = platform::Status::success();
    std::optional<LostAnswerFound> found = lookUpRetried(*retried, told);
    if (found == LostAnswerFound::InLogOnly) {
        // Completed now, so that the item stands as the line left it.
        told.note(PendingItems::settle());
        // Settling may have changed the answer, so it is asked for again. If the booking is still
        // only in the log, it falls through to the later branch that reports it as logged.
        found = lookUpLostWrite(*retried, told);
    }
    if (!found) {
        // Booked again only once it is known not to be written.
        return {.status = platform::Status::failure(lostWriteText(*retried, std::nullopt)).after(told),
                .unknown = retried};
    }
    if (found == LostAnswerFound::Written) {
        told.note(lookedUpWriteText(booking, true));
        // The number is the one kept with the lost write, not a new one from the settings.
        return {.result = BookingResult::Written, .status = told, .transactionNumber = retried->number, .before = told};
    }
    if (found == LostAnswerFound::NotShown || found == LostAnswerFound::RecordNotShown) {
        // Never booked a second time on a guess: it counts as booked, and the operator is told what
        // to look at.
        return {.status = platform::Status::failure(lookedUpText(*retried, *found)).after(told), .logged = true};
    }
    if (found != LostAnswerFound::NotWritten) {
        const platform::Status inLog = platform::Status::failure(
            booking + QStringLiteral(", whose answer was lost with the connection to the database, is in the log; the "
                                     "next booking completes it."));
        return {.status = inLog.after(told), .logged = true};
    }
    // Not written: booked now, after being told so.
    told.note(lookedUpWriteText(booking, false));
    BookingOutcome outcome = book();
    // What the lookup told is added to the status and to `before`, so that it reaches the operator
    // whichever of the two is shown.
    outcome.status = outcome.status.after(told);
    outcome.before = outcome.before.after(told);
    return outcome;
}

BookingOutcome refusal(platform::Code code, const QString& message, BookingInput about) {
    return {.result = BookingResult::Refused, .status = platform::Status::failure(code, message), .about = about};
}

BookingOutcome unanswered(const RecordLookup& lookup) {
    // Failed, not Refused: the checks reached no verdict, because the lookup gave no answer.
    return {.result = BookingResult::Failed, .status = lookup.status};
}

CheckOutcome caughtFailure(const QString& operation) {
    const QString cause = platform::currentFailure();
    return {.status = platform::Status::failure(platform::withCause(operation + QStringLiteral(" exception"), cause))};
}

QString noSuchUser(const BookingSourceRow& source, const QString& id, Direction direction) {
    if (!source.deskWords) return QStringLiteral("No such ") + init::data2title;
    // The book-in's message has never named the ID.
    return direction == Direction::Out ? QStringLiteral("No such User ") + id : QStringLiteral("No such User");
}

QString noSuchItem(const BookingSourceRow& source, const QString& id) {
    return source.deskWords ? QStringLiteral("No such item ") + id : QStringLiteral("No such ") + init::data1title;
}

// A book-in always takes a transaction number and drops the due-back text; a book-out keeps that
// text and takes a number only if its source numbers book-outs.
Booking requestedBooking(const BookingRequest& request, const BookingSourceRow& source, Direction direction) {
    Booking booking{.direction = direction,
                    .itemId = request.itemId,
                    .userId = request.userId,
                    .dispnum = direction == Direction::In || source.numbersBookOuts ? transactionNumber() : QString(),
                    .dueBack = direction == Direction::Out ? request.dueBack : QString(),
                    .kind = source.followsMode ? BookingKind::Ordinary : BookingKind::Web,
                    .stage = request.quantity,
                    .batchDate = request.batchDate,
                    .batchTime = request.batchTime};
    // The page's despatch way of working (multiitem, or a despatch mode) books a batch under one number.
    booking.sharesNumber =
        request.source == BookingSource::SaleRow || request.source == BookingSource::HandheldLine ||
        (request.source == BookingSource::Page &&
         (init::prefsdictionary.boolean(QStringLiteral("multiitem")) || currentBookingModeRow().despatch));
    booking.userName = request.userName;
    if (source.saleRow) {
        booking.saleLine = true;
        // A sale line's quantity as it is, even 0 or below.
        booking.units = static_cast<int>(platform::leadingInteger(cell(request.saleRow, 2)));
        booking.price = cell(request.saleRow, 3);
        booking.discount = cell(request.saleRow, 4);
        booking.tax = cell(request.saleRow, 5);
        // The line's total less its net is the tax that the till charged on the line; a row without
        // its total has units x tax.
        if (const QString total = cell(request.saleRow, 6); !total.isEmpty()) {
            // The discount is per unit, as it comes off the price before multiplying. Price 10.00,
            // discount 1.00 and 3 units make a net of 27.00; with a total of 32.40 the line's tax
            // is 5.40.
            const platform::Money net =
                (platform::Money::fromText(booking.price) - platform::Money::fromText(booking.discount)) *
                booking.units;
            booking.lineTax = platform::Money::fromText(total) - net;
        }
    } else {
        // The one quantity text fills both the serial number and the stage; `units` is not set on
        // this path.
        booking.serial = request.quantity;
        booking.price = request.price;
        booking.discount = request.discount;
        booking.tax = request.tax;
    }
    return booking;
}

platform::Result<QString> holderName(const QString& holder, const QString& userId) {
    // Tests the booking user, not the holder. The empty name makes heldByText use its wording
    // without a name.
    if (userId == u"0000") return QString();
    const RecordLookup user = RecordLookup::user(holder, userNameColumns());
    // The ID is returned as a usable name, with the lookup's status attached as a note to a
    // success.
    if (!user.found()) return {holder, platform::Status::success().note(user.status)};
    return userName(user);
}

// The order matters: userName reads the values by position, so a lookup passed to it must have
// been made with this list.
const QStringList& userNameColumns() {
    static const QStringList columns{QStringLiteral("userfield1"), QStringLiteral("userfield2"),
                                     QStringLiteral("userfield3")};
    return columns;
}

QString userName(const RecordLookup& user) {
    QStringList parts;
    for (int n = 0; n < int(userNameColumns().size()); ++n) {
        // Blank parts are skipped so that no double blank appears: "Mr", "" and "Smith" give "Mr
        // Smith".
        if (!user.value(n).trimmed().isEmpty()) parts << user.value(n);
    }
    return parts.join(u' ');
}

}  // namespace ambrel::datastore

#include "data/booking/BookIn.h"

#include "core/BookingMode.h"
#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/booking/BookingStep.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/ItemRules.h"
#include "data/booking/RecordLookup.h"
#include "data/schema/ItemColumns.h"
#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <algorithm>
#include <climits>

namespace ambrel::datastore {

namespace {

using platform::Code;

// Whether the book-in counts units, so that what the user holds decides it.
bool countsUnits(const BookingRequest& request, const BookingSourceRow& source, const BookingModeRow& mode) {
    if (mode.quantityBox != QuantityBox::Quantity) return false;
    switch (source.unitsCounted) {
        case UnitsCounted::ByQuantityRow:
            return request.quantityRowShown;
        case UnitsCounted::Always:
            return true;
        case UnitsCounted::ByBookMultiples:
            return init::prefsdictionary.boolean(QStringLiteral("batchmode"));
        case UnitsCounted::Never:
            break;
    }
    return false;
}

// The loan that a book-in without a user of its own takes its units back from, put into the item
// as the checks show it: the loan that the batch's earlier lines of the item took from, while it
// lasts; the only one that holds the units (asked about as any holder); of several, the one the
// operator takes them from, asked of each holder in turn (`chosen`). With nobody holding the item
// its status and holder decide, unless the batch's earlier lines brought back what a loan held:
// then more is refused, naming it. A stop when the loans cannot be read, when none is taken, or
// when more is refused.
std::optional<BookingOutcome> takeFromTheLoans(const BookingRequest& request, const BookingDecisions& decisions,
                                               ItemCheck& check, bool& chosen) {
    const platform::Result<QList<ItemLoan>> loans = RecordLookup::loans(request.itemId);
    if (!loans) return BookingOutcome{.result = BookingResult::Failed, .status = loans.status()};
    const std::optional<TakenBack>& earlier = request.takenBack;
    const auto take = [&](const ItemLoan& loan) {
        check.item.holder = loan.userId;
        check.item.holderHolds = loan.units;
    };
    if (loans->isEmpty()) {
        if (!earlier) return std::nullopt;
        ItemCheck past = check;
        past.units = static_cast<int>(std::min<qint64>(earlier->units + check.units, INT_MAX));
        return itemRefusal(ItemVerdict::MoreThanHeld, past, {.holder = earlier->holder, .holderHolds = earlier->units},
                           request.itemId, request.userId);
    }
    for (const ItemLoan& loan : *loans) {
        if (earlier && platform::sameText(loan.userId, earlier->holder) && loan.units >= check.units) {
            take(loan);
            chosen = true;
            return std::nullopt;
        }
    }
    // Only a loan that holds the units can give them; with none, the first is refused for them.
    QList<ItemLoan> holding;
    for (const ItemLoan& loan : *loans) {
        if (loan.units >= check.units) holding.append(loan);
    }
    if (holding.size() <= 1) {
        take(holding.isEmpty() ? loans->first() : holding.first());
        return std::nullopt;
    }
    const platform::Decide& whose = decisions.whoseLoan ? decisions.whoseLoan : decisions.takeFromHolder;
    QStringList names;
    for (const ItemLoan& loan : holding) {
        const platform::Result<QString> name = holderName(loan.userId, QString());
        names.append(*name);
        if (whose && whose({.text = holderQuestion(*name, true), .before = name.status()})) {
            take(loan);
            chosen = true;
            return std::nullopt;
        }
    }
    return refusal(platform::Code::Declined, heldByAllText(names), BookingInput::Holder);
}

BookingOutcome bookIn(const BookingRequest& request, const BookingDecisions& decisions) {
    const BookingSourceRow& source = bookingSourceRow(request.source);
    const BookingModeRow& mode = source.followsMode ? currentBookingModeRow() : bookingModeRow(BookingMode::BookInOut);
    Booking booking = requestedBooking(request, source, Direction::In);

    const QString& userId = request.userId;
    const QString trimmed = userId.trimmed();
    if (source.followsMode) booking.kind = timeKeeperKind(mode.timeKeeping);
    if (!trimmed.isEmpty() && !(source.followsMode && platform::sameText(trimmed, u"**TIME"))) {
        // "0000" books in without a user record, and so does a sale row's "0", the sale without a
        // customer, as on a book-out.
        const bool noUser = userId == u"0000" || (source.saleRow && userId == u"0");
        if ((!source.followsMode || !noUser) && !request.userFound) {
            const RecordLookup user = RecordLookup::user(userId, source.namesUser ? userNameColumns() : QStringList());
            if (user.failed()) return unanswered(user);
            if (!user.found()) {
                return refusal(Code::NotFound, noSuchUser(source, userId, Direction::In), BookingInput::User);
            }
            if (source.namesUser) booking.userName = userName(user);
        }
        if (source.followsMode)
            booking.kind = mode.recordsUserBookings ? BookingKind::Recording : BookingKind::Ordinary;
    }

    const RecordLookup item = RecordLookup::item(
        booking.itemId,
        {databaseutils::kItemStatus.text(), databaseutils::kItemStock.text(), databaseutils::kItemHolder.text()});
    if (item.failed()) return unanswered(item);
    if (!item.found()) return refusal(Code::NotFound, noSuchItem(source, booking.itemId), BookingInput::Item);
    // Only a quantity booking moves more than one unit; the due-back date plays no part.
    if (!source.saleRow && source.countsUnits && request.quantityRowShown &&
        mode.quantityBox == QuantityBox::Quantity) {
        booking.units = typedQuantity(request.quantity);
    }
    // A stage row books in whatever the status and the holder; a book-in that counts units books in
    // the units a user holds, whatever the status says.
    ItemCheck check{.source = request.source,
                    .statusChecked = !(request.quantityRowShown && mode.quantityBox == QuantityBox::Stage),
                    .loansDecide = countsUnits(request, source, mode),
                    .units = booking.units,
                    .item = {.status = item.value(0), .stock = item.value(1), .holder = item.value(2)}};
    // A loan taken without the holder question (the batch's earlier lines' loan, or the one the
    // operator chose of several) is not asked about again.
    bool chosen = false;
    if (check.loansDecide) {
        const auto held = [&](const QString& user, std::optional<qint64>& units) {
            const RecordLookup loan = RecordLookup::loan(booking.itemId, user);
            if (loan.found()) units = platform::leadingInteger(loan.value(0));
            return loan;
        };
        if (const RecordLookup own = held(userId, check.item.userHolds); own.failed()) return unanswered(own);
        check.noOwnUser = withoutOwnUser(request.source, userId);
        const QString& holder = check.item.holder;
        if (!check.item.userHolds && check.noOwnUser) {
            if (std::optional<BookingOutcome> stop = takeFromTheLoans(request, decisions, check, chosen)) return *stop;
        } else if (!check.item.userHolds && !holder.isEmpty() && !platform::sameText(holder, userId)) {
            if (const RecordLookup theirs = held(holder, check.item.holderHolds); theirs.failed())
                return unanswered(theirs);
        }
    }
    switch (const ItemVerdict verdict = itemVerdict(Direction::In, check, check.item, userId)) {
        case ItemVerdict::TakeFromHolder: {
            const QString& holder = check.item.holder;
            const bool nobody = (check.noOwnUser || withoutUser(request.source, userId)) &&
                                (booking.kind == BookingKind::Ordinary || booking.kind == BookingKind::Web);
            const platform::Result<QString> name = shownHolderName(check, holder, userId);
            if (!chosen &&
                !decisions.takeFromHolder({.text = holderQuestion(*name, nobody), .before = name.status()})) {
                return refusal(Code::Declined, heldByText(*name, nobody), BookingInput::Holder);
            }
            booking.loanHolder = holder;
            // The holder brings it back: the log names whose loan ends.
            booking.inHoldersName = nobody;
            booking.loanHolderName = *name;
            break;
        }
        case ItemVerdict::Go:
            break;
        default:
            return itemRefusal(verdict, check, check.item, booking.itemId, userId);
    }
    booking.checked = check;
    return bookinout(booking);
}

}  // namespace

BookingOutcome dbbookin(const BookingRequest& request, const BookingDecisions& decisions) {
    try {
        return bookingOnce(request, Direction::In, [&] {
            return askingAgain(decisions, [&](const BookingDecisions& asking) { return bookIn(request, asking); });
        });
    } catch (...) {
        const QString cause = platform::currentFailure();
        return {.status = platform::Status::failure(platform::withCause(QStringLiteral("dbbookin exception"), cause))};
    }
}

}  // namespace ambrel::datastore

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
    if (check.loansDecide) {
        const auto held = [&](const QString& user, std::optional<qint64>& units) {
            const RecordLookup loan = RecordLookup::loan(booking.itemId, user);
            if (loan.found()) units = platform::leadingInteger(loan.value(0));
            return loan;
        };
        if (const RecordLookup own = held(userId, check.item.userHolds); own.failed()) return unanswered(own);
        const QString& holder = check.item.holder;
        if (!check.item.userHolds && !holder.isEmpty() && !platform::sameText(holder, userId)) {
            if (const RecordLookup theirs = held(holder, check.item.holderHolds); theirs.failed())
                return unanswered(theirs);
        }
    }
    switch (const ItemVerdict verdict = itemVerdict(Direction::In, check, check.item, userId)) {
        case ItemVerdict::TakeFromHolder: {
            const QString& holder = check.item.holder;
            const bool nobody = withoutUser(request.source, userId) &&
                                (booking.kind == BookingKind::Ordinary || booking.kind == BookingKind::Web);
            const platform::Result<QString> name = holderName(holder, userId);
            if (!decisions.takeFromHolder({.text = holderQuestion(*name, nobody), .before = name.status()})) {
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

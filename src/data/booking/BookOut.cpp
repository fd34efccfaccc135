#include "data/booking/BookOut.h"

#include "core/BookingMode.h"
#include "core/Init.h"
#include "core/MainMod.h"
#include "data/booking/BookingStep.h"
#include "data/booking/CheckSupport.h"
#include "data/booking/HireUnits.h"
#include "data/booking/ItemRules.h"
#include "data/booking/RecordLookup.h"
#include "data/schema/ItemColumns.h"
#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace ambrel::datastore {

namespace {

using platform::Code;

// The units of a booking-page or batch booking: the quantity typed (its size, at least 1) while the
// quantity row is in use, else the hire units of the due-back date (1 unless the settings ask).
int pageUnits(const BookingRequest& request, const BookingModeRow& mode) {
    if (request.quantityRowShown && mode.quantityBox == QuantityBox::Quantity) return typedQuantity(request.quantity);
    return calcquantityfromdate(request.dueBack);
}

BookingOutcome bookOut(const BookingRequest& request, const BookingDecisions& decisions) {
    const BookingSourceRow& source = bookingSourceRow(request.source);
    const BookingModeRow& mode = source.followsMode ? currentBookingModeRow() : bookingModeRow(BookingMode::BookInOut);
    Booking booking = requestedBooking(request, source, Direction::Out);
    // A batch line's user who is not on file books as "0000", whatever comes of the booking.
    QString bookedUser;
    const auto outcome = [&bookedUser](BookingOutcome result) {
        result.bookedUser = bookedUser;
        return result;
    };

    const QString& typedUser = request.userId;
    if (source.followsMode && platform::sameText(typedUser.trimmed(), u"**TIME")) {
        booking.kind = timeKeeperKind(mode.timeKeeping);
    } else {
        // "0" books without a user record; any other ID must have one.
        if ((!source.followsMode || typedUser != u"0") && !request.userFound) {
            const RecordLookup user =
                RecordLookup::user(typedUser, source.namesUser ? userNameColumns() : QStringList());
            if (user.failed()) return unanswered(user);
            if (!user.found()) {
                if (!source.booksUnknown) {
                    return refusal(Code::NotFound, noSuchUser(source, typedUser, Direction::Out), BookingInput::User);
                }
                mainmod::nouser = typedUser;
                bookedUser = QStringLiteral("0000");
                booking.userId = bookedUser;
                booking.userName = QStringLiteral("No User");
            } else if (source.booksUnknown && decisions.userLine) {
                booking.userName = decisions.userLine(typedUser);
            } else if (source.namesUser) {
                booking.userName = userName(user);
            }
        }
        if (mode.recordsUserBookings) booking.kind = BookingKind::Recording;
    }

    const bool timeKeeping = booking.kind == BookingKind::TimeKeeping || booking.kind == BookingKind::TimeKeepingInOut;
    const bool statusChecked = !timeKeeping && !mode.saleRows;
    // Where the checks ask nothing of the item's state, the booking's own locked read of the item is
    // the only one: it refuses an item that is not on file in the same words.
    ItemState seen;
    bool onFile = true;
    if (statusChecked || source.booksUnknown) {
        const RecordLookup item = RecordLookup::item(
            booking.itemId,
            {databaseutils::kItemStatus.text(), databaseutils::kItemStock.text(), databaseutils::kItemHolder.text()});
        if (item.failed()) return outcome(unanswered(item));
        onFile = item.found();
        if (!onFile) {
            if (!source.booksUnknown) {
                return outcome(refusal(Code::NotFound, noSuchItem(source, booking.itemId), BookingInput::Item));
            }
            mainmod::noitem += u'\r' + booking.itemId;
        }
        seen = {.status = item.value(0), .stock = item.value(1), .holder = item.value(2)};
    }

    if (const QString refused = dueBackRefusal(request.dueBack); !refused.isEmpty()) {
        return outcome(refusal(Code::Invalid, refused, source.dueBackBox ? BookingInput::DueBack : BookingInput::None));
    }

    const ItemCheck check{.source = request.source, .statusChecked = statusChecked, .item = seen};
    switch (const ItemVerdict verdict = itemVerdict(Direction::Out, check, check.item, booking.userId)) {
        case ItemVerdict::ExtendLoan:
            if (!decisions.extendLoan({.text = extendLoanQuestion()})) {
                return outcome(refusal(Code::Declined, alreadyOutText(), BookingInput::Item));
            }
            break;
        case ItemVerdict::Go:
            break;
        default:
            return outcome(itemRefusal(verdict, check, check.item, booking.itemId, booking.userId));
    }
    if (onFile) booking.checked = check;

    if (!source.saleRow && source.countsUnits) booking.units = pageUnits(request, mode);
    return outcome(bookinout(booking));
}

}  // namespace

BookingOutcome dbbookout(const BookingRequest& request, const BookingDecisions& decisions) {
    try {
        return bookingOnce(request, Direction::Out, [&] {
            return askingAgain(decisions, [&](const BookingDecisions& asking) { return bookOut(request, asking); });
        });
    } catch (...) {
        const QString cause = platform::currentFailure();
        return {.status = platform::Status::failure(platform::withCause(QStringLiteral("dbbookout exception"), cause))};
    }
}

}  // namespace ambrel::datastore

#include "data/booking/ItemRules.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/booking/BookingSources.h"
#include "data/booking/CheckSupport.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace ambrel::datastore {

namespace {

// An item that is out has no stock left for another loan.
bool noStockLeft(const BookingSourceRow& source, const QString& stock) {
    // The web compares the text: any other text lets the item out again.
    return source.stockAsText ? stock == u"0" : platform::leadingNumber(stock) <= 0;
}

QString alreadyIn(const BookingSourceRow& source) {
    return (source.deskWords ? QStringLiteral("Item") : init::itemWord()) + QStringLiteral(" already booked in");
}

}  // namespace

ItemVerdict itemVerdict(Direction direction, const ItemCheck& check, const ItemState& item, const QString& userId) {
    if (!check.statusChecked) return ItemVerdict::Go;
    const bool holdsAnother = !item.holder.isEmpty() && !platform::sameText(item.holder, userId);
    if (direction == Direction::Out) {
        if (!platform::sameText(item.status, u"OUT") || !noStockLeft(bookingSourceRow(check.source), item.stock)) {
            return ItemVerdict::Go;
        }
        // Only the holder's own loan can be extended: a Yes for anyone else would lend the one unit twice.
        return holdsAnother ? ItemVerdict::HeldByAnother : ItemVerdict::ExtendLoan;
    }
    if (platform::sameText(item.status, u"IN") || platform::sameText(item.status, u"NEW"))
        return ItemVerdict::AlreadyIn;
    return holdsAnother ? ItemVerdict::TakeFromHolder : ItemVerdict::Go;
}

QString alreadyOutText() {
    return QStringLiteral("This ") + init::data1title + QStringLiteral(" is already booked out");
}

QString extendLoanQuestion() { return alreadyOutText() + QStringLiteral(", extend the Due Back Date?"); }

QString heldByText(const QString& holderName) {
    return QStringLiteral("Item was booked out to a different user: ") + holderName;
}

BookingOutcome itemRefusal(ItemVerdict verdict, BookingSource source, const QString& holder, const QString& userId) {
    switch (verdict) {
        case ItemVerdict::Go:
            break;
        case ItemVerdict::AlreadyIn:
            return refusal(platform::Code::Refused, alreadyIn(bookingSourceRow(source)));
        case ItemVerdict::HeldByAnother:
        case ItemVerdict::ExtendLoan:
        case ItemVerdict::TakeFromHolder: {
            if (holder.isEmpty() || !bookingSourceRow(source).namesHolder)
                return refusal(platform::Code::Refused, alreadyOutText(), BookingInput::Item);
            const platform::Result<QString> name = holderName(holder, userId);
            BookingOutcome refused =
                verdict == ItemVerdict::TakeFromHolder
                    ? refusal(platform::Code::Refused, heldByText(*name), BookingInput::Holder)
                    : refusal(platform::Code::Refused, alreadyOutText() + QStringLiteral(" to ") + *name,
                              BookingInput::Item);
            refused.status.note(name.status());
            return refused;
        }
    }
    return {.result = BookingResult::Written};
}

}  // namespace ambrel::datastore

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
    // Units the user holds come back whatever the status says: another loan of the item may have
    // been booked in last. More than the loan holds would leave it as it is and count the rest in.
    if (check.loansDecide && item.userHolds)
        return check.units > *item.userHolds ? ItemVerdict::MoreThanHeld : ItemVerdict::Go;
    // Without a user of its own, the loan that holds the item gives the units back, whatever the
    // status says.
    if (check.noOwnUser && item.holderHolds)
        return check.units > *item.holderHolds ? ItemVerdict::MoreThanHeld : ItemVerdict::TakeFromHolder;
    if (platform::sameText(item.status, u"IN") || platform::sameText(item.status, u"NEW"))
        return ItemVerdict::AlreadyIn;
    if (!holdsAnother) return ItemVerdict::Go;
    if (check.loansDecide && item.holderHolds && check.units > *item.holderHolds) return ItemVerdict::MoreThanHeld;
    return ItemVerdict::TakeFromHolder;
}

QString alreadyOutText() {
    return QStringLiteral("This ") + init::data1title + QStringLiteral(" is already booked out");
}

QString extendLoanQuestion() { return alreadyOutText() + QStringLiteral(", extend the Due Back Date?"); }

bool withoutUser(BookingSource source, const QString& userId) {
    return userId.trimmed().isEmpty() || (bookingSourceRow(source).saleRow && userId == u"0");
}

bool withoutOwnUser(BookingSource source, const QString& userId) {
    return withoutUser(source, userId) || (bookingSourceRow(source).booksUnknown && userId == u"0000");
}

platform::Result<QString> shownHolderName(const ItemCheck& check, const QString& holder, const QString& userId) {
    // The page's "0000" names no holder; a book-in that takes from the loans names whose they are.
    return holderName(holder, check.noOwnUser ? QString() : userId);
}

QString heldByAllText(const QStringList& names) {
    QString all = names.value(0);
    for (qsizetype n = 1; n < names.size(); ++n) {
        all += (n + 1 == names.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + names.at(n);
    }
    return heldByText(all, true);
}

QString heldByText(const QString& holderName, bool withoutUser) {
    if (withoutUser) return QStringLiteral("Item was booked out to ") + holderName + u'.';
    // "0000" names no holder.
    if (holderName.isEmpty()) return QStringLiteral("Item was booked out to a different user.");
    return QStringLiteral("Item was booked out to a different user: ") + holderName + u'.';
}

QString holderQuestion(const QString& holderName, bool withoutUser) {
    return heldByText(holderName, withoutUser) + u'\r' +
           (withoutUser ? QStringLiteral("Book it in from this user?")
                        : QStringLiteral("Book in with this user? (Click 'No' to change user)"));
}

BookingOutcome itemRefusal(ItemVerdict verdict, const ItemCheck& check, const ItemState& item, const QString& itemId,
                           const QString& userId) {
    const BookingSource source = check.source;
    const QString& holder = item.holder;
    switch (verdict) {
        case ItemVerdict::Go:
            break;
        case ItemVerdict::AlreadyIn:
            return refusal(platform::Code::Refused, alreadyIn(bookingSourceRow(source)));
        case ItemVerdict::MoreThanHeld: {
            // The user's own loan by the ID the operator gave; the holder's by the name the holder
            // question shows.
            platform::Result<QString> whose = userId;
            qint64 held = item.userHolds.value_or(0);
            if (!item.userHolds) {
                if (!bookingSourceRow(source).namesHolder)
                    return refusal(platform::Code::Refused, alreadyOutText(), BookingInput::Item);
                whose = shownHolderName(check, holder, userId);
                held = item.holderHolds.value_or(0);
            }
            const QString name = whose->isEmpty() ? holder : *whose;
            BookingOutcome refused = refusal(
                platform::Code::Refused, QStringLiteral("%1 holds only %2 of %3, not %4.")
                                             .arg(name, QString::number(held), itemId, QString::number(check.units)));
            refused.status.note(whose.status());
            return refused;
        }
        case ItemVerdict::HeldByAnother:
        case ItemVerdict::ExtendLoan:
        case ItemVerdict::TakeFromHolder: {
            if (holder.isEmpty() || !bookingSourceRow(source).namesHolder)
                return refusal(platform::Code::Refused, alreadyOutText(), BookingInput::Item);
            const platform::Result<QString> name = shownHolderName(check, holder, userId);
            BookingOutcome refused =
                verdict == ItemVerdict::TakeFromHolder
                    ? refusal(platform::Code::Refused,
                              heldByText(*name, check.noOwnUser || withoutUser(source, userId)), BookingInput::Holder)
                    : refusal(platform::Code::Refused, alreadyOutText() + QStringLiteral(" to ") + *name,
                              BookingInput::Item);
            refused.status.note(name.status());
            return refused;
        }
    }
    return {.result = BookingResult::Written};
}

}  // namespace ambrel::datastore

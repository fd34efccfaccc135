#pragma once

#include "data/booking/Booking.h"

#include <QString>
#include <QStringList>

// The rules that decide from an item's status, stock and holder whether a booking of it may go
// ahead. The book-out and book-in checks decide by them on the item as they read it, and ask their
// questions; the booking step decides again by them on the item as its locking read returns it,
// inside the booking's transaction, so that a booking that another desk wrote meanwhile is refused
// with its holder's name rather than written over.
namespace ambrel::datastore {

enum class ItemVerdict {
    Go,
    HeldByAnother,   // a book-out of an item out to another user with no stock left: refused
    ExtendLoan,      // a book-out of an item out to the user (or to nobody) with no stock left: asked
    AlreadyIn,       // a book-in of an item that is in or new: refused
    TakeFromHolder,  // a book-in of an item that another user holds: asked
    MoreThanHeld,    // a book-in of more units than the loan it ends holds, where the loans decide: refused
};

ItemVerdict itemVerdict(Direction direction, const ItemCheck& check, const ItemState& item, const QString& userId);

// "This <item> is already booked out", the start of the extension question and of its refusals.
QString alreadyOutText();
// The extension question.
QString extendLoanQuestion();
// The booking has no user of its own: none typed, or the till's "0" for no customer. Its book-in
// of an item that another user holds is booked in that holder's name.
bool withoutUser(BookingSource source, const QString& userId);
// The same, or a batch line's "0000": where the loans decide, such a book-in takes its units back
// from a loan that holds the item (ItemCheck::noOwnUser).
bool withoutOwnUser(BookingSource source, const QString& userId);
// The holder's name as the checks show it (none for the booking page's "0000").
platform::Result<QString> shownHolderName(const ItemCheck& check, const QString& holder, const QString& userId);
// "Item was booked out to a different user: " and the holder's name ("Item was booked out to " and
// the name, for a booking without a user of its own), the start of the holder question.
QString heldByText(const QString& holderName, bool withoutUser);
// "Item was booked out to " and every holder's name ("A, B and C"): a book-in without a user of its
// own that the operator would take from none of them.
QString heldByAllText(const QStringList& names);
// The holder question: whether to book the item in with the booking's user, or from the holder
// where the booking has no user of its own.
QString holderQuestion(const QString& holderName, bool withoutUser);

// The refusal of a verdict that refuses, or that asks a question the operator was not asked about
// this holder, naming the holder where the source's refusals do (BookingSourceRow::namesHolder),
// and what the loan holds where a book-in asks for more; nothing is written. Looks the holder's
// name up. `userId` is the user the booking was asked for.
BookingOutcome itemRefusal(ItemVerdict verdict, const ItemCheck& check, const ItemState& item, const QString& itemId,
                           const QString& userId);

}  // namespace ambrel::datastore

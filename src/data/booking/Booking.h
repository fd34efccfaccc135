#pragma once

#include "core/BookingMode.h"
#include "data/booking/BookingRequest.h"
#include "data/booking/LostWrite.h"
#include "platform/Money.h"
#include "platform/Result.h"

#include <QString>

#include <optional>

// One booking as its caller hands it to the booking step: the checks of the booking page, the
// point of sale and the handheld batches, and the web entry points have found the user and the
// item, asked their questions and worked the units out.
namespace ambrel::datastore {

enum class Direction { Out, In };

// "OUT" or "IN", as the records hold it.
QString directionText(Direction direction);
// "The booking of <item> OUT to <user>" or "... IN from <user>", as the operator is told of one.
QString bookingText(const QString& itemId, Direction direction, const QString& userId);

// Worked out by each caller from the booking mode and the user.
enum class BookingKind : int {
    Ordinary = 0,          // booking page, point-of-sale row, handheld batch
    Web = 1,               // the web booking page
    TimeKeeping = 2,       // the time keeper without book-in, with no real user: recorded as a book-in
    TimeKeepingInOut = 3,  // the time keeper that books in and out, with no real user
    Recording = 6,         // a mode that records a user's bookings: recorded, stock untouched
};

// The kind a booking mode gives the time keeper "**TIME".
BookingKind timeKeeperKind(TimeKeeping timeKeeping);

// The item's booking state: as a booking's checks read it, or as the booking's locking read returns
// it.
struct ItemState {
    QString status;
    QString stock;
    QString holder;
    // Where the loans decide: the units of the booking user's current loan of the item, and of the
    // holder's where the holder is another user; nothing where there is no such loan.
    std::optional<qint64> userHolds;
    std::optional<qint64> holderHolds;
};

// What a booking's checks decided on: the rules of the booking's source and mode, and the item as
// they read it and showed it (ItemRules.h). The booking step decides again by the same rules on the
// item as its locking read returns it.
struct ItemCheck {
    BookingSource source = BookingSource::Page;
    // The mode leaves the item's status to be checked: not a time keeper's or a sale row's book-out,
    // not a book-in whose quantity row holds a stage.
    bool statusChecked = true;
    // A book-in that counts units (the till's goods-in, the quantity row), where the status tells
    // nothing of who holds units still: a user who holds some books up to what they hold in; one
    // who holds none is asked or refused as on the plain page, and takes from the holder no more
    // than the holder's loan holds.
    bool loansDecide = false;
    // A book-in without a user of its own (none typed, the till's "0", a batch line's "0000") where
    // the loans decide: it takes its units back from a loan that holds the item, whoever holds it,
    // whatever the item's status and holder say; `item.holder` is the loan's user.
    bool noOwnUser = false;
    // The units the book-in brings back.
    int units = 1;
    ItemState item;
};

struct Booking {
    Direction direction = Direction::Out;
    QString itemId;
    // A user's ID, or the time keeper "**TIME", or "0000" for a batch line whose user is not on file.
    QString userId;
    // As the caller shows it (the booking page's user details line); empty from the till and the web.
    QString userName;
    // The transaction number (dispnum); may be empty.
    QString dispnum;
    // Further bookings follow under the same number (a despatch batch, a sale's rows, one user's
    // handheld lines): a booking that is interrupted keeps the number for them.
    bool sharesNumber = false;
    // The due-back date as typed; empty on a book-in.
    QString dueBack;
    // How many units the booking moves (hire units when worked out from the due-back date).
    int units = 1;
    BookingKind kind = BookingKind::Ordinary;
    QString serial;
    // The stage of the process manager mode, which a book-in records as its status.
    QString stage;
    // A till's line: its price, discount and tax go to the log on a book-in (a return) too.
    bool saleLine = false;
    // Of the sale line; written to the log on a book-out, and on a till's book-in.
    QString price = QStringLiteral("0");
    QString discount = QStringLiteral("0");
    QString tax = QStringLiteral("0");
    // A till's line: its tax, worked out once from the line's net, which `units` times the rounded
    // tax of one unit may miss by up to half a cent a unit. Every other booking's line tax is units x
    // tax.
    std::optional<platform::Money> lineTax;
    // The time stamp of a handheld batch line, as the reader gave it: it replaces the booking's own
    // moment part by part. Empty for every other booking.
    QString batchDate;
    QString batchTime;
    // On a book-in whose item another user holds (the operator chose to take it back): that user,
    // whose current loan ends. Empty when the loan is the booking user's own.
    QString loanHolder;
    // A book-in without a user of its own (none typed, or the till's "0" for no customer) that
    // takes the item back from `loanHolder`: once the booking step finds the item still with that
    // holder, it is booked in the holder's name, as the question named the holder.
    bool inHoldersName = false;
    QString loanHolderName;
    // What the checks decided on; nothing where nothing was checked (an item that is not on file).
    std::optional<ItemCheck> checked;
};

// What became of a booking.
enum class BookingResult {
    Written,  // every record of the booking is written (or a booking that a crash interrupted was completed)
    Refused,  // the checks or the item's reservations did not allow it: nothing is written
    Failed,   // a database could not be reached, or a statement or a commit failed
};

// The input a refusal is about, so that the caller can send the operator back to it.
enum class BookingInput {
    None,
    User,
    Item,
    DueBack,
    Holder,  // the answer not to take an item from its holder: the user, or in a despatch batch the item
    Amount,  // the money box's amount
};

// What became of one of the booking page's other operations (reservations, location moves, the
// money box): success when it ran to its end, or the refusal or failure and the input it is about.
struct CheckOutcome {
    platform::Status status = platform::Status::success();
    BookingInput about = BookingInput::None;

    bool ok() const { return status.ok(); }
};

struct BookingOutcome {
    BookingResult result = BookingResult::Failed;
    // A refusal's or a failure's reason, or what goes with a written booking (the reservation
    // note); a refusal by the caller's own answer has the code Declined.
    platform::Status status = platform::Status::success();
    BookingInput about = BookingInput::None;
    // The brief confirmation of a written booking, when the settings ask for one.
    QString confirmation;
    // The user the booking was written for, when it is not the one asked for: "0000" for a batch
    // line whose user is not on file.
    QString bookedUser;
    // The transaction number the booking was written under (TransactionNumbers.h).
    QString transactionNumber;
    // A written book-in that brought units of a loan back: whose loan, and how many.
    std::optional<TakenBack> takenBack;
    // Refused because the item changed at another desk after the operator answered a question about
    // it: the checks ask again on the item as it is now.
    bool askAgain = false;
    // What was done on the way and is told before the outcome's own messages (interrupted bookings
    // completed, bookings whose answer was lost looked up); the status holds it too. Checks that ask
    // again keep it.
    platform::Status before = platform::Status::success();
    // Failed, but the log holds it: the next booking completes its item (the item's commit failed, or
    // the log's answer was lost after the log was written). A caller that books again on failure
    // (a sale finished again, a batch run again) counts it as booked.
    bool logged = false;
    // Failed, as its commit's answer was lost and it could not be looked up yet: a caller that books
    // again carries it (BookingRequest::retried), so that it is looked up first and never booked
    // twice.
    std::optional<LostWrite> unknown;

    bool written() const { return result == BookingResult::Written; }
};

}  // namespace ambrel::datastore

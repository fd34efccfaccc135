#pragma once

#include <QString>

// One booking as its caller hands it to the booking step: the checks of the booking page, the
// point of sale and the handheld batches, and the web entry points have found the user and the
// item, asked their questions and worked the units out.
namespace ambrel::datastore {

enum class Direction { Out, In };

// "OUT" or "IN", as the records hold it.
QString directionText(Direction direction);

// Worked out by each caller from the booking mode and the user.
enum class BookingKind : int {
    Ordinary = 0,          // booking page, point-of-sale row, handheld batch
    Web = 1,               // the web booking page
    TimeKeeping = 2,       // booking mode 2 without a real user: recorded as a book-in
    TimeKeepingInOut = 3,  // booking mode 3 without a real user
    Recording = 6,         // booking modes 6, 9, 10 and 12 with a user: recorded, stock untouched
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
    // The due-back date as typed; empty on a book-in.
    QString dueBack;
    // How many units the booking moves (hire units when worked out from the due-back date).
    int units = 1;
    BookingKind kind = BookingKind::Ordinary;
    QString serial;
    // Of the sale line; written to the log on a book-out only.
    QString price = QStringLiteral("0");
    QString discount = QStringLiteral("0");
    QString tax = QStringLiteral("0");
};

// What became of a booking handed to the step.
enum class BookingResult {
    Written,  // every record of the booking is written (or a booking that a crash interrupted was completed)
    Refused,  // the item is reserved by another user: nothing is written
    Failed,   // a statement or a commit failed; the operator has been told why
};

struct BookingOutcome {
    BookingResult result = BookingResult::Failed;
    // The text the operator was shown for a refusal or a failure.
    QString message;

    bool written() const { return result == BookingResult::Written; }
};

}  // namespace ambrel::datastore

#pragma once

#include "data/booking/LostWrite.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a caller asks of the book-out and book-in checks (BookOut.h, BookIn.h): every input of the
// booking, read by the caller from wherever it comes (the booking page, a sale row, a batch line, a
// web request), and the answers to the questions the checks meet on their way.
namespace ambrel::datastore {

// Where a booking comes from; each has its own row of rules (BookingSources.h).
enum class BookingSource {
    Page,          // the booking page
    SaleRow,       // a point-of-sale row in the despatch sales mode
    HandheldLine,  // a handheld batch line
    Web,           // the web booking page
};

// Units brought back from one user's loan of an item.
struct TakenBack {
    QString holder;
    qint64 units = 0;
};

struct BookingRequest {
    BookingSource source = BookingSource::Page;
    QString userId;
    // The caller found the user on file a moment before (a sale's customer, looked up once for all
    // of its lines): the checks take the user as found and do not look it up again.
    bool userFound = false;
    QString itemId;
    QString dueBack;
    // The user's name that the booking writes: the booking page's user details line, a sale's
    // customer as the till found it; empty from the web, which the checks look up.
    QString userName;
    // The quantity box: a quantity, a serial number or a stage (the mode's quantity box). A web
    // request's serial number.
    QString quantity;
    // Whether the booking page shows its quantity row.
    bool quantityRowShown = false;
    // A sale row's cells: 0 item ID, 1 description, 2 quantity, 3 price, 4 discount, 5 tax of one
    // unit, 6 line total.
    QStringList saleRow;
    // The prices that the booking page's item lookup left (init::gprice, init::gdiscount,
    // init::gtax).
    QString price = QStringLiteral("0");
    QString discount = QStringLiteral("0");
    QString tax = QStringLiteral("0");
    // A handheld batch line's date and time, as the reader gave them.
    QString batchDate;
    QString batchTime;
    // A batch line without a user of its own, where the loans decide: what the batch's earlier
    // lines of the item brought back, and from whose loan. The line goes on with that loan while
    // it holds units, without a question; once nobody holds the item it is refused naming what
    // that loan held.
    std::optional<TakenBack> takenBack;
    // The booking of the same line whose answer was lost (BookingOutcome::unknown): it is looked up
    // first, and booked only when it was not written.
    std::optional<LostWrite> retried;
};

// The caller's answers to the checks' questions: the desk asks the operator, a web request answers
// from the request, a batch by its own rule.
struct BookingDecisions {
    // A book-out of an item that is out with no stock left: extend the loan?
    platform::Decide extendLoan;
    // A book-in of an item that another user holds: book it in with this user?
    platform::Decide takeFromHolder;
    // A book-in without a user of its own of an item that several users hold, where the loans
    // decide: take it back from this holder? Asked of each holder in turn until one is chosen;
    // nothing given asks takeFromHolder.
    platform::Decide whoseLoan;
    // A reservation behind others: reserve all the same?
    platform::Decide reserveBehindOthers;
    // A batch line's user who is on file: the caller shows the user and answers the user's details
    // line, which the booking records as the user's name.
    std::function<QString(const QString& userId)> userLine;
};

}  // namespace ambrel::datastore

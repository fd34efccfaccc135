#pragma once

#include "data/booking/Booking.h"
#include "data/booking/Transactions.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

// Bookings whose commit the database never answered: the connection went away after the commit was
// sent, so whether the database applied it is not known. The desk keeps them in memory until it
// can look them up by their number in the log (the log itself tells the rest: a logged booking
// that did not reach its item is completed by the next booking, PendingItems.h).
namespace ambrel::datastore {

struct LostAnswer {
    QString databases;  // PendingItems::databasesInForce() when it was lost
    QString itemId;
    QString userId;
    Direction direction = Direction::Out;
    QString number;  // the transaction number it was written under
    // The log row's moment, item, user, status and number as the booking bound them.
    QVariantList logRow;
    // Its pending row and mark; empty where one transaction covers both databases.
    QString token;
};

enum class LostAnswerFound {
    Written,     // every record of it
    InLogOnly,   // the log, not yet the item: the next booking completes it
    NotWritten,  // nothing of it
};

// What became of it, read within `work` after the row that queues the bookings is taken, so that a
// transaction that the lost connection left open has ended first. Nothing when it cannot be read
// (the failure is `work`'s).
std::optional<LostAnswerFound> lookUpLostAnswer(Transactions& work, const LostAnswer& lost);

// Looks it up in transactions of its own, right after the loss; nothing when the database cannot
// be reached yet.
std::optional<LostAnswerFound> lookUpLostAnswer(const LostAnswer& lost);

// What the operator reads when the answer was lost: what was found, or that it is not known yet.
QString lostAnswerText(const LostAnswer& lost, std::optional<LostAnswerFound> found);

// Kept until a booking on the same databases looks them up (lookUpLostAnswers).
void rememberLostAnswer(const LostAnswer& lost);
// Looks up, within a booking's transactions (the queue row taken, interrupted bookings completed),
// the bookings remembered for the databases in force, and moves them into `looked`: what each came
// to. A booking that is not then written remembers them again.
platform::Status lookUpLostAnswers(Transactions& work, QList<LostAnswer>& looked);
// Forgets them all (tests that start over).
void forgetLostAnswers();

}  // namespace ambrel::datastore

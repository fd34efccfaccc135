#pragma once

#include "data/Transactions.h"
#include "data/booking/Booking.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>
#include <utility>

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
// A reservation whose commit the database never answered, and what became of it. It is found again
// by its item, user, moment and order of arrival.
struct LostReservation {
    QString databases;  // PendingItems::databasesInForce() when it was lost
    QString itemId;
    QString userId;
    QString seconds;
    qint64 arrival = 0;
};
// Whether it was written, read within `work` after the row that queues the bookings is taken;
// nothing when it cannot be read.
std::optional<bool> lookUpLostReservation(Transactions& work, const LostReservation& lost);
// The same in a transaction of its own, right after the loss; nothing when the database cannot be
// reached yet.
std::optional<bool> lookUpLostReservation(const LostReservation& lost);
// What the operator reads when the answer was lost: what was found, or that it is not known yet.
QString lostReservationText(const LostReservation& lost, std::optional<bool> written);
// Kept until the next reservation on the same databases looks them up (lookUpLostReservations),
// which moves them into `looked` with what each came to.
void rememberLostReservation(const LostReservation& lost);
platform::Status lookUpLostReservations(Transactions& work, QList<std::pair<LostReservation, bool>>& looked);

// Forgets them all, bookings and reservations (tests that start over).
void forgetLostAnswers();

}  // namespace ambrel::datastore

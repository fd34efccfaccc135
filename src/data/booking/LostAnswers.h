#pragma once

#include "data/Transactions.h"
#include "data/booking/Booking.h"
#include "data/booking/RecordChange.h"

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
// The booking kept for the databases in force whose item, user, direction and moment (its log
// row's seconds) are these, looked up in transactions of its own; it is no longer kept once it was
// found. Nothing when none is kept, or it cannot be looked up yet.
std::optional<std::pair<LostAnswer, LostAnswerFound>> lookUpSameBooking(const QString& itemId, const QString& userId,
                                                                        Direction direction, const QString& seconds);
// Looks up, within a booking's transactions (the queue row taken, interrupted bookings completed),
// the bookings remembered for the databases in force, and moves them into `looked` with what each
// came to. A booking that is not then written remembers them again.
platform::Status lookUpLostAnswers(Transactions& work, QList<std::pair<LostAnswer, LostAnswerFound>>& looked);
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

// A record change with its journal row (RecordChange.h: a location move, a balance) whose commit the
// database never answered. It is found again by its pending row and mark, or, once an operation
// has completed it and removed them, by its journal row.
struct LostChange {
    QString databases;  // PendingItems::databasesInForce() when it was lost
    RecordChange change;
    // The select that finds its journal row in the log, and the values it wrote there.
    QString journal;
    QVariantList journalRow;
    // Its pending row and mark; empty where one transaction covers both databases.
    QString token;
};
// What became of it, read within `work`, which holds the log and the record's database with the
// queue row taken and interrupted changes completed; nothing when it cannot be read.
std::optional<LostAnswerFound> lookUpLostChange(Transactions& work, const LostChange& lost);
// The same in transactions of its own, right after the loss: an interrupted change is completed
// first (its words go to `completed`), so that what it finds is whole; nothing when the database
// cannot be reached yet.
std::optional<LostAnswerFound> lookUpLostChange(const LostChange& lost, platform::Status& completed);
QString lostChangeText(const LostChange& lost, std::optional<LostAnswerFound> found);
// Kept until the next change of the same kind on the same databases looks them up
// (lookUpLostChanges, within its transactions as lookUpLostChange's first form), which moves them
// into `looked` with whether each was written.
void rememberLostChange(const LostChange& lost);
// The tokens of those remembered, whose completion their look-up tells (PendingItems::complete).
QStringList lostChangeTokens();
platform::Status lookUpLostChanges(Transactions& work, RecordChange::Kind kind,
                                   QList<std::pair<LostChange, bool>>& looked);

// A write on one database whose commit the database never answered (a stock count's entry, a kit
// check's part), found again by the mark it wrote in the same transaction to a table of marks of
// that database (column "mark"); or, without a table of marks, by the row it wrote (a component
// link).
struct LostWrite {
    QString databases;  // PendingItems::databasesInForce() when it was lost
    QString database;
    QString marks;  // the table of marks; empty where the row itself is looked for
    QString token;
    QString what;  // "The count of 4 added to S2", as the operator is told of it
    // A select of the row that the write held (its key bound): the look-up reads it locked, so that
    // the transaction that the lost connection left has ended first. Without marks, the row written.
    QString held;
    QVariantList heldValues;
    // What its writer knows it by, so that the same write tried again is not applied twice.
    QString key;
};
// A token for such a mark: "c" and a UUID.
QString newWriteToken();
// Whether it was written, on a connection of its own; a mark found is removed. Nothing when the
// database cannot be reached yet.
std::optional<bool> lookUpLostWrite(const LostWrite& lost);
// Kept until its writer looks the remembered ones up (lookUpLostWrites: each on a connection of its
// own; those that cannot be looked up yet stay), which moves them into `looked` with whether each
// was written, and tells it.
void rememberLostWrite(const LostWrite& lost);
platform::Status lookUpLostWrites(QList<std::pair<LostWrite, bool>>& looked);

// The words of a write whose commit the database never answered: written, not written, or not
// known until the next `next` ("booking", "count") looks it up; and of one looked up later.
QString lostWriteText(const QString& what, std::optional<bool> written, const QString& next);
QString lookedUpWriteText(const QString& what, bool written);

// Forgets them all, bookings, reservations, changes and writes (tests that start over).
void forgetLostAnswers();

}  // namespace ambrel::datastore

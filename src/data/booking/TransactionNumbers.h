#pragma once

#include "data/Transactions.h"
#include "platform/Result.h"

#include <QString>

#include <optional>

// Transaction numbers are handed out by the log database: table dispnumber keeps the largest number
// taken under each prefix, and a booking takes its number there within its own log transaction, so
// that however many desks book on one database no number goes to two of them. A desk proposes the
// number that its settings hold (dispnumpre, dispnumbody); its first booking under that number takes
// it, or the next free one when another desk took it meanwhile, and its further bookings under the
// same proposal (a despatch batch, a sale, one user's handheld batch) take the same number. A desk
// with a prefix of its own keeps a series of its own.
namespace ambrel::datastore {

// Whether the log keeps the numbers: not on the database server back end, nor in a log without the
// table.
bool logKeepsTransactionNumbers();

// The largest body kept under the prefix; nothing when none is kept or it cannot be read.
std::optional<qint64> lastTransactionBody(const QString& prefix);

// The body after `body` under the settings' prefix that no booking has taken yet: one more than
// the larger of it and the largest the log keeps. The largest number there is stays as it is.
QString nextFreeTransactionBody(const QString& body);

// One booking's number, within the booking's transactions.
class TransactionNumber {
public:
    explicit TransactionNumber(Transactions& work) : work_(work) {}

    // The number the booking is written under, for the number it proposes; the log keeps it. The
    // proposal as it is where the log keeps no numbers, or it is not the settings' prefix followed
    // by a whole number. Refused once the largest number there can be is taken (also to the desk
    // that took it and proposes it again), or when the proposal is larger than any number there can be.
    platform::Result<QString> take(const QString& proposed);
    // Once the booking is written: the desk holds the number for its further bookings under the
    // same proposal, and settings that showed the proposal show the number taken. A booking that
    // was interrupted holds its number only for a batch that goes on under it; otherwise the number
    // is spent, and the next booking takes a new one.
    void hold() const;

private:
    Transactions& work_;
    QString prefix_;
    QString proposedBody_;
    QString takenBody_;
    bool taken_ = false;
};

// The body that this desk's bookings under the proposed body were written under: the handheld batch
// puts its batch's number back before each line.
QString heldTransactionBody(const QString& proposedBody);

// Forgets the number held (tests that start over).
void forgetHeldTransactionNumber();

}  // namespace ambrel::datastore

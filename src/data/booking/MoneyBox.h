#pragma once

#include "data/booking/Booking.h"
#include "platform/Money.h"

#include <QString>

#include <optional>

// A user's money-box balance (users column userfield24, text in "#.00" form) and its journal
// (depositlist, one row per accepted deposit or withdrawal).
namespace ambrel::datastore {

struct MoneyBoxOutcome : CheckOutcome {
    // The balance written, in "#.00" form.
    std::optional<QString> balance;
};

// Credits or debits the balance of a user by the amount typed. An amount
// that is not a positive sum of money, an unknown user and a withdrawal above the balance are
// refused and nothing is written; otherwise the balance and its journal row are written together,
// and the outcome tells the new balance. The balance is read inside the change's transaction and
// held until it commits, so that a change made meanwhile at another desk is counted.
MoneyBoxOutcome dbwithdraw(const QString& userId, const QString& amount, bool deposit);

// Why the typed amount is refused: empty for a sum above 0 with at most two decimal places.
QString amountRefusal(const QString& amount);

// The "#.00" form of the balances and of the journal: ".50", "12.50", "-3.00".
QString balanceText(platform::Money amount);

}  // namespace ambrel::datastore

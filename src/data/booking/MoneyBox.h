#pragma once

#include "platform/Money.h"

#include <QString>

// A user's money-box balance (users column userfield24, text in "#.00" form) and its journal
// (depositlist, one row per accepted deposit or withdrawal).
namespace ambrel::datastore {

// Credits or debits the balance of the user whose ID the operator typed (datastore.dbwithdraw).
// The entry code names the fields read and the direction: 0 withdraw and 1 deposit from the
// booking page (userid, itemid), 10 withdraw and 11 deposit from the money-box page's boxes, 20 and
// 21 the same from the Credit or Debit window, which also shows the new balance on the user page.
// An amount that is not a positive sum of money, an unknown user and a withdrawal above the
// balance are refused and nothing is written; otherwise the balance and its journal row are
// written together, and the operator is told the new balance.
void dbwithdraw(int code);

// Why the typed amount is refused: empty for a sum above 0 with at most two decimal places.
QString amountRefusal(const QString& amount);

// The "#.00" form of the balances and of the journal: ".50", "12.50", "-3.00".
QString balanceText(platform::Money amount);

}  // namespace ambrel::datastore

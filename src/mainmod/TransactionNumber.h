#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringView>

// The transaction number: the settings dispnumpre (prefix) and dispnumbody (a whole number as
// text), shown on the booking page as "Transaction ID: " + prefix + body.
namespace ambrel::mainmod {

// The booking page's transaction line for the number in the settings, or for a number given.
QString transactionLine();
QString transactionLine(const QString& number);

// Advances the number in the settings to the next free one: one more than the larger of its own and
// the largest the log keeps under the prefix. The log keeps the largest number that bookings took, in
// their own transactions (a booking under a number that another desk took meanwhile takes the next
// free one, which the settings then hold), so the settings file waits for its next save; only where the log cannot
// keep it (the database server back end) is the main settings file written at once, and a file
// that cannot be written is reported with its cause. The new number stays in force. Returns the
// new line.
QString advanceTransactionNumber();

// At the start: the number after the largest that the log keeps under the settings' prefix, when
// that is larger than the settings' own, so that a crash never hands out again a number that log
// rows and receipts already carry.
void catchUpTransactionNumber();

}  // namespace ambrel::mainmod

#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringView>

// The transaction number: the settings dispnumpre (prefix) and dispnumbody (a whole number as
// text), shown on the booking page as "Transaction ID: " + prefix + body.
namespace ambrel::mainmod {

// The body after the given one: its leading whole number plus 1, as plain decimal text (no leading
// zeros, no fraction); a body without a number counts as 0.
QString nextTransactionBody(QStringView body);

// The booking page's transaction line for the number in the settings.
QString transactionLine();

// Advances the number in the settings and writes the settings file at once, so that a crash never
// hands out again a number that log rows and receipts already carry. A file that cannot be written
// is reported to the operator with its cause; the new number stays in force. Returns the new line.
QString advanceTransactionNumber();

}  // namespace ambrel::mainmod

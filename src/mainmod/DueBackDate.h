#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// Due-back dates as the booking screen shows them.
namespace ambrel::mainmod {

// The default due-back date of an item that can go out: the moment plus the loan period in days
// (the leading number of `loanperiod`, as whole seconds up to the 32-bit limit), moved off the
// weekend one day at a time by `loanoptions` (0 all dates, 1 weekends excluded, 2 Saturdays
// excluded, 3 Sundays excluded), counted on the local wall clock.
QDate defaultDueBack(const QDateTime& from, QStringView loanperiod, int loanoptions);
// The same from now and the settings "loanperiod" and "loanoptions", in the short date form.
QString defaultDueBackText();

}  // namespace ambrel::mainmod

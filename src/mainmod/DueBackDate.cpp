/*
 * Adds the loan period to a moment as seconds since 1904, steps the sum off the excluded weekdays
 * and keeps only its date.
 */
#include "mainmod/DueBackDate.h"

#include "core/Init.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"

#include <limits>

namespace ambrel::mainmod {

namespace {

constexpr qint64 kDay = 86400;

// The limits are tested on the double, before the cast, because converting a double outside the
// integer's range is undefined. 24856 days is already past the upper limit, so longer periods add
// no more.
qint64 loanSeconds(QStringView loanperiod) {
    const double seconds = platform::leadingNumber(loanperiod) * kDay;
    // A period beyond the 32-bit count of seconds stops at its end, as the count does.
    if (seconds >= std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (seconds <= std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return static_cast<qint64>(seconds);
}

}  // namespace

QDate defaultDueBack(const QDateTime& from, QStringView loanperiod, int loanoptions) {
    qint64 due = platform::secondsSince1904(from) + loanSeconds(loanperiod);
    // Captures `due` by reference, so each call sees the days already added.
    const auto weekday = [&due] { return platform::momentFromSeconds(due).date().dayOfWeek(); };
    switch (loanoptions) {
        case 1:
            // Saturday has to be tested first: it becomes Sunday, which the next test moves to
            // Monday. In the opposite order a Saturday would end on Sunday.
            if (weekday() == Qt::Saturday) due += kDay;
            if (weekday() == Qt::Sunday) due += kDay;
            break;
        case 2:
            if (weekday() == Qt::Saturday) due += kDay;
            break;
        case 3:
            if (weekday() == Qt::Sunday) due += kDay;
            break;
        default:
            break;
    }
    return platform::momentFromSeconds(due).date();
}

QString defaultDueBackText() {
    return platform::shortDate(defaultDueBack(platform::now(), init::prefsdictionary.text(QStringLiteral("loanperiod")),
                                              init::prefsdictionary.integer(QStringLiteral("loanoptions"))));
}

}  // namespace ambrel::mainmod

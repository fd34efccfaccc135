/*
 * Turns a due-back text into a number of hire units: the setting picks a row of the table, and
 * that row's way of counting picks the arithmetic. Whatever cannot be counted ends as 1.
 */
#include "data/booking/HireUnits.h"

#include "data/booking/DueBack.h"

#include "core/Init.h"
#include "platform/Dates.h"
#include "platform/Text.h"

#include <array>
#include <limits>

namespace ambrel::datastore {

namespace {

enum class Count { Elapsed, Calendar, Months };

struct Unit {
    const char16_t* setting;
    Count count;
    // 0 for months, whose case never divides by it.
    qint64 seconds;  // the divisor
};

constexpr std::array kUnits = {
    Unit{u"Hourly", Count::Elapsed, 3600},
    Unit{u"Daily", Count::Calendar, 86400},
    Unit{u"Weekly", Count::Calendar, 604800},
    Unit{u"Monthly", Count::Months, 0},
};

// Rounded up; a whole quotient stays as it is.
qint64 ceilingOf(qint64 seconds, qint64 divisor) {
    // By 3600, 3600 seconds give 1 and 3601 give 2. Zero or less needs no rounding, as the caller
    // raises it to 1.
    return seconds > 0 ? (seconds + divisor - 1) / divisor : seconds / divisor;
}

}  // namespace

int calcquantityfromdate(const QString& dueBack) {
    const auto moment = dueBackMoment(dueBack);
    if (!moment) return 1;
    const QDate date = moment->date();
    const QString setting = init::prefsdictionary.text(QStringLiteral("duedatequantity"));
    const Unit* unit = nullptr;
    for (const Unit& candidate : kUnits) {
        if (platform::sameText(setting, candidate.setting)) unit = &candidate;
    }
    if (unit == nullptr) return 1;

    const QDateTime due = *moment;
    const QDateTime now = platform::now();
    qint64 units = 0;
    switch (unit->count) {
        case Count::Elapsed:
            units = ceilingOf(now.secsTo(due), unit->seconds);
            break;
        case Count::Calendar:
            // The wall clock's seconds count, which a clock change does not move.
            units = ceilingOf(platform::secondsSince1904(due) - platform::secondsSince1904(now), unit->seconds);
            break;
        case Count::Months:
            // Days are ignored: 31 January to 1 February is 1, while 1 to 31 January is 0 and is
            // raised to 1 below.
            units = 12 * (date.year() - now.date().year()) + (date.month() - now.date().month());
            break;
    }
    // Also covers a due date already past.
    if (units < 1) return 1;
    // Capped first, so the cast cannot overflow.
    return static_cast<int>(std::min<qint64>(units, std::numeric_limits<int>::max()));
}

}  // namespace ambrel::datastore

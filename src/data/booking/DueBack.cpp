/*
 * Reads a due-back text first as a whole date, then as a date and a time split at the first "-".
 */
#include "data/booking/DueBack.h"

#include "platform/Dates.h"
#include "platform/Numbers.h"

namespace ambrel::datastore {

std::optional<QDateTime> dueBackMoment(QStringView text) {
    // Tried first because the date's own separator may be "-", where the split would cut it.
    if (const auto date = platform::parseShortDate(text)) return QDateTime(*date, QTime(0, 0));
    // A date whose own separator is not "-", then "-" and the time of day.
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0) return std::nullopt;
    const auto date = platform::parseShortDate(text.left(dash));
    if (!date) return std::nullopt;
    const QStringView rest = text.mid(dash + 1);
    // A further "-" ends the time.
    const QStringView time = rest.left(rest.indexOf(u'-') < 0 ? rest.size() : rest.indexOf(u'-'));
    qint64 seconds = platform::secondsSince1904(*date);
    const auto parts = time.split(u':');
    qint64 unit = 3600;
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i, unit /= 60) {
        // "1:30" adds 3600 + 1800 seconds; parts after the third are ignored.
        seconds += platform::leadingInteger(parts.at(i)) * unit;
    }
    return platform::momentFromSeconds(seconds);
}

}  // namespace ambrel::datastore

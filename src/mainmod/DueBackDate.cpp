#include "mainmod/DueBackDate.h"

#include "core/Init.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"

#include <limits>

namespace ambrel::mainmod {

namespace {

constexpr qint64 kDay = 86400;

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
    const auto weekday = [&due] { return platform::momentFromSeconds(due).date().dayOfWeek(); };
    switch (loanoptions) {
        case 1:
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

std::optional<QDateTime> storedDueMoment(QStringView text) {
    if (const auto date = platform::parseShortDate(text)) return QDateTime(*date, QTime(0, 0));
    // A date whose own separator is not "-", then "-" and the time of day.
    const qsizetype dash = text.indexOf(u'-');
    if (dash < 0) return std::nullopt;
    const auto date = platform::parseShortDate(text.left(dash));
    if (!date) return std::nullopt;
    const QStringView rest = text.mid(dash + 1);
    const QStringView time = rest.left(rest.indexOf(u'-') < 0 ? rest.size() : rest.indexOf(u'-'));
    qint64 seconds = platform::secondsSince1904(*date);
    const auto parts = time.split(u':');
    qint64 unit = 3600;
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i, unit /= 60) {
        seconds += platform::leadingInteger(parts.at(i)) * unit;
    }
    return platform::momentFromSeconds(seconds);
}

}  // namespace ambrel::mainmod

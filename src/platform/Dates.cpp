/*
 * Converts between calendar values, second counts and typed or displayed text. The current time,
 * the steady time and the locale each come from a replaceable function-local static, so an
 * override reaches every function here that depends on it. Parsing takes its field order from the
 * same short date format that shortDate() writes, so changing that format also changes how typed
 * dates are read.
 */
#include "platform/Dates.h"

#include "platform/Numbers.h"

#include <QElapsedTimer>
#include <QRegularExpression>

namespace ambrel::platform {

namespace {

std::function<QDateTime()>& clockFunction() {
    static std::function<QDateTime()> clock;
    return clock;
}

std::function<qint64()>& steadyClockFunction() {
    static std::function<qint64()> clock;
    return clock;
}

std::optional<QLocale>& localeOverride() {
    static std::optional<QLocale> locale;
    return locale;
}

const QDate& epoch() {
    static const QDate date(1904, 1, 1);
    return date;
}

// The order of day, month and year in the locale's short date: "dmy", "mdy" or "ymd".
QString fieldOrder() {
    const QString format = shortDateFormat();
    QString order;
    // Only the first appearance of each field letter counts, so "dd/MM/yyyy" gives "dmy" and
    // "M/d/yyyy" gives "mdy". Case matters here: a small m would mean minutes.
    for (QChar c : format) {
        const QChar field = c == u'd' ? u'd' : c == u'M' ? u'm' : c == u'y' ? u'y' : QChar();
        if (!field.isNull() && !order.contains(field)) order += field;
    }
    // parseShortDate() indexes the result at 0 to 2, so it must have exactly three letters.
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

}  // namespace

QDateTime now() {
    const auto& clock = clockFunction();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) { clockFunction() = std::move(clock); }

qint64 steadyMilliseconds() {
    const auto& clock = steadyClockFunction();
    if (clock) return clock();
    // The timer measures nothing: a freshly started one is just the way to read its clock, as its
    // start time since that clock's reference.
    QElapsedTimer reference;
    reference.start();
    return reference.msecsSinceReference();
}

void setSteadyClock(std::function<qint64()> clock) { steadyClockFunction() = std::move(clock); }

qint64 secondsSince1904(const QDate& date, const QTime& time) {
    const QTime t = time.isValid() ? time : QTime(0, 0);
    // Each calendar day counts as 86400 seconds, even when the clocks change, and milliseconds are
    // dropped. 1904-01-02 00:00:10 gives 1 * 86400 + 10 = 86410. An invalid time counts as
    // midnight.
    return epoch().daysTo(date) * 86400 + t.msecsSinceStartOfDay() / 1000;
}

qint64 secondsSince1904(const QDateTime& moment) { return secondsSince1904(moment.date(), moment.time()); }

QDateTime momentFromSeconds(qint64 seconds) {
    qint64 days = seconds / 86400;
    qint64 rest = seconds % 86400;
    // C++ division truncates toward zero, so moments before 1904 need a borrow from the day: -1
    // gives day 0 and rest -1, which become day -1 and rest 86399, that is 1903-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    return QDateTime(epoch().addDays(days), QTime(0, 0).addSecs(static_cast<int>(rest)));
}

QString secondsText(qint64 seconds) { return QString::number(seconds); }

QString secondsText(const QDateTime& moment) { return secondsText(secondsSince1904(moment)); }

qint64 secondsFromText(QStringView text) { return leadingInteger(text); }

QLocale dateLocale() { return localeOverride().value_or(QLocale::system()); }

void setDateLocale(std::optional<QLocale> locale) { localeOverride() = std::move(locale); }

QString shortDateFormat() {
    const QLocale locale = dateLocale();
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // The C locale's short form spells the month out; the program needs a numeric date.
    if (locale.language() == QLocale::C || format.contains(QStringLiteral("MMM"))) {
        return QStringLiteral("dd/MM/yyyy");
    }
    // Any run of y becomes four, so "dd/MM/yy" turns into "dd/MM/yyyy" and a "yyyy" stays as it
    // is.
    static const QRegularExpression years(QStringLiteral("y+"));
    format.replace(years, QStringLiteral("yyyy"));
    return format;
}

QString shortDate(const QDate& date) { return date.isValid() ? date.toString(shortDateFormat()) : QString(); }

QString shortTime(const QTime& time) { return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString(); }

QString longDate(const QDate& date) { return dateLocale().toString(date, QLocale::LongFormat); }

int fullYear(int twoDigits) {
    const int thisYear = now().date().year();
    // The year is first placed in the current century, then moved back if it lies too far ahead.
    // In 2026, 46 gives 2046, which is just within the limit, while 47 gives 2047 and so becomes
    // 1947.
    const int year = thisYear - thisYear % 100 + twoDigits % 100;
    return year > thisYear + kTwoDigitYearsAhead ? year - 100 : year;
}

std::optional<QDate> parseShortDate(QStringView text) {
    // Both outer fields take up to four digits because the year may come first or last. The two
    // separators need not be the same.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[/.\\- ]\\s*(\\d{1,2})\\s*[/.\\- ]\\s*(\\d{1,4})\\s*$"));
    const auto match = pattern.match(text.toString());
    if (!match.hasMatch()) return std::nullopt;
    const QString order = fieldOrder();
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QStringView field = match.capturedView(i + 1);
        const int value = field.toInt();
        switch (order[i].unicode()) {
            case u'd':
                day = value;
                break;
            case u'm':
                month = value;
                break;
            default:
                // The number of digits decides, not the value: "26" goes through fullYear(), while
                // "0026" is taken literally as the year 26.
                if (field.size() == 3) return std::nullopt;
                year = field.size() <= 2 ? fullYear(value) : value;
                break;
        }
    }
    // The pattern checks only the shape; QDate refuses dates that do not exist, such as 31
    // February.
    const QDate date(year, month, day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QTime> parseShortTime(QStringView text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[:.]\\s*(\\d{1,2})(?:\\s*[:.]\\s*(\\d{1,2}))?\\s*$"));
    const auto match = pattern.match(text.toString());
    if (!match.hasMatch()) return std::nullopt;
    // Without the optional seconds group the third capture is empty and counts as 0. Hours above
    // 23 and minutes or seconds above 59 pass the pattern and are refused by isValid().
    const QTime time(match.capturedView(1).toInt(), match.capturedView(2).toInt(),
                     match.capturedView(3).isEmpty() ? 0 : match.capturedView(3).toInt());
    if (!time.isValid()) return std::nullopt;
    return time;
}

}  // namespace ambrel::platform

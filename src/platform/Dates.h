#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>

#include <functional>
#include <optional>

// Dates and times as the program keeps them. A moment's seconds count is the number of whole
// seconds since 1904-01-01 00:00:00 on the local wall clock, written as decimal text; every date
// from 1936 to 2220 has ten digits, so counts of that range compare correctly as text too.
namespace ambrel::platform {

// The clock. Tests replace it so that they never wait for real time.
QDateTime now();
void setClock(std::function<QDateTime()> clock);  // empty function: the real clock again
// The steady clock that times the program's own work (milliseconds from a moment of its own, never
// going back), which tests replace so that the work's timing is theirs to say.
qint64 steadyMilliseconds();
void setSteadyClock(std::function<qint64()> clock);  // empty function: the real one again

qint64 secondsSince1904(const QDate& date, const QTime& time = QTime(0, 0));
qint64 secondsSince1904(const QDateTime& moment);
QDateTime momentFromSeconds(qint64 seconds);
QString secondsText(qint64 seconds);
QString secondsText(const QDateTime& moment);
qint64 secondsFromText(QStringView text);  // the leading whole number; 0 when there is none

// The locale whose short forms the program writes; the system's unless a test sets one.
QLocale dateLocale();
void setDateLocale(std::optional<QLocale> locale);

// The locale's short date with a four-digit year ("16/12/2026" in en_GB).
QString shortDate(const QDate& date);
QString shortDateFormat();
// Hours and minutes ("09:05").
QString shortTime(const QTime& time);
// The locale's long date ("Wednesday 16 December 2026" in en_GB).
QString longDate(const QDate& date);

// The year a two-digit year stands for: the one of the hundred years that end twenty years after
// this year ("99" in 2026 is 1999, "30" is 2030). The one rule wherever two-digit years are read.
inline constexpr int kTwoDigitYearsAhead = 20;
int fullYear(int twoDigits);
// A typed date in the short date's field order, with any of "/", "-", "." or a blank between the
// fields; a two-digit year is read by fullYear. Nothing when the text is not a valid date.
std::optional<QDate> parseShortDate(QStringView text);
// "9:05", "09:05", "9.05", "09:05:30"; nothing when the text is not a valid time.
std::optional<QTime> parseShortTime(QStringView text);

}  // namespace ambrel::platform

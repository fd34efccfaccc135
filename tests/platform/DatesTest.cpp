/*
 * Checks the count of seconds since 1904 and its text, the short forms of dates and times, the
 * reading of typed ones, and the clock that a test can set. setNow() and setDateLocale() set state
 * that later calls read, so each stands before the checks that depend on it.
 */
#include "platform/Dates.h"

#include "support/AppTest.h"

namespace {

using namespace ambrel::platform;
using DatesTest = ambrel::testing::AppTest;

TEST_F(DatesTest, SecondsCountRoundTripsAndOrdersAsText) {
    const struct {
        const char* name;
        QDateTime moment;
    } rows[] = {
        {"epoch", QDateTime(QDate(1904, 1, 1), QTime(0, 0))},
        {"1950", QDateTime(QDate(1950, 6, 1), QTime(8, 30, 15))},
        {"2001", QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1))},
        {"leap day", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"2150", QDateTime(QDate(2150, 12, 31), QTime(12, 0))},
    };
    QString previous;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const qint64 seconds = secondsSince1904(row.moment);
        EXPECT_EQ(momentFromSeconds(seconds), row.moment);
        const QString text = secondsText(seconds);
        // Texts of digits sort as their numbers do only when equally long. A thousand million
        // seconds after the start of 1904 falls in September 1935, so from 1936 the count has ten
        // digits; the 1904 row is checked for its round trip only.
        if (row.moment.date().year() >= 1936) {
            EXPECT_EQ(text.size(), 10);
            if (!previous.isEmpty()) {
                EXPECT_LT(previous, text);
            }
            previous = text;
        }
        EXPECT_EQ(secondsFromText(text), seconds);
    }
    EXPECT_EQ(secondsSince1904(QDate(1904, 1, 2)), 86400);
}

TEST_F(DatesTest, ShortFormsHaveFourDigitYearsAndHoursMinutes) {
    EXPECT_EQ(shortDate(QDate(2026, 3, 7)), QStringLiteral("07/03/2026"));
    // The seconds are dropped, not rounded: 09:05:59 stays 09:05.
    EXPECT_EQ(shortTime(QTime(9, 5, 59)), QStringLiteral("09:05"));
    setDateLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(shortDate(QDate(2026, 3, 7)).endsWith(QStringLiteral("2026")));
    // In the American order the month comes first, so 3/7 is the 7th of March.
    EXPECT_EQ(parseShortDate(u"3/7/26"), QDate(2026, 3, 7));
    setDateLocale(QLocale::c());
    EXPECT_EQ(shortDate(QDate(2026, 3, 7)), QStringLiteral("07/03/2026"));
}

TEST_F(DatesTest, TypedDatesInTheLocaleOrder) {
    // The reading of two-digit years hangs on this year: 2026 and twenty make 2046, so 46 is read
    // as 2046 while 47 goes back to 1947.
    setNow(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
    const struct {
        const char* typed;
        std::optional<QDate> expected;
    } rows[] = {
        {"16/12/2026", QDate(2026, 12, 16)},
        {"1/2/26", QDate(2026, 2, 1)},
        // Two-digit years fall in the hundred years that end twenty years from now.
        {"1/1/99", QDate(1999, 1, 1)},
        {"1/1/46", QDate(2046, 1, 1)},
        {"1/1/47", QDate(1947, 1, 1)},
        {"1/1/00", QDate(2000, 1, 1)},
        {"01-02-1999", QDate(1999, 2, 1)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {" 5 6 2030 ", QDate(2030, 6, 5)},
        {"29/02/2100", std::nullopt},  // 2100 is not a leap year
        {"32/01/2026", std::nullopt},
        {"12/2026", std::nullopt},
        {"", std::nullopt},
        {"1/2/026", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // A text that is no date gives nullopt instead of a nearby day: 32/01 does not run on into
        // February, and a year of three digits is not guessed at.
        EXPECT_EQ(parseShortDate(QString::fromUtf8(row.typed)), row.expected);
    }
    // A point serves as well as a colon, and an hour past 23 is refused, not wrapped to 01:00.
    EXPECT_EQ(parseShortTime(u"9.05"), QTime(9, 5));
    EXPECT_EQ(parseShortTime(u"25:00"), std::nullopt);
}

TEST_F(DatesTest, ClockIsInjected) {
    setNow(QDateTime(QDate(2030, 1, 2), QTime(3, 4)));
    EXPECT_EQ(now(), QDateTime(QDate(2030, 1, 2), QTime(3, 4)));
}

}  // namespace

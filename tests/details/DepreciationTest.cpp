/*
 * Compares the text that depreciationSchedule and calcdepreciation build for an item's cost,
 * yearly rates and purchase date with schedules worked out by hand. A table of cases goes through
 * depreciationSchedule, which is given the current year as an argument. One further test passes a
 * stored record to calcdepreciation and much the same text to depreciationSchedule, to show where
 * the two differ. Both tests share the process-wide clock and date locale, so the fixture sets or
 * clears these around each test.
 */
#include "details/Depreciation.h"

#include "platform/Dates.h"
#include "platform/MemoryRecordSet.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace ambrel::datastore {
namespace {

struct ScheduleCase {
    const char* name;
    // May open with a sign. "£1000" is expected to carry its sign into each amount, while "$100"
    // gives amounts with none.
    const char16_t* cost;
    // Percentages by year, optionally led by a base percentage and a colon. "50:10,10" on a cost
    // of 1000 takes 10 per cent of 500 each year, so two years of 50.00 leave 500 - 100 = 400.00.
    const char16_t* rates;
    const char16_t* bought;
    const char16_t* schedule;  // lines joined by "|" here, each ended by CR in the result
};

// The current year is 2024 throughout.
const ScheduleCase kCases[] = {
    {"three years at 20 per cent; the current year has no rate", u"£1000", u"20,20,20", u"01/03/2021",
     u"Year 2021 Depreciation: £200.00|Year 2022 Depreciation: £200.00|Year 2023 Depreciation: £200.00|"
     u"Current Value: £400.00|"},
    {"a base percentage before the colon", u"1000", u"50:10,10", u"15/06/2023",
     u"Year 2023 Depreciation: 50.00|Year 2024 Depreciation: 50.00|Current Value: 400.00|"},
    {"fewer rates than years elapsed leave no value", u"800", u"25,25", u"01/01/2020",
     u"Year 2020 Depreciation: 200.00|Year 2021 Depreciation: 200.00|Current Value: .00|"},
    {"bought this year", u"£90", u"10,10", u"31/12/2024", u"Year 2024 Depreciation: £9.00|Current Value: £81.00|"},
    {"bought on 31 December is a year old on 1 January", u"100", u"50,50", u"31/12/2023",
     u"Year 2023 Depreciation: 50.00|Year 2024 Depreciation: 50.00|Current Value: .00|"},
    {"amounts below one show no digit before the point", u"2", u"25", u"01/01/2024",
     u"Year 2024 Depreciation: .50|Current Value: 1.50|"},
    {"amounts round half up to the cent", u"10.05", u"50", u"01/01/2024",
     u"Year 2024 Depreciation: 5.03|Current Value: 5.02|"},
    {"a zero rate skips its year and the end it would have made", u"100", u"10,0", u"01/01/2023",
     u"Year 2023 Depreciation: 10.00|"},
    {"a trailing comma counts as a field", u"100", u"20,20,", u"01/01/2021",
     u"Year 2021 Depreciation: 20.00|Year 2022 Depreciation: 20.00|"},
    {"the base part's fields count too, so the schedule runs past the list", u"100", u"1,50:10,10", u"01/01/2022",
     u"Year 2022 Depreciation: .10|Year 2023 Depreciation: .10|"},
    {"a dollar sign or a minus is no currency sign", u"$100", u"10", u"01/01/2024",
     u"Year 2024 Depreciation: 10.00|Current Value: 90.00|"},
    {"empty rates", u"100", u"", u"01/01/2020", u""},
    {"only zero rates", u"100", u"0,0,0", u"01/01/2020", u""},
    {"bought in a later year", u"100", u"10,10", u"01/01/2025", u""},
    {"a purchase date that is no date", u"100", u"10,10", u"soon", u""},
    // Two-digit years as the dates facility reads them everywhere.
    {"a two-digit year of the last century", u"100", u"10,10", u"01/01/99",
     u"Year 1999 Depreciation: 10.00|Year 2000 Depreciation: 10.00|Current Value: .00|"},
    {"a two-digit year of this century", u"100", u"10,10", u"01/01/23",
     u"Year 2023 Depreciation: 10.00|Year 2024 Depreciation: 10.00|Current Value: 80.00|"},
    {"an empty cost", u"", u"10", u"01/01/2024", u"Year 2024 Depreciation: .00|Current Value: .00|"},
};

class DepreciationTest : public ::testing::Test {
protected:
    // The purchase dates are written day first: 15/06/2023 has no month 15 to fall back on if the
    // locale put the month first.
    void SetUp() override { platform::setDateLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override {
        // Locale and clock outlive the test object, so both are put back here, or later tests in
        // the same process would run with them.
        platform::setDateLocale(std::nullopt);
        platform::setClock({});
    }
};

TEST_F(DepreciationTest, ScheduleOfEachMethodAndDate) {
    platform::setClock([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 0)); });
    for (const ScheduleCase& row : kCases) {
        SCOPED_TRACE(row.name);
        // An empty schedule stays empty here, so those rows expect no text at all, not even a
        // current value line.
        const QString expected = QString::fromUtf16(row.schedule).replace(u'|', u'\r');
        EXPECT_EQ(depreciationSchedule({.cost = QString::fromUtf16(row.cost),
                                        .rates = QString::fromUtf16(row.rates),
                                        .purchaseDate = QString::fromUtf16(row.bought)},
                                       2024),
                  expected);
    }
}

TEST_F(DepreciationTest, StoredCostIsCleanedOfCharacter194BeforeTheSignIsTaken) {
    platform::setClock([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 0)); });
    // One record held in memory, so no database is needed. The values stand in the order of the
    // column names: cost, rates, purchase date.
    platform::MemoryRecordSet row(
        {QStringLiteral("itemfield32"), QStringLiteral("itemfield33"), QStringLiteral("itemfield34")},
        {{QStringLiteral(" \u00C2£1000 "), QStringLiteral("10"), QStringLiteral("01/01/2024")}});
    // No year is passed here; the clock set above is the only current date the test supplies. With
    // the blanks and character 194 gone the text starts with £, and 10 per cent of 1000 is 100.00.
    EXPECT_EQ(calcdepreciation(row), QStringLiteral("Year 2024 Depreciation: £100.00\rCurrent Value: £900.00\r"));
    // Typed on the page the same text keeps the character as its sign.
    EXPECT_EQ(depreciationSchedule({.cost = QStringLiteral("\u00C2£1000"),
                                    .rates = QStringLiteral("10"),
                                    .purchaseDate = QStringLiteral("01/01/2024")},
                                   2024),
              QStringLiteral("Year 2024 Depreciation: \u00C2100.00\rCurrent Value: \u00C2900.00\r"));
}

}  // namespace
}  // namespace ambrel::datastore

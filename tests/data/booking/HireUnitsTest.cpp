// Hire units from now until the due-back date, under a fixed time zone with clock changes.
#include "core/Init.h"
#include "data/booking/HireUnits.h"
#include "support/AppTest.h"

#include <QByteArray>

#include <ctime>

namespace {

using namespace ambrel;
using ambrel::datastore::calcquantityfromdate;

// Checks how many hire units calcquantityfromdate counts from the current time to a due date given
// as text, for the period named in the duedatequantity setting. SetUp fixes the process time zone
// before the test builds its local times, and TearDown puts the old one back, so the clock-change
// rows do not depend on the machine's own zone.
class HireUnitsTest : public ambrel::testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        zone_ = qgetenv("TZ");
        // Clocks go forward on 29 March 2026 and back on 25 October 2026.
        qputenv("TZ", "Europe/London");
        // The C library may keep the zone it read earlier, so the new TZ is not sure to count
        // until tzset reads it again.
        tzset();
    }
    void TearDown() override {
        // A null array means TZ was not set at all, an empty one that it was set to nothing, and
        // the two are restored differently.
        if (zone_.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", zone_);
        }
        tzset();
        AppTest::TearDown();
    }

    QByteArray zone_;
};

TEST_F(HireUnitsTest, UnitsCountFromNowToTheStartOfTheDueDateAndAreNeverBelowOne) {
    struct Row {
        const char* name;
        QDateTime now;
        QString due;
        QString setting;
        int units;
    };
    auto at = [](int year, int month, int day, int hour, int minute = 0) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    };
    const QString hourly = QStringLiteral("Hourly");
    const QString daily = QStringLiteral("Daily");
    const QString weekly = QStringLiteral("Weekly");
    const QString monthly = QStringLiteral("Monthly");
    // Part units round up: 10 June 10:00 to 18 June 00:00 is 7 days 14 hours, so 8 days or 2
    // weeks. Months are the difference of the calendar months, so 31 January to 1 February gives
    // 1. From 28 March 22:00 to 30 March 00:00 the clock shows 26 hours but 25 pass. The autumn
    // row in days spans 73 hours and must still give 3, where rounding up 73 / 24 would give 4.
    const Row table[] = {
        {"tomorrow at 15:00, by the hour", at(2026, 6, 10, 15), QStringLiteral("11/06/2026"), hourly, 9},
        {"tomorrow at 15:00, by the day", at(2026, 6, 10, 15), QStringLiteral("11/06/2026"), daily, 1},
        {"eight days ahead at 10:00, by the day", at(2026, 6, 10, 10), QStringLiteral("18/06/2026"), daily, 8},
        {"eight days ahead at 10:00, by the week", at(2026, 6, 10, 10), QStringLiteral("18/06/2026"), weekly, 2},
        {"three days ahead at midnight", at(2026, 6, 10, 0), QStringLiteral("13/06/2026"), daily, 3},
        {"three days ahead just before midnight", at(2026, 6, 10, 23, 59), QStringLiteral("13/06/2026"), daily, 3},
        {"a setting in other letter case", at(2026, 6, 10, 0), QStringLiteral("13/06/2026"), QStringLiteral("DAILY"),
         3},
        {"today", at(2026, 6, 10, 9), QStringLiteral("10/06/2026"), hourly, 1},
        {"in the past", at(2026, 6, 10, 9), QStringLiteral("01/01/2026"), weekly, 1},
        {"the month after, the last day to the first", at(2026, 1, 31, 12), QStringLiteral("01/02/2026"), monthly, 1},
        {"two months on, whatever the days", at(2026, 1, 1, 12), QStringLiteral("31/03/2026"), monthly, 2},
        {"into the next year", at(2026, 3, 15, 12), QStringLiteral("10/03/2027"), monthly, 12},
        {"a two-digit year is this century", at(2026, 6, 10, 0), QStringLiteral("13/6/26"), daily, 3},
        {"no date", at(2026, 6, 10, 0), QStringLiteral("next week"), daily, 1},
        {"an empty text", at(2026, 6, 10, 0), QString(), daily, 1},
        {"not evaluated", at(2026, 6, 10, 0), QStringLiteral("13/06/2026"), QStringLiteral("Do not evaluate"), 1},
        {"an empty setting", at(2026, 6, 10, 0), QStringLiteral("13/06/2026"), QString(), 1},
        // The clocks going back lengthen the night by an hour: the days stay three, the hours are 27.
        {"days over the autumn change", at(2026, 10, 24, 0), QStringLiteral("27/10/2026"), daily, 3},
        {"hours over the autumn change", at(2026, 10, 24, 22), QStringLiteral("26/10/2026"), hourly, 27},
        {"hours over the spring change", at(2026, 3, 28, 22), QStringLiteral("30/03/2026"), hourly, 25},
        {"weeks over the spring change", at(2026, 3, 22, 0), QStringLiteral("05/04/2026"), weekly, 2},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // The function is handed just the due text, so the start of the count has to come from the
        // test clock.
        setNow(row.now);
        init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), row.setting);
        EXPECT_EQ(calcquantityfromdate(row.due), row.units);
    }
}

}  // namespace

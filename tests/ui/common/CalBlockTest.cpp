#include "ui/common/CalBlock.h"

#include "support/AppTest.h"
#include "ui/UiTestHelpers.h"

#include <QImage>

namespace ambrel::ui {
namespace {

// Opens the protected state that the paint derives, so that the tests can read the grid.
class ProbeCalendar : public CalBlock {
public:
    using CalBlock::DatesMtx;
    using CalBlock::monthnum;
    using CalBlock::UseCustomColors;
    using CalBlock::yearnum;
};

class CalBlockTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        calendar_.resize(271, 154);
        // The layouts write black into every colour before Open.
        for (const char* name : {"titlecolor", "topbar", "bottomback", "wendcolor", "breaklines", "borderlines",
                                 "axarrows"}) {
            calendar_.setProperty(name, QColor(0, 0, 0));
        }
        calendar_.open();
        calendar_.show();  // the arrows repaint at once, which a hidden control would not
        QApplication::processEvents();
        QObject::connect(&calendar_, &CalBlock::DateMade, [this] { ++dateMade_; });
    }

    QImage paintMonth(int year, int month, int day = 1) {
        calendar_.iddate = QDateTime(QDate(year, month, day), QTime(9, 0));
        return calendar_.grab().toImage();
    }

    ProbeCalendar calendar_;
    int dateMade_ = 0;
};

struct MonthCase {
    const char* name;
    int year;
    int month;
    int days;
    std::array<int, 7> firstRow;
    int lastRow;  // the last row that holds a day
    std::array<int, 7> lastRowDays;
};

// Columns run Sunday to Saturday.
const MonthCase kMonths[] = {
    {"August 2026 starts on Saturday: six rows", 2026, 8, 31, {0, 0, 0, 0, 0, 0, 1}, 5, {30, 31, 0, 0, 0, 0, 0}},
    {"May 2026 starts on Friday with 31 days: six rows", 2026, 5, 31, {0, 0, 0, 0, 0, 1, 2}, 5,
     {31, 0, 0, 0, 0, 0, 0}},
    {"February 2026, common year, starts on Sunday: four rows", 2026, 2, 28, {1, 2, 3, 4, 5, 6, 7}, 3,
     {22, 23, 24, 25, 26, 27, 28}},
    {"February 2024, leap year", 2024, 2, 29, {0, 0, 0, 0, 1, 2, 3}, 4, {25, 26, 27, 28, 29, 0, 0}},
    {"February 2000, leap by the 400-year rule", 2000, 2, 29, {0, 0, 1, 2, 3, 4, 5}, 4, {27, 28, 29, 0, 0, 0, 0}},
    {"February 2100 is not a leap year", 2100, 2, 28, {0, 1, 2, 3, 4, 5, 6}, 4, {28, 0, 0, 0, 0, 0, 0}},
    {"December 2026, today's month", 2026, 12, 31, {0, 0, 1, 2, 3, 4, 5}, 4, {27, 28, 29, 30, 31, 0, 0}},
};

TEST_F(CalBlockTest, DayGridOfATableOfMonths) {
    for (const MonthCase& row : kMonths) {
        SCOPED_TRACE(row.name);
        // The day of iddate must not matter: the grid is the month's.
        paintMonth(row.year, row.month, row.days);
        EXPECT_EQ(calendar_.monthnum, row.month);
        EXPECT_EQ(calendar_.yearnum, row.year);
        EXPECT_EQ(CalBlock::monthLength(row.year, row.month), row.days);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(calendar_.DatesMtx[k][0], row.firstRow[k]) << "row 0, column " << k;
            EXPECT_EQ(calendar_.DatesMtx[k][row.lastRow], row.lastRowDays[k]) << "last row, column " << k;
            for (int r = row.lastRow + 1; r < 6; ++r) EXPECT_EQ(calendar_.DatesMtx[k][r], 0) << "row " << r;
        }
        int count = 0;
        for (int k = 0; k < 7; ++k)
            for (int r = 0; r < 6; ++r) count += calendar_.DatesMtx[k][r] != 0;
        EXPECT_EQ(count, row.days);
    }
}

TEST_F(CalBlockTest, ArrowsRollOverTheYear) {
    paintMonth(2027, 1, 31);
    test::click(calendar_, 5, 10);  // left arrow
    EXPECT_EQ(calendar_.iddate.date(), QDate(2026, 12, 31));
    EXPECT_EQ(calendar_.yearnum, 2026);
    EXPECT_EQ(calendar_.monthnum, 12);

    test::click(calendar_, 165, 10);  // right arrow
    test::click(calendar_, 160, 20);  // y 20 still belongs to the title row
    EXPECT_EQ(calendar_.iddate.date(), QDate(2027, 2, 28));  // no 31st in February
    EXPECT_EQ(calendar_.yearnum, 2027);

    test::click(calendar_, 15, 10);   // between the arrows: nothing
    test::click(calendar_, 155, 10);
    EXPECT_EQ(calendar_.iddate.date(), QDate(2027, 2, 28));
    EXPECT_EQ(dateMade_, 0);
}

TEST_F(CalBlockTest, ClickInTheGridCarriesThePickedDate) {
    paintMonth(2026, 8, 15);
    test::click(calendar_, 150, 25);  // Saturday of row 0: the 1st
    EXPECT_EQ(dateMade_, 1);
    EXPECT_EQ(calendar_.iddate.date(), QDate(2026, 8, 1));

    test::click(calendar_, 60, 130);  // Tuesday of row 5: empty, the date stays
    EXPECT_EQ(dateMade_, 2);
    EXPECT_EQ(calendar_.iddate.date(), QDate(2026, 8, 1));

    test::click(calendar_, 40, 125);  // Monday of row 5: the 31st
    EXPECT_EQ(calendar_.iddate.date(), QDate(2026, 8, 31));
    EXPECT_EQ(dateMade_, 3);
}

TEST_F(CalBlockTest, ClicksOutsideThePaintedGridAreIgnored) {
    paintMonth(2026, 8, 15);
    for (const QPoint at : {QPoint(200, 50), QPoint(171, 30), QPoint(50, 140), QPoint(260, 150)}) {
        SCOPED_TRACE(at.x() * 1000 + at.y());
        test::click(calendar_, at.x(), at.y());
        EXPECT_EQ(dateMade_, 0);
        EXPECT_EQ(calendar_.iddate.date(), QDate(2026, 8, 15));
    }
}

TEST_F(CalBlockTest, DrawsItsBandsAndUnderlinesToday) {
    const QImage month = paintMonth(2026, 12, 3);
    EXPECT_EQ(month.pixelColor(100, 2), QColor(0xFF, 0x99, 0x33));   // title bar
    EXPECT_EQ(month.pixelColor(5, 45), QColor(0xFF, 0xCC, 0x99));    // Sunday band
    EXPECT_EQ(month.pixelColor(160, 45), QColor(0xFF, 0xCC, 0x99));  // Saturday band
    EXPECT_EQ(month.pixelColor(45, 36), QColor(0xEE, 0xEE, 0xCC));   // background under a row's baseline
    EXPECT_EQ(month.pixelColor(70, 39), QColor(0x99, 0x99, 0x99));   // week line
    EXPECT_EQ(month.pixelColor(6, 10), QColor(0x00, 0x99, 0x00));    // left arrow
    EXPECT_EQ(month.pixelColor(0, 70), QColor(0, 0, 0));             // outer frame
    // Today, Wednesday 16 December 2026, stands in column 4 of row 2 (baseline 72).
    EXPECT_EQ(month.pixelColor(85, 75), QColor(0, 0, 0));

    const QImage next = paintMonth(2027, 12, 3);
    EXPECT_EQ(next.pixelColor(85, 75), QColor(0xEE, 0xEE, 0xCC));
}

TEST_F(CalBlockTest, OpenReplacesColoursUnlessCustomAndLaterColoursStay) {
    EXPECT_EQ(calendar_.topbar, QColor(0xFF, 0x99, 0x33));
    EXPECT_EQ(calendar_.iddate, now_);
    calendar_.topbar = QColor(1, 2, 3);
    EXPECT_EQ(paintMonth(2026, 12).pixelColor(100, 2), QColor(1, 2, 3));

    ProbeCalendar custom;
    custom.UseCustomColors = true;
    custom.wendcolor = QColor(10, 20, 30);
    custom.open();
    EXPECT_EQ(custom.wendcolor, QColor(10, 20, 30));
    EXPECT_EQ(custom.topbar, QColor(0, 0, 0));
}

}  // namespace
}  // namespace ambrel::ui

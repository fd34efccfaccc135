/*
 * Tests the calendar control inside a real window, since its colours and date are set when the
 * window opens and its picks are reported to a handler of the window. The fixture registers the
 * control kinds, builds the window, raises its open event and shows it. One helper then assigns
 * iddate and grabs the control as an image, so that the day grid, the clicks and the pixels
 * checked afterwards belong to the month just painted. Clicks and pixels are given in the
 * control's own coordinates.
 */
#include "ui/common/CalBlock.h"

#include "platform/widgets/Grab.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"
#include "ui/UiTestHelpers.h"
#include "ui/common/CommonControls.h"

#include <QImage>

namespace ambrel::ui {
namespace {

using platform::ControlSpec;
using platform::Rgb;

// A window with one calendar, laid out as the windows lay theirs out: 271 by 154, every colour
// black, DateMade handled by the window.
class CalendarWindow : public platform::Window {
public:
    explicit CalendarWindow(bool customColours = false)
        : Window({.name = "CalendarWindow", .width = 300, .height = 200}) {
        std::vector<platform::Setting> settings;
        // All seven colours are black, so a topbar of FF9933 after the open event can only mean
        // that the layout's value was replaced.
        for (const char* name :
             {"titlecolor", "topbar", "bottomback", "wendcolor", "breaklines", "borderlines", "axarrows"}) {
            settings.push_back({name, Rgb{0, 0, 0}});
        }
        if (customColours) settings.push_back({"UseCustomColors", true});
        addControls(
            std::vector<ControlSpec>{{.kind = "CalBlock",
                                      .name = "CalBlock1",
                                      .index = 0,
                                      .left = 10,
                                      .top = 10,
                                      .width = 271,
                                      .height = 154,
                                      .settings = settings,
                                      .events = {platform::on("DateMade", &CalendarWindow::CalBlock1_DateMade)}}});
    }
    void CalBlock1_DateMade(int index) {
        // The count tells a click that was ignored from one that raised the event but left the
        // date as it was.
        ++dateMade;
        lastIndex = index;
    }
    CalBlock& calendar() { return *control<CalBlock>(u"CalBlock1", 0); }

    int dateMade = 0;
    // Starts at -1, which is no index in this window, so a later 0 proves that the handler was
    // given the index of CalBlock1.
    int lastIndex = -1;
};

class CalBlockTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        registerCommonControls();
        window_ = new CalendarWindow;
        // A failed build stops here, before the open event and before a test dereferences the
        // calendar. TearDown still runs in that case and can close window_, which is already
        // assigned.
        ASSERT_TRUE(window_->buildStatus().ok()) << window_->buildStatus().reason().toStdString();
        window_->raiseOpen();
        window_->show();  // the arrows repaint at once, which a hidden control would not
        QApplication::processEvents();
    }
    void TearDown() override {
        window_->close();
        AppTest::TearDown();
    }

    CalBlock& calendar() { return window_->calendar(); }
    // Grabbing the image paints the control with the new date at once, without waiting for the
    // event loop. The day defaults to 1, which exists in every month.
    QImage paintMonth(int year, int month, int day = 1) {
        calendar().iddate = QDateTime(QDate(year, month, day), QTime(9, 0));
        return platform::grabImage(calendar());
    }
    void click(int x, int y) { test::click(*calendar().widget(), x, y); }

    CalendarWindow* window_ = nullptr;
};

// One month and the grid expected for it, where 0 marks a cell without a day. August 2026 starts
// in column 6, so day 31 is cell 6 + 30 = 36, counted from 0: row 36 / 7 = 5, column 1. That makes
// lastRow 5 and its days 30 and 31.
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
    {"May 2026 starts on Friday with 31 days: six rows", 2026, 5, 31, {0, 0, 0, 0, 0, 1, 2}, 5, {31, 0, 0, 0, 0, 0, 0}},
    {"February 2026, common year, starts on Sunday: four rows",
     2026,
     2,
     28,
     {1, 2, 3, 4, 5, 6, 7},
     3,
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
        EXPECT_EQ(calendar().shownMonth(), row.month);
        EXPECT_EQ(calendar().shownYear(), row.year);
        EXPECT_EQ(CalBlock::monthLength(row.year, row.month), row.days);
        // The grid is indexed by column first and row second, while the table above lists whole
        // rows.
        const CalBlock::DayGrid& grid = calendar().dayGrid();
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(grid[k][0], row.firstRow[k]) << "row 0, column " << k;
            EXPECT_EQ(grid[k][row.lastRow], row.lastRowDays[k]) << "last row, column " << k;
            // The same calendar serves all the months in turn, so days left over from a longer one
            // would show up here. February 2026 has lastRow 3, so rows 4 and 5 must be empty; with
            // lastRow 5 nothing is left to check.
            for (int r = row.lastRow + 1; r < 6; ++r) EXPECT_EQ(grid[k][r], 0) << "row " << r;
        }
        // Only the first and last rows are compared cell by cell; the total catches a missing or
        // surplus day in the rows between.
        int count = 0;
        for (int k = 0; k < 7; ++k)
            for (int r = 0; r < 6; ++r) count += grid[k][r] != 0;
        EXPECT_EQ(count, row.days);
    }
}

TEST_F(CalBlockTest, ArrowsRollOverTheYear) {
    paintMonth(2027, 1, 31);
    click(5, 10);  // left arrow
    EXPECT_EQ(calendar().iddate.date(), QDate(2026, 12, 31));
    EXPECT_EQ(calendar().shownYear(), 2026);
    EXPECT_EQ(calendar().shownMonth(), 12);

    click(165, 10);                                           // right arrow
    // The second step goes from 31 January 2027 to February, where the day is cut back to 28.
    click(160, 20);                                           // y 20 still belongs to the title row
    EXPECT_EQ(calendar().iddate.date(), QDate(2027, 2, 28));  // no 31st in February
    EXPECT_EQ(calendar().shownYear(), 2027);

    click(15, 10);  // between the arrows: nothing
    click(155, 10);
    EXPECT_EQ(calendar().iddate.date(), QDate(2027, 2, 28));
    // Moving by the arrows changes iddate too, but only a click in the grid raises DateMade.
    EXPECT_EQ(window_->dateMade, 0);
}

TEST_F(CalBlockTest, ClickInTheGridCarriesThePickedDate) {
    paintMonth(2026, 8, 15);
    click(150, 25);  // Saturday of row 0: the 1st
    EXPECT_EQ(window_->dateMade, 1);
    EXPECT_EQ(window_->lastIndex, 0);
    EXPECT_EQ(calendar().iddate.date(), QDate(2026, 8, 1));

    // An empty cell still raises the event, so the count goes from 1 to 2 and a handler cannot
    // take the event as a sign that the date changed.
    click(60, 130);  // Tuesday of row 5: empty, the date stays
    EXPECT_EQ(window_->dateMade, 2);
    EXPECT_EQ(calendar().iddate.date(), QDate(2026, 8, 1));

    click(40, 125);  // Monday of row 5: the 31st
    EXPECT_EQ(calendar().iddate.date(), QDate(2026, 8, 31));
    EXPECT_EQ(window_->dateMade, 3);
}

TEST_F(CalBlockTest, ClicksOutsideThePaintedGridAreIgnored) {
    paintMonth(2026, 8, 15);
    // All four points lie within the 271 by 154 control, so the clicks do reach it and it is the
    // control that must ignore them.
    for (const QPoint at : {QPoint(200, 50), QPoint(171, 30), QPoint(50, 140), QPoint(260, 150)}) {
        // Packs the point into one number for the failure message: (200, 50) is traced as 200050.
        SCOPED_TRACE(at.x() * 1000 + at.y());
        click(at.x(), at.y());
        EXPECT_EQ(window_->dateMade, 0);
        EXPECT_EQ(calendar().iddate.date(), QDate(2026, 8, 15));
    }
}

TEST_F(CalBlockTest, DrawsItsBandsAndUnderlinesToday) {
    // The picked day is the 3rd, so an underline found at the 16th follows today's date and not
    // iddate.
    const QImage month = paintMonth(2026, 12, 3);
    const struct {
        const char* where;
        QPoint at;
        QColor colour;
    } spots[] = {
        {"title bar", {100, 2}, QColor(0xFF, 0x99, 0x33)},
        {"Sunday band", {5, 45}, QColor(0xFF, 0xCC, 0x99)},
        {"Saturday band", {160, 45}, QColor(0xFF, 0xCC, 0x99)},
        {"background under a row's baseline", {45, 36}, QColor(0xEE, 0xEE, 0xCC)},
        {"week line", {70, 39}, QColor(0x99, 0x99, 0x99)},
        {"left arrow", {6, 10}, QColor(0x00, 0x99, 0x00)},
        {"outer frame", {0, 70}, QColor(0, 0, 0)},
        // Today, Wednesday 16 December 2026, stands in column 4 of row 2 (baseline 72).
        {"today's underline", {85, 75}, QColor(0, 0, 0)},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.where);
        EXPECT_EQ(month.pixelColor(spot.at), spot.colour);
    }
    // The same pixel is plain background in December 2027, so the black found above is no fixed
    // part of the drawing.
    EXPECT_EQ(paintMonth(2027, 12, 3).pixelColor(85, 75), QColor(0xEE, 0xEE, 0xCC));
}

TEST_F(CalBlockTest, OpenReplacesTheLayoutsColoursUnlessCustomAndLaterColoursStay) {
    EXPECT_EQ(calendar().topbar, QColor(0xFF, 0x99, 0x33));
    EXPECT_EQ(calendar().iddate, now_);
    calendar().topbar = QColor(1, 2, 3);
    EXPECT_EQ(paintMonth(2026, 12).pixelColor(100, 2), QColor(1, 2, 3));

    // The custom flag holds back the colours only: the open event still sets iddate to the current
    // time. This window is not the fixture's, so the test has to close it itself.
    auto* custom = new CalendarWindow(true);
    custom->raiseOpen();
    EXPECT_EQ(custom->calendar().topbar, QColor(0, 0, 0));
    EXPECT_EQ(custom->calendar().iddate, now_);
    custom->close();
}

}  // namespace
}  // namespace ambrel::ui

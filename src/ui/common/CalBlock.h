#pragma once

#include "platform/widgets/Canvas.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>

#include <array>

namespace ambrel::ui {

// The month calendar that windows pop up to pick a date: one month in a 170 by 140 area, arrows
// in the title row to step a month back or on, and the event DateMade when a day (or an empty
// cell) of the grid is clicked. The owner writes iddate before showing it and reads iddate in its
// DateMade handler; the calendar itself never hides.
//
// Settings: the seven colours "titlecolor", "topbar", "bottomback", "wendcolor", "breaklines",
// "borderlines", "axarrows" (Rgb) and "UseCustomColors" (bool).
class CalBlock : public platform::Canvas {
public:
    static constexpr int kWidth = 170;
    static constexpr int kHeight = 140;
    static constexpr int kTitleHeight = 20;
    static constexpr std::string_view kDateMade = "DateMade";

    // Day number per column (0 Sunday to 6 Saturday) and row (0 to 5); 0 is an empty cell.
    using DayGrid = std::array<std::array<int, 6>, 7>;

    explicit CalBlock(QWidget* parent);

    QColor titlecolor{0, 0, 0};
    QColor topbar{0, 0, 0};
    QColor bottomback{0, 0, 0};
    QColor wendcolor{0, 0, 0};
    QColor breaklines{0, 0, 0};
    QColor borderlines{0, 0, 0};
    QColor axarrows{0, 0, 0};
    // The calendar's date: its month and year are the month shown; a picked day is written here.
    QDateTime iddate;

    // Month lengths follow the full Gregorian rule (February 2100 has 28 days).
    static int monthLength(int year, int month);

    // What the last paint derived from iddate: the month and year shown and the day of each cell.
    int shownMonth() const { return monthnum; }
    int shownYear() const { return yearnum; }
    const DayGrid& dayGrid() const { return DatesMtx; }

    bool applySetting(std::string_view key, const platform::SettingValue& value) override;
    void paint(QPainter& g) override;

protected:
    bool mouseDown(QPoint position) override;
    // The Open event, once the window has applied the layout's settings: today's date, the month
    // names and, unless the owner chose custom colours, the default colours.
    void open();

    // Derived from iddate at every paint.
    int monthnum = 0;
    int yearnum = 0;
    QStringList Monthnames;
    DayGrid DatesMtx{};
    bool UseCustomColors = false;

private:
    QColor* colour(std::string_view key);
    void pick(QPoint position);
    void stepMonth(int months);
};

}  // namespace ambrel::ui

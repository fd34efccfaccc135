/*
 * Draws one month as a grid and turns clicks into dates. Everything hangs on iddate: paint()
 * derives from it the month shown and the day number of each cell, and pick() looks a click up in
 * the cells that the last paint left behind. A click on an arrow moves iddate by a month and
 * paints again, while a click in the grid writes the day into iddate and raises DateMade. A change
 * of iddate from outside therefore needs a repaint before the next click is read.
 */
#include "ui/common/CalBlock.h"

#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/widgets/Window.h"

#include <QPainter>
#include <QPolygon>
#include <QWidget>

namespace ambrel::ui {

namespace {

// Weekday as the calendar counts it: 1 Sunday to 7 Saturday.
int weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

// Column index of a click: the two weekend bands are 36 pixels wide, the other columns 20.
int columnAt(int x) {
    if (x <= 35) return 0;
    if (x >= 136) return 6;
    // For example, x = 36 gives column 1 and x = 135 gives (99 / 20) + 1 = 5, so the result stays
    // within 0 to 6.
    return (x - 36) / 20 + 1;
}

QFont calendarFont(bool bold) {
    QFont font = platform::Window::systemFont();
    font.setPixelSize(10);
    font.setBold(bold);
    return font;
}

}  // namespace

CalBlock::CalBlock(QWidget* parent) : Canvas(parent) {
    for (int i = 0; i < 12; ++i) Monthnames.append(QString());
    // The class answers its own Open event, after the window has applied the layout's settings.
    bind({.event = platform::eventName(platform::Event::Open), .call = [this](platform::Window&, platform::EventArgs&) {
              open();
              return false;
          }});
}

void CalBlock::open() {
    // Replaces a date written before the Open event, so an owner sets its own date after it.
    iddate = platform::now();
    Monthnames = QStringLiteral("January,February,March,April,May,June,July,August,September,October,November,December")
                     .split(u',');
    // Colours given in the layout last only if UseCustomColors is set as well; otherwise the
    // defaults overwrite them here.
    if (!UseCustomColors) {
        titlecolor = QColor(0x00, 0x00, 0x00);
        topbar = QColor(0xFF, 0x99, 0x33);
        bottomback = QColor(0xEE, 0xEE, 0xCC);
        wendcolor = QColor(0xFF, 0xCC, 0x99);
        breaklines = QColor(0x99, 0x99, 0x99);
        borderlines = QColor(0x00, 0x00, 0x00);
        axarrows = QColor(0x00, 0x99, 0x00);
    }
}

QColor* CalBlock::colour(std::string_view key) {
    if (key == "titlecolor") return &titlecolor;
    if (key == "topbar") return &topbar;
    if (key == "bottomback") return &bottomback;
    if (key == "wendcolor") return &wendcolor;
    if (key == "breaklines") return &breaklines;
    if (key == "borderlines") return &borderlines;
    if (key == "axarrows") return &axarrows;
    return nullptr;
}

bool CalBlock::applySetting(std::string_view key, const platform::SettingValue& value) {
    if (const auto* rgb = std::get_if<platform::Rgb>(&value)) {
        QColor* target = colour(key);
        // A colour under a name that is not one of the seven is left to Canvas, as is a value of
        // another type below.
        if (target == nullptr) return Canvas::applySetting(key, value);
        *target = rgb->color();
        return true;
    }
    if (const auto* on = std::get_if<bool>(&value); on != nullptr && key == "UseCustomColors") {
        UseCustomColors = *on;
        return true;
    }
    return Canvas::applySetting(key, value);
}

int CalBlock::monthLength(int year, int month) { return QDate(year, month, 1).daysInMonth(); }

void CalBlock::paint(QPainter& g) {
    const QDate today = platform::now().date();
    // An invalid iddate shows the current month but is not changed by painting.
    const QDate shown = iddate.date().isValid() ? iddate.date() : today;
    monthnum = shown.month();
    yearnum = shown.year();

    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(0, 0, kWidth, kHeight, bottomback);
    g.fillRect(0, 0, 35, kHeight, wendcolor);
    g.fillRect(135, 0, 35, kHeight, wendcolor);
    g.setPen(breaklines);
    for (int y = 39; y <= 119; y += 20) g.drawLine(0, y, kWidth, y);
    // Painted after the weekend bands and row lines, since the bands run the full height and would
    // otherwise cover the title row.
    g.fillRect(0, 0, kWidth, kTitleHeight, topbar);
    g.setPen(borderlines);
    g.setBrush(Qt::NoBrush);
    // A framed rectangle covers its width and height exactly, so its last pixel is one less.
    g.drawRect(0, 0, kWidth - 1, kTitleHeight - 1);
    g.drawRect(0, 0, kWidth - 1, kHeight - 1);

    g.setPen(axarrows);
    g.setBrush(axarrows);
    g.drawPolygon(QPolygon({QPoint(5, 10), QPoint(12, 4), QPoint(12, 16)}));
    g.drawPolygon(QPolygon({QPoint(165, 10), QPoint(159, 4), QPoint(159, 16)}));
    g.setBrush(Qt::NoBrush);

    g.setPen(titlecolor);
    g.setFont(calendarFont(true));
    g.drawText(QPoint(20, 14), Monthnames.value(monthnum - 1));
    g.drawText(QPoint(125, 14), QString::number(yearnum));
    g.setFont(calendarFont(false));

    const int length = monthLength(yearnum, monthnum);
    // Column (1 to 7) of the month's first day, counted back from the shown day. Friday 15 March
    // 2024: 6 - (1 - 1) = 6, a Friday. Wednesday the 20th: 4 - (6 - 1) = -1, which the next line
    // lifts to 6. On a Saturday the 14th the result is 8, which becomes 1.
    int fd = weekday(shown) - ((shown.day() % 7) - 1);
    if (fd < 1) fd += 7;
    if (fd > 7) fd -= 7;

    for (int d = 1; d <= length; ++d) {
        // With fd = 6, day 2 gives 7 % 7 = 0, meaning column 7, in row 0; day 3 gives column 1 in
        // row 1. The 31st lands in row 5, the last that the grid has.
        int c = (fd + d - 1) % 7;
        if (c == 0) c = 7;
        const int r = (fd + d - 2) / 7;
        const int y = 20 * r + 32;
        // Today is marked by a short line under its number.
        if (today.year() == yearnum && today.month() == monthnum && today.day() == d) {
            g.drawLine(20 * c, y + 3, 20 * c + 10, y + 3);
        }
        const QString number = d < 10 ? QStringLiteral(" ") + QString::number(d) : QString::number(d);
        g.drawText(QPoint(20 * c - 1, y), number);
    }

    for (int r = 0; r < 6; ++r) {
        for (int k = 0; k < 7; ++k) {
            // The inverse of the placement above, with columns from 0: for fd = 6, column 5 of row
            // 0 holds 6 + 1 - 6 = day 1. The two formulas must change together, or clicks pick
            // other days than those drawn.
            const int v = 7 * r + k + 2 - fd;
            DatesMtx[k][r] = (v >= 1 && v <= length) ? v : 0;
        }
    }
}

bool CalBlock::mouseDown(QPoint position) {
    platform::runHandler([&] { pick(position); });
    // No release is wanted: the calendar acts on the press alone.
    return false;
}

void CalBlock::pick(QPoint position) {
    const int x = position.x();
    const int y = position.y();
    // The title row never raises DateMade; between the arrows a click does nothing.
    if (y >= 0 && y <= kTitleHeight) {
        if (x < 15) {
            stepMonth(-1);
        } else if (x > 155) {
            stepMonth(1);
        }
        return;
    }
    // Only the painted grid picks a day; a click beside or below it is no choice.
    if (x < 0 || x > kWidth || y < 0 || y >= kHeight) return;
    // Here y runs from 21 to 139, so the row is 0 to 5 and the index stays inside the grid.
    const int v = DatesMtx[columnAt(x)][(y - kTitleHeight) / 20];
    if (v != 0) {
        const QDate picked(iddate.date().year(), iddate.date().month(), v);
        // Only the date part is replaced; the time of day stays.
        if (picked.isValid()) iddate.setDate(picked);
    }
    // Raised after iddate is written, so that the handler reads the new day; after an empty cell
    // it finds the old one.
    platform::EventArgs args;
    raise(kDateMade, args);
}

void CalBlock::stepMonth(int months) {
    if (!iddate.isValid()) iddate = platform::now();
    // A day that the new month lacks becomes its last day (the 31st into a 30-day month).
    iddate = iddate.addMonths(months);
    // Drawn at once, not queued, because paint() also refills DatesMtx, which the next click needs
    // for the new month.
    widget()->repaint();
}

}  // namespace ambrel::ui

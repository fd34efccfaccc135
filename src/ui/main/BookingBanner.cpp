#include "core/Init.h"
#include "core/RecordWords.h"
#include "navigation/CommandCodes.h"
#include "navigation/PageCommands.h"
#include "platform/Text.h"
#include "platform/widgets/Control.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainWindow.h"

#include <QFontMetrics>
#include <QPainter>

namespace ambrel::ui::bookingpage {

namespace {

struct Step {
    int step;  // down from the line before, to the baseline
    QString text;
};

// The booking page's own lines: how to book, how to look up, and, with the due-back row, how to
// alter the date.
QList<Step> bookingSteps(const QString& first, bool dueRowShown) {
    const auto words = init::RecordWords::inForce();
    QList<Step> lines{{20, first},
                      {16, QStringLiteral("Type Or Scan The Numbers")},
                      {16, QStringLiteral("From The ") + words.I + QStringLiteral(" And ") + words.U},
                      {16, QStringLiteral("Into The Boxes To The Left")},
                      {32, QStringLiteral("To Look Up Details In Database")},
                      {16, QStringLiteral("Press = After The ID Number")}};
    if (dueRowShown) {
        lines.append({16, QStringLiteral("To Alter The Return Date")});
        lines.append({16, QStringLiteral("Tab To The Due Back Field")});
    }
    return lines;
}

QList<Step> steps(const QString& pageTitle, bool dueRowShown) {
    const auto words = init::RecordWords::inForce();
    const QString& item = words.I;
    if (dueRowShown) return bookingSteps(QStringLiteral("To Book ") + item + QStringLiteral("s In Or Out"), true);
    const BookingMode mode = currentBookingMode();
    // The Book In page hides its due-back row, but books all the same.
    if (platform::sameText(pageTitle, navigation::pageCommandTitle(commands::BookInPage, words, mode))) {
        return bookingSteps(QStringLiteral("To Book ") + item + QStringLiteral("s In"), false);
    }
    // Each special action's page tells its own use; the others tell the location move's.
    const std::optional<navigation::BookingAction> action = navigation::bookingActionTitled(pageTitle, words, mode);
    const QStringList hint = action ? action->hint : navigation::bookingAction(commands::SetItemLocation, words)->hint;
    QList<Step> lines;
    for (const QString& line : hint) lines.append({lines.isEmpty() ? 60 : 16, line});
    return lines;
}

}  // namespace

QList<BannerLine> instructionLines(const QString& pageTitle, bool dueRowShown) {
    QList<BannerLine> lines;
    int baseline = 0;
    for (const Step& line : steps(pageTitle, dueRowShown)) {
        baseline += line.step;
        lines.append({.baseline = baseline, .text = line.text});
    }
    return lines;
}

void Canvas10_Paint(MainWindow& w, int index, QPainter& g) {
    const QRect area = g.window();
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(12);
    g.setFont(font);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(200, 200, 200));
    // Corner arcs of 10 by 10 pixels: radii of 5.
    g.drawRoundedRect(QRectF(0, 0, area.width(), area.height()), 5, 5);
    if (index != 1) return;

    g.setPen(QColor(255, 255, 255));
    const QFontMetrics metrics(font);
    for (const BannerLine& line : instructionLines(w.Toplabel().text(), shown(w, u"due"))) {
        // Centred and never wrapped: a line wider than the panel is cut on both sides.
        g.drawText((area.width() - metrics.horizontalAdvance(line.text)) / 2, line.baseline, line.text);
    }
}

}  // namespace ambrel::ui::bookingpage

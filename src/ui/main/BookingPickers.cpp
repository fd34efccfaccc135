#include "platform/Dates.h"
#include "platform/widgets/EditField.h"
#include "ui/common/CalBlock.h"
#include "ui/common/ListWindow.h"
#include "ui/common/ProgramLogo.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowState.h"

#include <QPainter>

namespace ambrel::ui::bookingpage {

namespace {

// The list window on all users or all items; the row chosen goes into userid or itemid (imposcre
// 1), and is looked up only when the operator confirms the field.
void pick(MainWindow& w, const QString& kind, void (ListWindow::*fill)(const QString&, const QVariantList&)) {
    pickTarget(w).imposcre = 1;
    ListWindow& list = ListWindow::instance();
    list.datalist = kind;
    (list.*fill)(QString(), {});
    list.showModal();
    pickTarget(w).imposcre = 0;
}

}  // namespace

void pickerButton_Paint(QPainter& g, int width, int height) {
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(240, 240, 240));
    // Twice the button's width: only the left half, with its round corners, lies inside, so the
    // right edge meets the field beside it straight.
    g.drawRoundedRect(QRectF(0, 0, 2.0 * width, height), 7.5, 7.5);
    const QImage magnifier = magnifierPicture();
    if (!magnifier.isNull()) g.drawImage(QPoint(4, 5), magnifier);
}

void Canvas3_MouseUp(MainWindow& w) { pick(w, QStringLiteral("ambreluser"), &ListWindow::getcustomerlist); }

void Canvas14_MouseUp(MainWindow& w) { pick(w, QStringLiteral("ambrelitem"), &ListWindow::gettheitemlist); }

void Canvas15_MouseUp(MainWindow& w) {
    CalBlock* calendar = w.CalBlock1(0);
    if (calendar == nullptr) return;
    calendar->iddate = platform::now();
    calendar->setVisible(true);
    calendar->refresh();
}

void Canvas13_Paint(MainWindow& w, QPainter& g) {
    const QRect area = g.window();
    g.eraseRect(area);
    // Stretched to the whole canvas, whatever its proportions.
    if (!bookingPageState(w).userpic.isNull()) g.drawImage(area, bookingPageState(w).userpic);
}

void CalBlock1_DateMade(MainWindow& w, int index) {
    CalBlock* calendar = w.CalBlock1(index);
    if (calendar == nullptr) return;
    const QString date = platform::shortDate(calendar->iddate.date());
    // The date goes to the field of the calendar that raised it: the reports page's calendar fills
    // its filter field, the booking page's its due-back field, whatever pick is pending elsewhere.
    if (index == 1) {
        if (pickTarget(w).impofield != nullptr) pickTarget(w).impofield->setText(date);
    } else {
        setText(w, u"dueback", date);
    }
    pickTarget(w).imposcre = 0;
    calendar->setVisible(false);
}

PickTarget& pickTarget(const MainWindow& window) { return windowState<PickTarget>(window); }

BookingPageState& bookingPageState(const MainWindow& window) { return windowState<BookingPageState>(window); }

}  // namespace ambrel::ui::bookingpage

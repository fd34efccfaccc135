#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "platform/Dates.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/common/CalBlock.h"
#include "ui/common/ListWindow.h"
#include "ui/common/findbox.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportsPage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

// The reports page's fields around the canvas: the prompts' find buttons (a record picker or the
// calendar), the keys of the prompt, start and repeat fields, the margins and the scroll bar that
// redraw the preview, and the banner under the canvas.
namespace ambrel::ui::reports {

namespace {

using platform::EventArgs;

// The record pickers, by the kind a prompt names.
struct Picker {
    QStringView kind;
    void (ListWindow::*fill)(const QString&, const QVariantList&);
};
constexpr Picker kPickers[] = {
    {u"ambreluser", &ListWindow::getcustomerlist},
    {u"ambrelitem", &ListWindow::gettheitemlist},
    {u"ambrelloc", &ListWindow::getlocationlist},
    {u"ambrellog", &ListWindow::getloglist},
};

// Opens the look-up of the prompt beside find box `index`: a record picker, whose pick goes into
// the prompt's field, or the calendar, whose day does. The pick's target is set only for a look-up
// that really opens, and let go when the picker closes.
void reportfind_MouseUp(MainWindow& window, int index) {
    const auto* button = window.control<findbox>(u"reportfind", index);
    auto* field = window.control<platform::EditField>(u"labstart", index + 2);
    if (button == nullptr || field == nullptr) return;
    const QString kind = button->kind();
    for (const Picker& picker : kPickers) {
        if (!platform::sameText(kind, picker.kind)) continue;
        bookingpage::pickTarget(window).imposcre = 2;
        bookingpage::pickTarget(window).impofield = field;
        ListWindow& list = ListWindow::instance();
        list.datalist = button->dataset;
        (list.*picker.fill)(QString(), {});
        list.showModal();
        bookingpage::pickTarget(window).imposcre = 0;
        bookingpage::pickTarget(window).impofield = nullptr;
        return;
    }
    if (platform::sameText(kind, u"calender")) {
        CalBlock* calendar = window.CalBlock1(1);
        if (calendar == nullptr) return;
        bookingpage::pickTarget(window).imposcre = 2;
        bookingpage::pickTarget(window).impofield = field;
        calendar->iddate = platform::now();
        calendar->setVisible(true);
        calendar->refresh();
    }
}

// Return, Enter or Tab in a prompt, start or repeat field runs the layout again with the fields'
// values: the record list on the record list page, the preview elsewhere. The key goes on to the
// field (Tab still moves on).
bool labstart_KeyDown(MainWindow& window, const QString& key) {
    const int code = platform::keyCode(key);
    if (code != platform::key::Return && code != platform::key::Tab && code != platform::key::Enter) return false;
    if (parselabels::indraw) return false;
    if (window.TabPanel1().value() == MainWindow::RecordListPage) {
        window.ListBox1().deleteAllRows();
        QString query;
        platform::tell(parselabels::printlabel({}, query, parselabels::OutputMode::List));
    } else {
        repaintCanvas(window);
    }
    return false;
}

void Canvas5_Paint(QPainter& g, int width, int height) {
    const QString text =
        parselabels::editmode
            ? QStringLiteral(
                  "Currently Editing Layout - Click an item to select and Crtl Click to show the properties menus")
            : QStringLiteral("Choose a Layout Group and then Choose a Layout from the menus at the top of the window");
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(200, 200, 200));
    g.drawRoundedRect(QRectF(0, 0, width, height), 5, 5);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    g.setFont(font);
    g.setPen(Qt::white);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    g.drawText(QPoint((width - textWidth) / 2, height / 2 + 4), text);
}

}  // namespace

void registerFieldHandlers() {
    MainHandlers::set("reportfind_Paint", [](MainWindow& window, EventArgs& args) {
        if (const platform::Control* button = window.control(u"reportfind", args.index))
            bookingpage::pickerButton_Paint(*args.painter, button->width(), button->height());
        return false;
    });
    // Taken, so that the release comes to the button.
    MainHandlers::set("reportfind_MouseDown", [](MainWindow&, EventArgs&) { return true; });
    MainHandlers::set("reportfind_MouseUp", [](MainWindow& window, EventArgs& args) {
        reportfind_MouseUp(window, args.index);
        return false;
    });
    MainHandlers::set("labstart_KeyDown",
                      [](MainWindow& window, EventArgs& args) { return labstart_KeyDown(window, args.text); });
    // Every keystroke in a margin or the repeat count, and the scroll bar, redraw the preview.
    for (const std::string_view name : {"Margins_TextChange", "repeatlabel_TextChange", "ScrollBar2_ValueChanged"}) {
        MainHandlers::set(name, [](MainWindow& window, EventArgs&) {
            repaintCanvas(window);
            return false;
        });
    }
    MainHandlers::set("Canvas5_MouseDown", [](MainWindow&, EventArgs&) { return true; });
    MainHandlers::set("Canvas5_Paint", [](MainWindow& window, EventArgs& args) {
        if (const platform::Control* banner = window.control(u"Canvas5"))
            Canvas5_Paint(*args.painter, banner->width(), banner->height());
        return false;
    });
}

}  // namespace ambrel::ui::reports

#include "ui/main/PageChange.h"

#include "core/Init.h"
#include "labels/Parselabels.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/CalBlock.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/main.h"

namespace ambrel::ui::pagechange {

namespace {

const QSize kLayoutSize(950, 600);

void setText(platform::Control* control, const QString& text) {
    if (control != nullptr) control->setText(text);
}

void pageChangeSetShown(platform::Control* control, bool shown) {
    if (control != nullptr) control->setVisible(shown);
}

void setPanel(main& window, QStringView name, int page) {
    if (auto* panel = window.control<platform::PagePanel>(name)) panel->setValue(page);
}

// Step 2: the caption keeps the text it had; what was typed is dropped with the field.
void dropRenaming(main& window) {
    window.control(u"hoverfield")->setVisible(false);
    window.control(u"hover")->setVisible(false);
    if (window.editfiid != -1) {
        pageChangeSetShown(window.Fieldlabel(window.editfiid), true);
        window.editfiid = -1;
    }
}

}  // namespace

void enterBookingPage(main& window) {
    init::gprice.clear();
    init::gtax.clear();
    init::gdiscount.clear();
    pageChangeSetShown(window.control(u"bookquancan"), false);
    setText(window.control(u"StaticText18"), {});
    for (const int member : {0, 2, 3, 4}) setText(window.copycat(member), {});  // 1 keeps the booked-on line
    for (const QStringView name : {u"comment", u"comment1", u"itemid", u"dueback", u"userid", u"ItemStatus"}) {
        setText(window.control(name), {});
    }
    // The user's picture goes with the user's lines.
    window.userpic = QImage();
    if (platform::Control* picture = window.control(u"Canvas13")) picture->refresh();
    setText(window.control(u"transactionid"), QStringLiteral("Transaction ID: ") +
                                                  init::prefsdictionary.text(QStringLiteral("dispnumpre")) +
                                                  init::prefsdictionary.text(QStringLiteral("dispnumbody")));
    // As high as the booking frame; the width stays.
    const QRect frame = window.control(u"Canvas4")->bounds();
    window.setContentSize(QSize(window.contentSize().width(), frame.top() + frame.height()));
}

namespace {

void resetStartPosition(main& window) {
    setText(window.control(u"repeatlabel"), QStringLiteral("1"));
    setText(window.control(u"labstart", 0), QStringLiteral("1"));
    setText(window.control(u"labstart", 1), QStringLiteral("1"));
}

void enterReportsPage(main& window) {
    resetStartPosition(window);
    if (auto* scroll = window.control<platform::ScrollBar>(u"ScrollBar2")) scroll->setValue(0);
    for (const int member : {2, 3, 4}) {
        pageChangeSetShown(window.control(u"startlabel", member), false);
        pageChangeSetShown(window.control(u"labstart", member), false);
    }
    for (const int member : {0, 1, 2}) pageChangeSetShown(window.control(u"reportfind", member), false);
    setPanel(window, u"marginc", 1);
}

void enterRecordListPage(main& window) {
    resetStartPosition(window);
    for (const int member : {10, 11, 12}) pageChangeSetShown(window.control(u"startlabel", member), false);
    for (const int member : {5, 6, 7}) pageChangeSetShown(window.control(u"labstart", member), false);
    // The list keeps its height.
    window.ListBox1().setTop(135);
}

// The page's own steps; false when the page was sized by them.
bool enterPage(main& window, int page) {
    switch (page) {
        case main::HomePage:
        case main::MoneyBoxPage:
            window.Toplabel().setText(QStringLiteral("Main Menu"));
            window.previouslabel = QStringLiteral("Main Menu");
            window.setContentSize(kLayoutSize);
            return false;
        case main::BookingPage:
            enterBookingPage(window);
            return false;
        case main::ReportsPage:
            enterReportsPage(window);
            break;
        case main::RecordListPage:
            enterRecordListPage(window);
            break;
        case main::ItemPage:
            window.enableparts();
            window.enablefields();
            pageChangeSetShown(window.control(u"Box2", 12), true);
            break;
        case main::UserPage:
            window.enablefields();
            pageChangeSetShown(window.control(u"Box2", 9), true);
            break;
        case main::ImportPage:
            setPanel(window, u"PagePanel2", 0);
            break;
        case main::LocationPage:
            window.enablefields();
            pageChangeSetShown(window.control(u"Box2", 15), true);
            break;
        case main::ReportWizardPage:
            setPanel(window, u"PagePanel1", 0);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

void TabPanel1_Change(main& window) {
    dropRenaming(window);
    // Asks whether to save the layout; the page changes whatever the answer.
    if (parselabels::editmode) window.doeditlayouts(30, QStringLiteral("Save Layout"));
    // A prompt's calendar left open without a pick: its field is no longer the target.
    if (window.imposcre == 2) {
        window.imposcre = 0;
        window.impofield = nullptr;
        pageChangeSetShown(window.CalBlock1(1), false);
    }

    window.previouslayer = window.thislayer;
    window.thislayer = window.TabPanel1().value();
    window.previouslabel = window.thislabel;
    window.thislabel = window.Toplabel().text();

    if (enterPage(window, window.thislayer)) window.setContentSize(kLayoutSize);
    window.repaint();
}

void registerHandlers() {
    MainHandlers::set("TabPanel1_Change", [](main& window, platform::EventArgs&) {
        TabPanel1_Change(window);
        return false;
    });
}

}  // namespace ambrel::ui::pagechange

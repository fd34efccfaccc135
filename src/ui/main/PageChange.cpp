/*
 * Carries out what has to happen whenever the main window shows another page. TabPanel1_Change
 * first ends a rename or calendar prompt left open, then moves the page and title history on, and
 * only then lets enterPage prepare the new page. The result of enterPage decides whether the
 * standard size is applied or the page's own size stands. Layout choice passes through the global
 * state of parselabels, from which keepReportsLayout takes a copy that entering the reports page
 * puts back.
 */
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
#include "ui/main/BookingPage.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowState.h"

namespace ambrel::ui::pagechange {

namespace {

// The size of every page except the booking page, which works out its own height.
const QSize kLayoutSize(950, 600);

// A control that the window does not have is passed over, so callers can hand on the result of a
// lookup unchecked.
void setText(platform::Control* control, const QString& text) {
    if (control != nullptr) control->setText(text);
}

void pageChangeSetShown(platform::Control* control, bool shown) {
    if (control != nullptr) control->setVisible(shown);
}

void setPanel(MainWindow& window, QStringView name, int page) {
    if (auto* panel = window.control<platform::PagePanel>(name)) panel->setValue(page);
}

// Step 2: the caption keeps the text it had; what was typed is dropped with the field.
void dropRenaming(MainWindow& window) {
    window.control(u"hoverfield")->setVisible(false);
    window.control(u"hover")->setVisible(false);
    // Only a rename in progress has a caption to bring back; -1 afterwards keeps the next page
    // change from showing it again.
    if (pageState(window).editfiid != -1) {
        pageChangeSetShown(window.Fieldlabel(pageState(window).editfiid), true);
        pageState(window).editfiid = -1;
    }
}

}  // namespace

void enterBookingPage(MainWindow& window) {
    // These three are globals, so values from an earlier booking would otherwise still be there
    // when the page is opened again.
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
    bookingpage::bookingPageState(window).userpic = QImage();
    // Clearing userpic changes only the stored image; the canvas has to be redrawn for the old
    // picture to leave the screen.
    if (platform::Control* picture = window.control(u"Canvas13")) picture->refresh();
    // The number is joined from two settings without a separator: "A-" and "0042" show as
    // "Transaction ID: A-0042".
    setText(window.control(u"transactionid"), QStringLiteral("Transaction ID: ") +
                                                  init::prefsdictionary.text(QStringLiteral("dispnumpre")) +
                                                  init::prefsdictionary.text(QStringLiteral("dispnumbody")));
    // As high as the booking frame; the width stays.
    const QRect frame = window.control(u"Canvas4")->bounds();
    // A frame that starts at 40 and is 500 high gives a content height of 540.
    window.setContentSize(QSize(window.contentSize().width(), frame.top() + frame.height()));
}

namespace {

// The reports page and the record list page share these three controls, so a position set on one
// does not carry over to the other.
void resetStartPosition(MainWindow& window) {
    setText(window.control(u"repeatlabel"), QStringLiteral("1"));
    setText(window.control(u"labstart", 0), QStringLiteral("1"));
    setText(window.control(u"labstart", 1), QStringLiteral("1"));
}

void enterReportsPage(MainWindow& window) {
    // The layout chosen here is the one in force again, whatever another page ran meanwhile.
    if (const auto& kept = pageState(window).reportsLayout) {
        // Until keepReportsLayout has run there is nothing to put back, and the layout in force
        // stays as it is.
        parselabels::labellayoutname = kept->first;
        parselabels::labelfolder = kept->second;
    }
    resetStartPosition(window);
    if (auto* scroll = window.control<platform::ScrollBar>(u"ScrollBar2")) scroll->setValue(0);
    for (const int member : {2, 3, 4}) {
        pageChangeSetShown(window.control(u"startlabel", member), false);
        pageChangeSetShown(window.control(u"labstart", member), false);
    }
    for (const int member : {0, 1, 2}) pageChangeSetShown(window.control(u"reportfind", member), false);
    setPanel(window, u"marginc", 1);
}

void enterRecordListPage(MainWindow& window) {
    resetStartPosition(window);
    // The numbers of labels and fields differ here: startlabel 10 to 12, but labstart 5 to 7. On
    // the reports page both run from 2 to 4.
    for (const int member : {10, 11, 12}) pageChangeSetShown(window.control(u"startlabel", member), false);
    for (const int member : {5, 6, 7}) pageChangeSetShown(window.control(u"labstart", member), false);
    // The list keeps its height.
    window.ListBox1().setTop(135);
}

// The page's own steps; false when the page was sized by them.
bool enterPage(MainWindow& window, int page) {
    switch (page) {
        case MainWindow::HomePage:
        case MainWindow::MoneyBoxPage:
            // The money-box page starts with the home menu's title and size too; a caller that
            // wants another title has to set it after the page change.
            enterHomePage(window);
            return false;
        case MainWindow::BookingPage:
            enterBookingPage(window);
            // False keeps the standard size from overwriting the height just taken from the
            // booking frame.
            return false;
        case MainWindow::ReportsPage:
            enterReportsPage(window);
            break;
        case MainWindow::RecordListPage:
            enterRecordListPage(window);
            break;
        case MainWindow::ItemPage:
            window.enableparts();
            window.enablefields();
            pageChangeSetShown(window.control(u"Box2", 12), true);
            break;
        case MainWindow::UserPage:
            window.enablefields();
            pageChangeSetShown(window.control(u"Box2", 9), true);
            break;
        case MainWindow::ImportPage:
            setPanel(window, u"PagePanel2", 0);
            break;
        case MainWindow::LocationPage:
            window.enablefields();
            pageChangeSetShown(window.control(u"Box2", 15), true);
            break;
        case MainWindow::ReportWizardPage:
            setPanel(window, u"PagePanel1", 0);
            break;
        // Any other page needs no preparation and just gets the standard size.
        default:
            break;
    }
    return true;
}

}  // namespace

void enterHomePage(MainWindow& window) {
    window.Toplabel().setText(QStringLiteral("Main Menu"));
    // Runs after the history has moved on in TabPanel1_Change, so it replaces the title that was
    // just stored there.
    pageState(window).previouslabel = QStringLiteral("Main Menu");
    window.setContentSize(kLayoutSize);
}

void keepReportsLayout(MainWindow& window) {
    // Both strings are copied, so layouts run later by other pages do not alter the kept pair
    // until this is called again.
    pageState(window).reportsLayout = std::pair(parselabels::labellayoutname, parselabels::labelfolder);
}

void TabPanel1_Change(MainWindow& window) {
    dropRenaming(window);
    // The designer's edit mode ended before the switch (the panel's guard, MainWindow).
    // A prompt's calendar left open without a pick: its field is no longer the target.
    if (bookingpage::pickTarget(window).imposcre == 2) {
        bookingpage::pickTarget(window).imposcre = 0;
        // Cleared together with imposcre, so that no later pick is aimed at the field of the
        // abandoned prompt.
        bookingpage::pickTarget(window).impofield = nullptr;
        pageChangeSetShown(window.CalBlock1(1), false);
    }

    PageState& pages = pageState(window);
    // The old value must be copied before it is overwritten: going from page 5 to page 3 leaves
    // previouslayer 5 and thislayer 3.
    pages.previouslayer = pages.thislayer;
    pages.thislayer = window.TabPanel1().value();
    pages.previouslabel = pages.thislabel;
    // The title is read as it stands during the change. openRecordPage sets its new title only
    // after switching the page, so in that case the title of the page being left is stored here.
    pages.thislabel = window.Toplabel().text();

    // enterPage must come after the history, since the home page's steps overwrite previouslabel.
    if (enterPage(window, pages.thislayer)) window.setContentSize(kLayoutSize);
    window.repaint();
}

void registerHandlers() {
    MainHandlers::set("TabPanel1_Change", [](MainWindow& window, platform::EventArgs&) {
        TabPanel1_Change(window);
        return false;
    });
}

PageState& pageState(const MainWindow& window) { return windowState<PageState>(window); }

}  // namespace ambrel::ui::pagechange

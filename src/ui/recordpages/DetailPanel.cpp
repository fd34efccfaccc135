/*
 * Switches the item page's detail panel between its views and refills the one shown. A view code
 * reaches doitemslayer(), which turns the panel's page and runs the query behind it. The four
 * lists share one page, and the caption in historytag is the only record here of which one is
 * showing: doitemslayer() writes it, and runNamedList() reads it back for heading clicks and date
 * searches. The handlers are plain functions registered by control and event name.
 */
#include "ui/recordpages/DetailPanel.h"

#include "navigation/NavigationMenus.h"
#include "platform/Text.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/common/RowPainter.h"
#include "ui/main/ItemDetailLists.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavMenuAction.h"
#include "ui/main/RecordOpening.h"
#include "ui/recordpages/RecordPageSupport.h"
#include "ui/recordpages/SaveOnLeave.h"

namespace ambrel::ui::recordpages {

namespace {

// Positions of the pages inside DetailPanel; the four lists share kStatusPage.
constexpr int kStatusPage = 0, kStockPage = 1, kDepreciationPage = 2;

// Can be null, so callers test it before use.
platform::PagePanel* panel(MainWindow& window) { return window.control<platform::PagePanel>(u"DetailPanel"); }

void setPanelPage(MainWindow& window, int page) {
    if (platform::PagePanel* details = panel(window)) details->setValue(page);
}

// The title part is not fixed text, so the caption is built here for both the writer and the
// reader of historytag. If each built its own, the location list could stop being recognised.
QString locationHistoryCaption() { return titleOf(RecordKind::Location) + QStringLiteral(" History"); }

// repaint() draws at once, where update() would wait for the event loop.
void redrawPicture(MainWindow& window) {
    if (platform::Control* canvas = window.control(u"Canvas8")) canvas->widget()->repaint();
}

// The list that the caption of historytag names, run again; nothing for any other caption.
void runNamedList(MainWindow& window) {
    // The caption doubles as state: changing its wording in doitemslayer() without changing it
    // here would stop the list from running.
    const QString caption = controlText(window, u"historytag");
    if (caption == u"Booking History") {
        getitemhistory(window);
    } else if (platform::sameText(caption, locationHistoryCaption())) {
        getlocationhistory(window);
    } else if (caption == u"Component List") {
        getcomponentlist(window);
    } else if (caption == u"Reservation List") {
        getreservationlist(window);
    }
}

// Only the first heading runs the view again; other columns return false.
bool headerPressed(MainWindow& window, int column) {
    if (column != 0) return false;
    const platform::PagePanel* details = panel(window);
    // Without a panel the press is treated as one on the lists' page.
    const int page = details != nullptr ? details->value() : kStatusPage;
    if (page == kStockPage) {
        getitemusers(window);
        redrawPicture(window);
    } else if (page == kDepreciationPage) {
        calcdepreciation(window);
    } else {
        runNamedList(window);
    }
    // The views come back in their own order; the date texts are not sorted as words.
    return true;
}

// Member 1 opens the menu on the press. The others return true here and do their work in
// tabPressed() on the release.
bool historyMenu(MainWindow& window, int member) {
    if (member != 1) return true;
    // Set before the menu opens, because the menu object is shared and this value says which list
    // of choices it is showing.
    navmenuaction::navMenuState(window).navlistchoice = navigation::ItemHistoryList;
    platform::ContextualMenu& menu = window.NavMenu();
    menu.deleteAllRows();
    // Each entry starts with a space since the item title goes in front: a title of "Asset" gives
    // "Asset Location History". These are menu texts, not the captions runNamedList() compares.
    for (const QStringView entry :
         {u" Booking History", u" Location History", u" Component List", u" Reservation List"}) {
        menu.addRow(titleOf(RecordKind::Item) + entry.toString());
    }
    // The result is dropped on purpose; no choice is acted on in this function.
    std::ignore = menu.popup();
    return false;
}

// Member 4 shows stock, 3 the booking history and 2 depreciation. Nothing happens while the item
// labels are being edited.
void tabPressed(MainWindow& window, int member) {
    if (labelEditing(window, RecordKind::Item)) return;
    if (member == 4) window.doitemslayer(0);
    if (member == 3) window.doitemslayer(11);
    if (member == 2) window.doitemslayer(2);
}

// Tab in the start date moves on to the end date. Return runs the list, but from the start field
// only once the end date holds more than spaces.
bool dateKey(MainWindow& window, bool start, const QString& key) {
    const int code = platform::keyCode(key);
    if (start && code == platform::key::Tab) {
        if (platform::Control* end = window.control(u"datesearchend")) end->setFocus();
        return false;
    }
    if (code != platform::key::Return) return false;
    if (start && controlText(window, u"datesearchend").trimmed().isEmpty()) return false;
    runNamedList(window);
    return true;
}

// The record a row names, by the kind of record the list holds, at its place in its table.
void openRow(MainWindow& window) {
    platform::ListBox& list = window.ListBox2();
    const std::optional<DetailRowRecord> record = detailRowRecord(list, list.listIndex());
    // The row is checked first, so a double-click on a row without a record never asks to leave
    // the page. If leaving is refused, the current ids below stay untouched.
    if (!record || !window.leaveRecord()) return;
    recordPageState(window).currentitem = 0;
    recordPageState(window).currentperson = 0;
    recordPageState(window).currentlocation = 0;
    switch (record->kind) {
        case databaseentry::RowRecord::User:
            openRecordPage(window, ListedRecord::User, record->id);
            break;
        case databaseentry::RowRecord::Location:
            openRecordPage(window, ListedRecord::Location, record->id);
            break;
        case databaseentry::RowRecord::Item:
            openRecordPage(window, ListedRecord::Item, record->id);
            break;
    }
}

}  // namespace

void doitemslayer(MainWindow& window, int view) {
    switch (view) {
        case 0:
            setPanelPage(window, kStockPage);
            getitemusers(window);
            redrawPicture(window);
            return;
        case 2:
            setPanelPage(window, kDepreciationPage);
            calcdepreciation(window);
            return;
        case 11:
        case 12:
        case 13:
        case 14: {
            // Indexed by view - 11, so view 13 picks entry 2, "Component List". The order must
            // follow the case labels.
            const QString captions[] = {QStringLiteral("Booking History"), locationHistoryCaption(),
                                        QStringLiteral("Component List"), QStringLiteral("Reservation List")};
            // Must come before runNamedList(), which chooses the query from this text.
            setControlText(window, u"historytag", platform::kNoIndex, captions[view - 11]);
            setPanelPage(window, kStatusPage);
            runNamedList(window);
            return;
        }
        default:
            return;
    }
}

void registerDetailPanelHandlers() {
    MainHandlers::set("Box5_MouseDown",
                      [](MainWindow& window, platform::EventArgs& args) { return historyMenu(window, args.index); });
    MainHandlers::set("Box5_MouseUp", [](MainWindow& window, platform::EventArgs& args) {
        tabPressed(window, args.index);
        return false;
    });
    MainHandlers::set("ListBox2_HeaderPressed",
                      [](MainWindow& window, platform::EventArgs& args) { return headerPressed(window, args.column); });
    MainHandlers::set("ListBox2_CellBackgroundPaint", [](MainWindow& window, platform::EventArgs& args) {
        const platform::ListBox& list = window.ListBox2();
        // Nothing is drawn for an empty list or when the event carries no painter.
        if (list.rowCount() > 0 && args.painter != nullptr) {
            init::drawcellline(*args.painter, args.row, list.selected(args.row));
        }
        return false;
    });
    MainHandlers::set("ListBox2_DoubleClick", [](MainWindow& window, platform::EventArgs&) {
        openRow(window);
        return false;
    });
    MainHandlers::set("datesearchstart_KeyDown",
                      [](MainWindow& window, platform::EventArgs& args) { return dateKey(window, true, args.text); });
    MainHandlers::set("datesearchend_KeyDown",
                      [](MainWindow& window, platform::EventArgs& args) { return dateKey(window, false, args.text); });
}

}  // namespace ambrel::ui::recordpages

#include "ui/main/MainPageCommands.h"

#include "core/Init.h"
#include "desk/RecordDesk.h"
#include "import/Importstuff.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "navigation/CommandCodes.h"
#include "navigation/PageCommands.h"
#include "platform/Responder.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "prefs/PrefsFolder.h"
#include "ui/main/EditModes.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavigationLinks.h"
#include "ui/main/PageChange.h"

#include <QWidget>

#include <QFileInfo>

namespace ambrel::ui::pagecommands {

namespace {

using init::RecordWords;
using navigation::RecordKind;

// What a command needs to know of each kind of record.
struct PageCommandKind {
    RecordKind kind;
    QString table;
    int page;
    int clearscreen;  // the record store's code of the page
};

PageCommandKind kindOf(RecordKind kind) {
    switch (kind) {
        case RecordKind::Users:
            return {kind, QStringLiteral("users"), MainWindow::UserPage, 6};
        case RecordKind::Locations:
            return {kind, QStringLiteral("locations"), MainWindow::LocationPage, 5};
        default:
            return {RecordKind::Items, QStringLiteral("items"), MainWindow::ItemPage, 4};
    }
}

QString pageCommandTitleOf(int command) {
    return navigation::pageCommandTitle(command, init::RecordWords::inForce(), currentBookingMode());
}

void setTitle(MainWindow& window, const QString& title) { window.Toplabel().setText(title); }

void resetPositions(MainWindow& window) {
    recordPageState(window).currentitem = 0;
    recordPageState(window).currentperson = 0;
    recordPageState(window).currentlocation = 0;
}

void clearscreen(int code) {
    if (const auto& clear = navigationLinks().clearscreen) clear(code);
}

void addnewrecord() {
    if (const auto& add = navigationLinks().addnewrecord) add();
}

void pageCommandSetShown(platform::Control* control, bool shown) {
    if (control != nullptr) control->setVisible(shown);
}

// A command that needs records of a kind and finds none creates the first one instead. Whether
// there are none is asked of the database at that moment: another desk on a shared server may have
// added records since this desk counted them.
void firstRecord(MainWindow& window, const PageCommandKind& kind) {
    platform::responder().message(navigation::firstRecordMessage(kind.kind, init::RecordWords::inForce()));
    clearscreen(kind.clearscreen);
    // New once its page shows: the page left is saved as it stands, not taken for the new record.
    window.TabPanel1().setValue(kind.page);
    recordPageState(window).newrec = 1;
    addnewrecord();
}

// The grey hint beside the booking fields reads the due-back row when it is drawn: drawn again
// whenever a command has shown or hidden that row.
void redrawHint(MainWindow& window) {
    if (platform::Control* hint = window.control(u"Canvas10", 1)) hint->widget()->update();
}

void bookingPage(MainWindow& window, int command) {
    // Opened again while it shows, the page starts afresh as when turned to: the set-up keeps what
    // was typed, as it must when the settings change under it.
    if (window.TabPanel1().value() == MainWindow::BookingPage) pagechange::enterBookingPage(window);
    setTitle(window, pageCommandTitleOf(command));
    window.bookingsetup();
    if (command == commands::BookInPage) pageCommandSetShown(window.control(u"due"), false);
    redrawHint(window);
}

void registerList(MainWindow& window, int command) {
    const PageCommandKind kind = kindOf(command == commands::ItemRegister   ? RecordKind::Items
                                        : command == commands::UserRegister ? RecordKind::Users
                                                                            : RecordKind::Locations);
    resetPositions(window);
    platform::Control* first = kind.kind == RecordKind::Items   ? window.Itemfield(1)
                               : kind.kind == RecordKind::Users ? window.Userfield(1)
                                                                : window.Userfield(75);
    // The item register writes its title after the focus moves, the others before: the page
    // history records whichever title shows when the page changes.
    if (kind.kind != RecordKind::Items) setTitle(window, pageCommandTitleOf(command));
    if (first != nullptr) first->setFocus();
    if (kind.kind == RecordKind::Items) setTitle(window, pageCommandTitleOf(command));
    if (desk::holdsNoRecords(kind.table)) return firstRecord(window, kind);

    window.control(u"layoutname")->setText({});
    window.TabPanel1().setValue(MainWindow::RecordListPage);
    clearscreen(kind.clearscreen);
    importstuff::currentstartrecord = 0;
    switch (kind.kind) {
        case RecordKind::Items:
            window.getitemlist({});
            break;
        case RecordKind::Users:
            MainServices::current().booking->getuserlist(window, {});
            break;
        default:
            window.getlocationlist({});
            break;
    }
    window.ListBox1().setFocus();
}

void newRecord(MainWindow& window, int command) {
    const PageCommandKind kind = kindOf(command == commands::NewUser       ? RecordKind::Users
                                        : command == commands::NewLocation ? RecordKind::Locations
                                                                           : RecordKind::Items);
    resetPositions(window);
    window.TabPanel1().setValue(kind.page);
    setTitle(window, pageCommandTitleOf(command));
    if (!desk::holdsNoRecords(kind.table)) {
        if (const auto& dbgoto = navigationLinks().dbgoto) dbgoto(0, kind.table, 0);
    }
    recordPageState(window).newrec = 1;
    // Several new items at one location: the location is picked once the first item exists.
    if (command == commands::NewItemsAtLocation) recordPageState(window).gloc = QStringLiteral("mode");
    addnewrecord();
    if (command == commands::NewItemsAtLocation) {
        if (const auto& pick = navigationLinks().picklocation) pick();
    }
    window.Search().setText({});
}

void reportsPage(MainWindow& window) {
    window.TabPanel1().setValue(MainWindow::ReportsPage);
    setTitle(window, pageCommandTitleOf(commands::ReportsPage));
    // The layout chosen stays chosen when the operator comes back, and the page says which it is.
    window.control(u"StaticText22")->setText(parselabels::chosenLayoutCaption());
    window.Canvas6().refresh();
}

void importPage(MainWindow& window) {
    if (init::prefsdictionary.boolean(QStringLiteral("readonly"))) {
        platform::responder().message(QStringLiteral("This database is read only"));
        return;
    }
    window.TabPanel1().setValue(MainWindow::ImportPage);
    setTitle(window, pageCommandTitleOf(commands::ImportPage));
}

void bookingAction(MainWindow& window, int command) {
    const init::RecordWords words = init::RecordWords::inForce();
    const std::optional<navigation::BookingAction> action = navigation::bookingAction(command, words);
    setTitle(window, pageCommandTitleOf(command));
    for (const RecordKind needed : action->needs) {
        const PageCommandKind kind = kindOf(needed);
        if (!desk::holdsNoRecords(kind.table)) continue;
        firstRecord(window, kind);
        setTitle(window, navigation::detailsTitle(needed, words));
        return;
    }
    window.TabPanel1().setValue(MainWindow::BookingPage);
    window.ScreenText(0)->setText(action->first);
    window.ScreenText(1)->setText(action->second);
    if (action->due) window.ScreenText(3)->setText(*action->due);
    pageCommandSetShown(window.control(u"transactionid"), false);
    pageCommandSetShown(window.control(u"due"), false);
    redrawHint(window);
    window.userid().setFocus();
}

}  // namespace

void dobuttons(MainWindow& window, int command) {
    // Before the first set-up has made the databases every page command would meet missing files:
    // it waits, and says so.
    if (init::firsttime && !QFileInfo::exists(init::preffile(QStringLiteral("AMdbase.prf")))) {
        platform::responder().message(kNotSetUpYet.toString());
        return;
    }
    // The layout being edited is settled before anything changes; Cancel keeps the page as it is.
    if (!window.leaveLayoutEditing()) return;
    // A record page in a caption mode is left unsaved: the mode is still on when it is offered.
    if (!window.leaveRecord()) return;
    editmodes::leaveEditModes(window);
    switch (command) {
        case commands::BookingPage:
        case commands::BookInPage:
        case commands::BookOutPage:
            return bookingPage(window, command);
        case commands::OverdueList:
            importstuff::currentstartrecord = 0;
            return MainServices::current().booking->getoverduenew(window);
        case commands::ItemRegister:
        case commands::UserRegister:
        case commands::LocationRegister:
            return registerList(window, command);
        case commands::NewItem:
        case commands::NewUser:
        case commands::NewLocation:
        case commands::NewItemsAtLocation:
            return newRecord(window, command);
        case commands::ReportsPage:
            return reportsPage(window);
        case commands::ImportPage:
            return importPage(window);
        case commands::SetItemLocation:
        case commands::AddComponent:
        case commands::RemoveComponent:
        case commands::ReserveItem:
        case commands::CancelReservation:
        case commands::WithdrawDeposit:
        case commands::AddDeposit:
            return bookingAction(window, command);
        default:
            return;
    }
}

void goback(MainWindow& window) {
    if (!window.leaveLayoutEditing()) return;
    const int page = pagechange::pageState(window).previouslayer;
    if (page != MainWindow::ItemPage && page != MainWindow::UserPage && page != MainWindow::LocationPage) {
        window.TabPanel1().setValue(page);
        // Read after the switch, which has moved the history on: the title shown when the page
        // now entered was left.
        setTitle(window, pagechange::pageState(window).previouslabel);
        return;
    }
    const PageCommandKind kind = kindOf(page == MainWindow::ItemPage   ? RecordKind::Items
                                        : page == MainWindow::UserPage ? RecordKind::Users
                                                                       : RecordKind::Locations);
    const auto& current = navigationLinks().currentdbindex;
    const QString id = current ? current(kind.table) : QString();
    if (id.isEmpty() || !window.leaveRecord()) return;
    resetPositions(window);
    if (const auto& open = navigationLinks().dbitemgoto) open(id, kind.table, 0);
    if (kind.kind == RecordKind::Locations) MainServices::current().booking->getlocitems(window, id);
    window.TabPanel1().setValue(kind.page);
    setTitle(window, navigation::detailsTitle(kind.kind, init::RecordWords::inForce()));
}

}  // namespace ambrel::ui::pagecommands

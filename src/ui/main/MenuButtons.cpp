/*
 * Turns presses and releases of the Box3 and Box2 button arrays, and the Menu button's action,
 * into menus, page changes and commands. registerHandlers ties the handlers to their names; the
 * array handlers get their button's number from args.index. A press that opens a menu returns
 * false; other presses return true and leave the work to the release handler. The menus share
 * NavMenu and the state behind it, so both are emptied before new rows go in. Several paths first
 * call leaveLayoutEditing or leaveRecord and stop when the answer is false.
 */
#include "ui/main/MenuButtons.h"

#include "core/Init.h"
#include "data/schema/ItemColumns.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "navigation/CommandCodes.h"
#include "navigation/NavigationMenus.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/BookingPage.h"
#include "ui/main/Box4Bar.h"
#include "ui/main/EditModes.h"
#include "ui/main/ImportCommands.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavMenuAction.h"
#include "ui/main/NavigationLinks.h"
#include "ui/main/PageChange.h"
#include "ui/main/WindowState.h"

#include <QDir>

namespace ambrel::ui::menubuttons {

namespace {

using navigation::NavList;
using navigation::Opener;
using platform::EventArgs;

// The layouts of a category as the rows of NavMenu, by their titles.
void listLayouts(MainWindow& window, const QString& category) {
    // The rows and navlayouts are emptied together, so that nothing from an earlier menu stays
    // beside the new rows.
    window.NavMenu().deleteAllRows();
    navmenuaction::navMenuState(window).navlayouts.clear();
    addLayoutRows(window, parselabels::groupFolder(category));
}

// Sets navlistchoice before the rows, then pops the menu up; the chosen row reaches NavMenu_Action.
void openMenu(MainWindow& window, int list, Opener opener) {
    navmenuaction::navMenuState(window).navlistchoice = list;
    platform::ContextualMenu& menu = window.NavMenu();
    menu.deleteAllRows();
    navmenuaction::navMenuState(window).navlayouts.clear();
    // Taken afresh at each opening; addingMultiple holds while gloc is non-empty, and
    // MenuButton_Action clears gloc after saving a record.
    const navigation::MenuState state{.bookingmode = currentBookingMode(),
                                      .addingMultiple = !recordPageState(window).gloc.isEmpty()};
    for (const QString& row : navigation::menuRows(list, opener, state, init::RecordWords::inForce())) {
        menu.addRow(row);
    }
    menu.popup();
}

// Home menu and money-box menu: the menu each button opens; -1 for the buttons that act on release.
int homeMenuOf(int member) {
    switch (member) {
        case 0:
            return NavList::BookingList;
        case 1:
        case 7:
            return NavList::UsersList;
        case 2:
            return NavList::ItemsList;
        case 5:
            return NavList::PreferencesList;
        case 6:
            return NavList::ImportList;
        case 10:
            return NavList::LocationsList;
        case 22:
            return NavList::PopularList;
        default:
            return -1;
    }
}

// Button 3, for example, has no menu: homeMenuOf gives -1, the press returns true, and
// Box3_MouseUp asks for the reports page on release. Button 0 opens the booking menu at once and
// returns false.
bool Box3_MouseDown(MainWindow& window, int member) {
    const int list = homeMenuOf(member);
    if (list < 0) return true;
    if (list != NavList::PopularList) {
        openMenu(window, list, Opener::HomeMenu);
        return false;
    }
    // This menu's rows are layouts from a folder, not menuRows, so openMenu is bypassed;
    // navlistchoice still has to be set before the popup.
    navmenuaction::navMenuState(window).navlistchoice = list;
    // The category stays chosen whether a row is chosen or not.
    parselabels::labelfolder = parselabels::layouts::kPopularReportsFolder.toString();
    listLayouts(window, parselabels::labelfolder);
    window.NavMenu().popup();
    return false;
}

// The money-box menu's report buttons: the reports page on a category, with no layout chosen.
void reportsOf(MainWindow& window, const QString& category) {
    // Asked before anything is touched: if the operator stays, the page, title and chosen category
    // remain as they were.
    if (!window.leaveLayoutEditing()) return;
    window.TabPanel1().setValue(MainWindow::ReportsPage);
    window.Toplabel().setText(QStringLiteral("Reports"));
    window.control(u"StaticText22")->setText({});
    // Both globals are set before keepReportsLayout, which is given only the window and not the
    // category.
    parselabels::labellayoutname.clear();
    parselabels::labelfolder = category;
    pagechange::keepReportsLayout(window);
    listLayouts(window, category);
    window.Canvas6().refresh();
}

void quitProgram(MainWindow& window) {
    if (!window.leaveLayoutEditing()) return;
    // The quit saves the record on screen and the settings, and ends the program.
    platform::quit(0);
}

void Box3_MouseUp(MainWindow& window, int member) {
    switch (member) {
        case 3:
            return window.dobuttons(commands::ReportsPage);
        case 37:
            return window.dobuttons(commands::NewItem);
        case 13:
        case 38:
            return window.dobuttons(commands::NewUser);
        case 39:
            return window.dobuttons(commands::NewLocation);
        case 8:
            // Set before dopreferences is called, so that the setup state is already in force when
            // the preferences open.
            init::initialsetup = init::SetupState::CreateDatabases;
            return window.dopreferences(QStringLiteral("General Preferences"));
        case 9:
            return reportsOf(window, QStringLiteral("Student"));
        case 15:
            return reportsOf(window, QStringLiteral("Admin"));
        case 14:
            return importWizard(window, QStringLiteral("users"), NameOrder::Hide);
        case 11:
        case 21:
            return quitProgram(window);
        default:
            return;
    }
}

bool Box2_MouseDown(MainWindow& window, int member) {
    switch (member) {
        // The member number is passed on as the list itself, without a mapping like homeMenuOf, so
        // renumbering a NavList constant also changes which bar button opens that menu.
        case NavList::BookingList:
        case NavList::UsersList:
        case NavList::ItemsList:
        case NavList::PreferencesList:
        case NavList::ImportList:
        case NavList::LocationsList:
            // The bar's menu buttons are numbered as their menus.
            openMenu(window, member, Opener::NavigationBar);
            return false;
        default:
            return true;
    }
}

void removePicture(MainWindow& window, const QString& table, QStringView canvas) {
    if (const auto& remove = navigationLinks().removepicture) remove(table);
    recordPageState(window).update = 1;
    window.control(canvas)->refresh();
}

// "View": the location of the item on screen.
void viewLocation(MainWindow& window) {
    // The ID is copied before leaveRecord runs. An empty one ends here without saving, and a
    // failed save keeps the item on screen instead of opening a location over it.
    const QString id = window.Itemfield(databaseutils::kItemLocation.position)->text();
    if (id.isEmpty() || !window.leaveRecord()) return;
    if (const auto& open = navigationLinks().dbitemgoto) open(id, QStringLiteral("locations"), 0);
    MainServices::current().booking->getlocitems(window, id);
    window.TabPanel1().setValue(MainWindow::LocationPage);
}

void Box2_MouseUp(MainWindow& window, int member) {
    // Done on every release, before the button is looked at: even a member with no case below
    // drops userpic and empties labstart 2 to 4.
    bookingpage::bookingPageState(window).userpic = QImage();
    for (const int field : {2, 3, 4}) window.control(u"labstart", field)->setText({});
    switch (member) {
        case 3:
            return window.dobuttons(commands::ReportsPage);
        case 4:
            editmodes::leaveEditModes(window);
            return window.MenuButton().push();
        case 7:
            return viewLocation(window);
        case 8:
            return window.goback();
        case 9:
        case 12:
        case 15:
            return MainServices::current().capture->camwindow(window);
        case 11:
            return removePicture(window, QStringLiteral("items"), u"Canvas8");
        case 13:
            return removePicture(window, QStringLiteral("users"), u"Canvas11");
        case 14:
            return removePicture(window, QStringLiteral("locations"), u"Canvas12");
        default:
            return;
    }
}

// The page in view is finished: a record page's record saved, or the mode of the page in view
// left; then home. Caption modes are recognised by their titles, which end in "Names".
void MenuButton_Action(MainWindow& window) {
    // This guard and leaveRecord below can each refuse; a refusal returns before the page changes,
    // leaving the operator where the edits are.
    if (!window.leaveLayoutEditing()) return;
    const int page = window.TabPanel1().value();
    // A title such as "Item Names" yields "Names" here. On a record page that means captions are
    // being edited and leaveRecord is skipped, so no ordinary record title may end this way.
    const bool captionTitle = platform::sameText(window.Toplabel().text().right(5), u"names");
    const bool recordPage =
        page == MainWindow::ItemPage || page == MainWindow::UserPage || page == MainWindow::LocationPage;
    if (recordPage && !captionTitle) {
        if (!window.leaveRecord()) return;
        // Cleared only after a successful save; an empty gloc makes addingMultiple false for the
        // menus opened next.
        recordPageState(window).gloc.clear();
    } else if (recordPage) {
        const QStringView banner = page == MainWindow::ItemPage   ? u"itemlabels"
                                   : page == MainWindow::UserPage ? u"userlabels"
                                                                  : u"locationlabels";
        window.control(banner)->setVisible(false);
        editmodes::saveSettings();
    } else if (page == MainWindow::RecordListPage && editmodes::bannerShown(window, u"listlabels")) {
        // The list page's caption mode is told by its banner, not its title; without the banner
        // nothing is saved here.
        window.control(u"listlabels")->setVisible(false);
        window.control(u"Box4", 7)->setVisible(false);
        editmodes::saveSettings();
    }
    // Home is whatever page init::mainscreen holds, not necessarily HomePage.
    window.TabPanel1().setValue(init::mainscreen);
}

}  // namespace

void importWizard(MainWindow& window, const QString& table, NameOrder option) {
    if (!window.leaveLayoutEditing()) return;
    const init::RecordWords w = init::RecordWords::inForce();
    // Any table other than "users" or "locations" takes the item word. title refers into w, so w
    // must stay alive until the caption is set.
    const QString& title = table == u"users" ? w.U : table == u"locations" ? w.L : w.I;
    window.TabPanel1().setValue(MainWindow::ImportPage);
    // Kept, so that the import goes into this table whatever the titles begin with.
    importState(window).importtable = table;
    window.Toplabel().setText(title + QStringLiteral(" Data Import Instructions"));
    MainServices::current().imports->fillimportlist(window, *window.control<platform::ListBox>(u"ListBox8"), table);
    // Keep returns before either control is touched, so ScreenText 16 and PopupMenu10 stay as the
    // last Show or Hide left them.
    if (option == NameOrder::Keep) return;
    window.ScreenText(16)->setVisible(option == NameOrder::Show);
    window.control(u"PopupMenu10")->setVisible(option == NameOrder::Show);
}

// The handlers above are local to their unnamed namespace, so other code reaches them through
// these registrations. The press handlers pass on their own result; the release and action
// handlers return false.
void registerHandlers() {
    MainHandlers::set("Box3_MouseDown",
                      [](MainWindow& window, EventArgs& args) { return Box3_MouseDown(window, args.index); });
    MainHandlers::set("Box3_MouseUp", [](MainWindow& window, EventArgs& args) {
        Box3_MouseUp(window, args.index);
        return false;
    });
    MainHandlers::set("Box2_MouseDown",
                      [](MainWindow& window, EventArgs& args) { return Box2_MouseDown(window, args.index); });
    MainHandlers::set("Box2_MouseUp", [](MainWindow& window, EventArgs& args) {
        Box2_MouseUp(window, args.index);
        return false;
    });
    MainHandlers::set("MenuButton_Action", [](MainWindow& window, EventArgs&) {
        MenuButton_Action(window);
        return false;
    });
}

}  // namespace ambrel::ui::menubuttons

namespace ambrel::ui {

// Gives a reference to the state kept for this window, so the importtable that importWizard writes
// can be read back later.
ImportState& importState(const MainWindow& window) { return windowState<ImportState>(window); }

}  // namespace ambrel::ui

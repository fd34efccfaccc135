/*
 * Turns a row chosen in one of the main window's drop-down lists into an operation. The handler
 * takes the list number from navMenuState and lets navigation::dispatchRow recognise the row's
 * text; carryOut then hands the resulting action to a main window method or one of the
 * MainServices. For rows that list layouts, layoutFile translates the title into a file name
 * through navlayouts, so that list must still match the rows on screen when the choice arrives.
 */
#include "ui/main/NavMenuAction.h"

#include "core/Init.h"
#include "navigation/MenuDispatch.h"
#include "navigation/NavigationMenus.h"
#include "platform/Text.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MenuButtons.h"
#include "ui/main/WindowState.h"

namespace ambrel::ui::navmenuaction {

namespace {

using Kind = navigation::MenuAction::Kind;
using Reverse = navigation::MenuAction::ReverseNames;

// The file of the layout listed in the row chosen, so that two layouts of one title each open
// their own; by the title when the row is not known, the text itself when no listed layout has it.
QString layoutFile(MainWindow& window, int row, const QString& title) {
    const QList<parselabels::LayoutEntry>& layouts = navMenuState(window).navlayouts;
    // The title must match as well as the row number, so a row number that belongs to another list
    // does not open a layout of a different title. With two layouts titled "Stock" in rows 0 and
    // 1, row 1 opens the second one's file.
    if (row >= 0 && row < layouts.size() && platform::sameText(layouts.at(row).title, title))
        return layouts.at(row).fileName;
    // Without a usable row the first layout of that title wins, so the order of navlayouts decides
    // between equal titles.
    for (const parselabels::LayoutEntry& layout : layouts) {
        if (platform::sameText(layout.title, title)) return layout.fileName;
    }
    return title;
}

// Empties the user picture and pushes the menu button before the lookup takes over. The fields are
// used unchecked, so labstart 2 to 4 must exist in the window.
void lookUpAllNew(MainWindow& window) {
    bookingpage::bookingPageState(window).userpic = QImage();
    for (const int field : {2, 3, 4}) window.control(u"labstart", field)->setText({});
    window.MenuButton().push();
    MainServices::current().records->ilookupallnew(window);
}

// The row number matters only to the kinds that go through layoutFile; the others work from the
// action alone. A kind without a case does nothing.
void carryOut(MainWindow& window, const navigation::MenuAction& action, int row) {
    MainServices& services = MainServices::current();
    switch (action.kind) {
        case Kind::Nothing:
            return;
        case Kind::PageCommand:
            return window.dobuttons(action.number);
        case Kind::MobileImport:
            return services.booking->mobileimport(window, action.number);
        case Kind::Preferences:
            // The settings window's database page may then be left without its question.
            init::initialsetup = init::SetupState::CreateDatabases;
            return window.dopreferences(action.text);
        case Kind::UpdateCounts:
            return services.handhelds->updatecounts(window);
        case Kind::RemoveCounts:
            return services.handhelds->removecounts(window);
        case Kind::CheckComponents:
            return services.handhelds->checkcomponents(window);
        case Kind::EndAddMultiple:
            recordPageState(window).gloc.clear();
            return;
        // A reverseNames value other than Show or Hide is passed on as Keep.
        case Kind::ImportWizard: {
            const auto order = action.reverseNames == Reverse::Show   ? menubuttons::NameOrder::Show
                               : action.reverseNames == Reverse::Hide ? menubuttons::NameOrder::Hide
                                                                      : menubuttons::NameOrder::Keep;
            return menubuttons::importWizard(window, action.table, order);
        }
        case Kind::Synchronise:
            return services.imports->syncronisemobile(window, action.number);
        case Kind::ImportFromReader:
            window.MenuButton().push();
            return services.booking->mobileimport(window, 0);
        case Kind::LayoutCommand:
            // A layout row names its own file, whatever title it shows.
            if (action.number == navigation::ReportsLayoutList || action.number == navigation::ListLayoutList)
                return window.doeditlayouts(action.number, layoutFile(window, row, action.text));
            // Other layout commands get the action's text unchanged, without a search among the
            // layout titles.
            return window.doeditlayouts(action.number, action.text);
        case Kind::ItemDetailList:
            return window.doitemslayer(action.number);
        case Kind::ListExport:
            return window.buttonitems(action.number);
        case Kind::LookupThisItem:
            return lookUpItemOnScreen(window);
        case Kind::LookupAllNew:
            return lookUpAllNew(window);
        case Kind::PrintItemLabel:
            return window.printcurrentitem(0);
        case Kind::PrintLayout:
            return window.printcurrentlayout(layoutFile(window, row, action.text));
        case Kind::ShowPopular:
            return window.showpopular(layoutFile(window, row, action.text));
    }
}

}  // namespace

void lookUpItemOnScreen(MainWindow& window) {
    // A setting that names no item field looks nothing up.
    const platform::EditField* field = window.Itemfield(init::prefsdictionary.integer(QStringLiteral("ilookupfield")));
    if (field == nullptr) return;
    // An empty field is passed on too; only a missing field stops the lookup here.
    MainServices::current().records->ilookup(window, field->text());
}

void registerHandlers() {
    MainHandlers::set("NavMenu_Action", [](MainWindow& window, platform::EventArgs& args) {
        // Read once: an operation below may open another list, which changes navlistchoice.
        const int list = navMenuState(window).navlistchoice;
        // The words and the reader setting are fetched at every choice, because the row is
        // recognised by texts built from the titles in force at that moment.
        const navigation::MenuAction action = navigation::dispatchRow(
            list, args.text,
            {.words = init::RecordWords::inForce(),
             .mobilereaderscreen = init::prefsdictionary.boolean(QStringLiteral("mobilereaderscreen"))});
        carryOut(window, action, args.row);
        return false;
    });
}

// Gives a changeable reference even for a const window, so that changes made through it are seen
// by the handler above.
NavMenuState& navMenuState(const MainWindow& window) { return windowState<NavMenuState>(window); }

}  // namespace ambrel::ui::navmenuaction

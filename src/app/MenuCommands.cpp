/*
 * Carries out the menu bar's commands on the main window. handlerFor() maps an item's name to its
 * function, and the functions forward a command to the window, act according to the page its tab
 * panel shows, or open another window or file. No state is kept here: the find mode goes into the
 * window's record page state, and the two booking handlers read the menu captions back to learn
 * which booking mode is in force.
 */
#include "app/MenuCommands.h"

#include "app/Menu.h"
#include "app/splashscreen.h"
#include "core/Init.h"
#include "data/dump/DatabaseBackup.h"
#include "navigation/BookingMenus.h"
#include "navigation/CommandCodes.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/started.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavMenuAction.h"
#include "ui/thermal/ThermalWin.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <array>
#include <utility>

namespace ambrel::app::menucommands {

namespace {

ui::MainWindow& mainWindow() { return ui::MainWindow::instance(); }

int page() { return mainWindow().TabPanel1().value(); }

// A name that is not on the bar gives an empty text, so the caption comparisons need no null check
// of their own.
QString itemText(QStringView name) {
    const QAction* item = Menu::item(name);
    return item != nullptr ? item->text() : QString();
}

// When this preference is set, the booking items start mobileimport() instead of opening a booking
// page.
bool readerIsBookingScreen() { return init::prefsdictionary.boolean(QStringLiteral("mobilereaderscreen")); }

void mobileimport(int withDueBack) { ui::MainServices::current().booking->mobileimport(mainWindow(), withDueBack); }

// The constant false is the handlers' own answer to the menu system, so they can return this call
// directly.
bool command(int number) {
    mainWindow().dobuttons(number);
    return false;
}

// Prepares a search without running it: the label names the record type, findctrl records which
// type was chosen (20 for users, 10 for items), and the emptied search field takes the focus for
// typing.
bool find(int findctrl, const QString& title) {
    ui::MainWindow& window = mainWindow();
    window.findtext().setText(QStringLiteral("Find ") + platform::titleCase(title) + QStringLiteral("'s Containing"));
    ui::recordPageState(window).findctrl = findctrl;
    window.Search().setText(QString());
    window.Search().setFocus();
    return false;
}

}  // namespace

bool NavigationGotoMainMenu_Action() {
    // Goes through the window's own button, so the menu item and the button share one path.
    mainWindow().MenuButton().push();
    return false;
}

bool NavigationListOverdueItems_Action() { return command(1); }
bool NavigationItemDetails_Action() { return command(3); }
bool NavigationUserDetails_Action() { return command(5); }
bool NavigationLocation_Action() { return command(12); }
bool NavigationSetLocation_Action() { return command(14); }
bool NavigationReports_Action() { return command(8); }
bool FileNew_Action() { return command(4); }
bool FileUser_Action() { return command(6); }

bool NavigationPreferences_Action() {
    mainWindow().dopreferences(QStringLiteral("General Preferences"));
    return false;
}

bool ViewQuickStart_Action() {
    ui::started::instance().show();
    return true;
}

// One menu item serves two modes, told apart by its caption. If it equals the book-in row for the
// record words in force, the item only books in; otherwise it stands for the combined booking
// page.
bool NavigationBookInOut_Action() {
    // The item carries the book-in caption exactly in the modes that book in and out apart.
    const QString text = itemText(u"NavigationBookInOut");
    // The expected caption is worked out at each call because the record words can change the menu
    // texts; a fixed string here would stop matching after such a change.
    const bool bookInOnly = platform::sameText(text, navigation::bookInRow(init::RecordWords::inForce()));
    if (bookInOnly) {
        if (readerIsBookingScreen()) {
            mobileimport(0);
        } else {
            mainWindow().dobuttons(commands::BookInPage);
        }
    } else if (readerIsBookingScreen()) {
        // In the combined mode the argument follows the caption: 1 if it contains "Book", 0 if the
        // operator's wording lacks that word.
        mobileimport(platform::containsText(text, u"Book") ? 1 : 0);
    } else {
        mainWindow().dobuttons(commands::BookingPage);
    }
    return false;
}

// Acts only while the item shows the book-out caption, that is, while booking in and out are
// separate. It returns true on both paths, unlike the book-in handler.
bool navBookout_Action() {
    // A separator carries no such text, so a shortcut left on it does nothing.
    if (!platform::sameText(itemText(u"NavBookout"), navigation::bookOutRow(init::RecordWords::inForce()))) return true;
    if (readerIsBookingScreen()) {
        mobileimport(1);
    } else {
        mainWindow().dobuttons(commands::BookOutPage);
    }
    return true;
}

bool SearchFindinUsers_Action() { return find(20, init::data2title); }
bool SearchFindinItems_Action() { return find(10, init::data1title); }

// The page on show decides what "next" means: a further page of the record list, the next item or
// the next user. Users go through buttonlayers(), the other two through buttonitems(); on other
// pages the command does nothing.
bool SearchShowNextSetOfRecords_Action() {
    switch (page()) {
        case ui::MainWindow::RecordListPage:
            mainWindow().buttonitems(commands::NextListPage);
            break;
        case ui::MainWindow::ItemPage:
            mainWindow().buttonitems(commands::NextItem);
            break;
        case ui::MainWindow::UserPage:
            mainWindow().buttonlayers(commands::NextUser);
            break;
        default:
            break;
    }
    return false;
}

// Mirrors the handler for the next set, with the same pages and the same split between
// buttonitems() and buttonlayers(); a page added to one belongs in the other too.
bool SearchShowPreviousSetOfRecords_Action() {
    switch (page()) {
        case ui::MainWindow::RecordListPage:
            mainWindow().buttonitems(commands::PreviousListPage);
            break;
        case ui::MainWindow::ItemPage:
            mainWindow().buttonitems(commands::PreviousItem);
            break;
        case ui::MainWindow::UserPage:
            mainWindow().buttonlayers(commands::PreviousUser);
            break;
        default:
            break;
    }
    return false;
}

bool SearchSearchforitemoninternet_Action() {
    // The lookup works on the item on screen, so it is ignored away from the item page.
    if (page() == ui::MainWindow::ItemPage) ui::navmenuaction::lookUpItemOnScreen(mainWindow());
    return false;
}

// Prints a report layout from the reports page or the current item from the item page; elsewhere
// it does nothing.
bool FilePrint_Action() {
    if (page() == ui::MainWindow::ReportsPage) {
        mainWindow().doeditlayouts(32, QStringLiteral("Print"));
    } else if (page() == ui::MainWindow::ItemPage) {
        mainWindow().printcurrentitem(0);
    }
    return false;
}

// The reports page's command "Print To Thermal Printer": the thermal printer window, shown without
// waiting; printing starts from there.
bool FilePrintToThermalPrinter_Action() {
    if (page() == ui::MainWindow::ReportsPage) ui::showThermalWin();
    return false;
}

bool fileBackup_Action() {
    // The five databases, then the two preference files, each copied beside itself. The operator
    // hears how it ended: where the copies went, or what failed and why.
    if (!databaseutils::backupCopiesFiles()) {
        platform::responder().message(
            QStringLiteral("Nothing was backed up: the databases are kept by the database server, and only the "
                           "embedded databases' files are copied here."));
        return false;
    }
    QStringList copies;
    // Failures are collected rather than ending the loop, so one file that cannot be copied does
    // not keep the rest from being backed up.
    platform::Status failures = platform::Status::success();
    for (const QString& name : databaseutils::backupset()) {
        const platform::Result<QString> copy = databaseutils::backupCopy(name);
        // There are three outcomes: a failure is noted, a path counts as a copy made, and a
        // success with an empty path means there was no file to copy, which is neither counted nor
        // reported as an error.
        if (!copy) {
            failures.note(copy.status());
        } else if (!copy->isEmpty()) {
            copies << *copy;
        }
    }
    const QString folder = QDir::toNativeSeparators(databaseutils::backupfolder());
    // Failures are reported first, even if other copies succeeded. With seven names, one failing
    // and one without a file, the message gives the reason and says that the other 5 files were
    // copied.
    if (!failures.messages().isEmpty()) {
        QString text = QStringLiteral("The backup failed:\n") + failures.reason();
        if (!copies.isEmpty())
            text += QStringLiteral("\n\nThe other %1 files were copied (the databases to %2).")
                        .arg(copies.size())
                        .arg(folder);
        platform::responder().message(text);
    } else if (copies.isEmpty()) {
        // Reached only without failures, so an empty list here means that no name led to a copy.
        platform::responder().message(QStringLiteral("Nothing was backed up: no database file was found."));
    } else {
        platform::responder().message(QStringLiteral("The backup is done: %1 files were copied (the databases to %2).")
                                          .arg(copies.size())
                                          .arg(folder));
    }
    return false;
}

bool HelpPDFmanual_Action() {
    const QFileInfo manual(platform::appPath(u"AmbrelManual.pdf"));
    if (!manual.isFile()) {
        platform::responder().message(QStringLiteral("The pdf file is missing"));
        return false;
    }
    // A file URL carries any character of the path as it should; nothing passes through a shell.
    QDesktopServices::openUrl(QUrl::fromLocalFile(manual.absoluteFilePath()));
    return false;
}

// Reuses the splash screen's single instance as the about box. The timer's mode and the two hidden
// controls are set before show(), so the window does not appear with its progress display.
bool about_Action() {
    splashscreen& splash = splashscreen::instance();
    splash.Timer1().setMode(0);
    splash.control(u"StaticText1")->setVisible(false);
    splash.control(u"ProgressBar1")->setVisible(false);
    splash.show();
    return false;
}

Handler handlerFor(QStringView item) {
    // The size is written out: an extra entry without raising it does not compile, and a size too
    // large leaves entries with an empty name and a null handler.
    static const std::array<std::pair<QStringView, Handler>, 23> handlers = {{
        {u"NavigationGotoMainMenu", &NavigationGotoMainMenu_Action},
        {u"NavigationListOverdueItems", &NavigationListOverdueItems_Action},
        {u"NavigationBookInOut", &NavigationBookInOut_Action},
        {u"NavigationItemDetails", &NavigationItemDetails_Action},
        {u"NavigationUserDetails", &NavigationUserDetails_Action},
        {u"NavigationPreferences", &NavigationPreferences_Action},
        {u"NavigationReports", &NavigationReports_Action},
        {u"SearchFindinUsers", &SearchFindinUsers_Action},
        {u"SearchFindinItems", &SearchFindinItems_Action},
        {u"FileNew", &FileNew_Action},
        {u"FileUser", &FileUser_Action},
        {u"SearchShowNextSetOfRecords", &SearchShowNextSetOfRecords_Action},
        {u"SearchShowPreviousSetOfRecords", &SearchShowPreviousSetOfRecords_Action},
        {u"about", &about_Action},
        {u"SearchSearchforitemoninternet", &SearchSearchforitemoninternet_Action},
        {u"FilePrint", &FilePrint_Action},
        {u"FilePrintToThermalPrinter", &FilePrintToThermalPrinter_Action},
        {u"NavigationLocation", &NavigationLocation_Action},
        {u"NavigationSetLocation", &NavigationSetLocation_Action},
        {u"fileBackup", &fileBackup_Action},
        {u"HelpPDFmanual", &HelpPDFmanual_Action},
        {u"ViewQuickStart", &ViewQuickStart_Action},
        {u"NavBookout", &navBookout_Action},
    }};
    for (const auto& [name, handler] : handlers) {
        // The comparison is case-sensitive, so keys must be spelled as in the menu table, such as
        // "fileBackup" with a small f.
        if (name == item) return handler;
    }
    return nullptr;
}

}  // namespace ambrel::app::menucommands

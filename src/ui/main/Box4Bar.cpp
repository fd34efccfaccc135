/*
 * Runs the Box4 buttons, which are told apart by their index. A press on a menu button stores the
 * menu's code, refills the window's one shared pop-up menu and opens it; a press on another button
 * only takes the click, and the release then does the work: a record command, setting the default
 * list, choosing or stepping through an import file, or moving report fields. Layout menus also
 * fill navlayouts in step with their rows, so that a row's number finds its layout file.
 */
#include "ui/main/Box4Bar.h"

#include "core/EditRight.h"
#include "core/Init.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "navigation/CommandCodes.h"
#include "navigation/NavigationMenus.h"
#include "platform/AtomicWriter.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavMenuAction.h"

#include <QDir>

#include <array>
#include <optional>

namespace ambrel::ui {

namespace {

using parselabels::labelfolder;
namespace layouts = parselabels::layouts;

// The menu buttons and the code each gives navlistchoice.
struct MenuButton {
    int member;
    int code;
};
constexpr std::array<MenuButton, 10> kMenus = {{
    {0, navigation::LayoutEditList},
    {1, navigation::LayoutViewList},
    {2, navigation::LayoutPrintList},
    {3, navigation::ReportsGroupList},
    {4, navigation::ReportsLayoutList},
    {5, navigation::ListGroupList},
    {6, navigation::ListLayoutList},
    {17, navigation::LookupList},
    {22, navigation::ListExportList},
    {30, navigation::ItemLabelList},
}};

// No value means that the button has no menu, which sends the press on to the release handler.
std::optional<int> menuCode(int member) {
    for (const MenuButton& button : kMenus) {
        if (button.member == member) return button.code;
    }
    return std::nullopt;
}

// The layout groups: "Reports", then every folder in "LabelTemplates".
void appendGroups(platform::ContextualMenu& menu) {
    // Added by hand because it stands for the layouts lying in the template folder itself, not for
    // a subfolder. The subfolders follow in name order.
    menu.addRow(layouts::kReportsCategory.toString());
    const QDir folder(parselabels::layoutsFolder());
    for (const QString& group : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) menu.addRow(group);
}

// The layouts of the group in force ("LabelTemplates" itself for none or "Reports"), by title.
void appendLayouts(MainWindow& window) {
    const QString folder = parselabels::groupFolder(labelfolder);
    // The folder listed: the chosen entry's file is looked for there.
    parselabels::lpath2 = folder;
    addLayoutRows(window, folder);
}

void fillMenu(MainWindow& window, int code) {
    platform::ContextualMenu& menu = window.NavMenu();
    // The menu and navlayouts are emptied together, because entries left from the menu before
    // would shift the match between row and layout.
    menu.deleteAllRows();
    navmenuaction::navMenuState(window).navlayouts.clear();
    switch (code) {
        case navigation::LayoutEditList: {
            // The caption says what the command will do next, so it depends on the panel's page: 1
            // offers "Adjust Margins", while another page, or no panel, gives "Hide Margins".
            const auto* margins = window.control<platform::PagePanel>(u"marginc");
            menu.addRow(margins != nullptr && margins->value() == 1 ? QStringLiteral("Adjust Margins")
                                                                    : QStringLiteral("Hide Margins"));
            menu.addRow(QStringLiteral("Set As Default Layout"));
            menu.addRow(QStringLiteral("Create or Edit QuickReport/Label"));
            // The designer and the page set-up of the layout chosen.
            menu.addRow(QStringLiteral("-"));
            menu.addRow(parselabels::editmode ? QStringLiteral("Save Layout") : QStringLiteral("Edit Layout"));
            menu.addRow(QStringLiteral("Edit Size"));
            break;
        }
        case navigation::LayoutViewList:
            menu.addRow(QStringLiteral("View As List"));
            menu.addRow(QStringLiteral("Export As CSV File"));
            break;
        case navigation::LayoutPrintList:
            menu.addRow(QStringLiteral("Print"));
            menu.addRow(QStringLiteral("Page SetUp"));
            menu.addRow(QStringLiteral("Print To Thermal Printer"));
            break;
        // The report and the list buttons show the same groups; only the code stored in
        // navlistchoice tells later which of them was pressed.
        case navigation::ReportsGroupList:
        case navigation::ListGroupList:
            appendGroups(menu);
            break;
        case navigation::ReportsLayoutList:
        case navigation::ListLayoutList:
            appendLayouts(window);
            break;
        case navigation::ListExportList:
            menu.addRow(QStringLiteral("Export as csv delimited file"));
            menu.addRow(QStringLiteral("Export as tab delimited file"));
            break;
        case navigation::LookupList:
            menu.addRow(QStringLiteral("Lookup this item on the internet"));
            menu.addRow(QStringLiteral("Lookup all new items on the internet"));
            break;
        case navigation::ItemLabelList:
            menu.addRow(QStringLiteral("Print A Label For This Item"));
            // An empty entry for the print row just added, which is no layout. Without it each
            // layout would be one off: with two layouts, rows 1 and 2 now match entries 1 and 2,
            // and entry 0 is the blank.
            navmenuaction::navMenuState(window).navlayouts.append(parselabels::LayoutEntry{});
            // Stays the group of every layout menu, also when this one is dismissed.
            labelfolder = layouts::kCurrentItemFolder.toString();
            // Must come after the group is set, since the folder to list is worked out from
            // labelfolder.
            appendLayouts(window);
            break;
        default:
            break;
    }
}

void setDefaultList(MainWindow& window) {
    // The list of the kind the mode was started for, whatever the titles are by now.
    const QString file = navmenuaction::navMenuState(window).setlistlayout;
    const QString chosen = parselabels::labellayoutname;
    // Ends without a message when no list kind was started, no layout is chosen or its file is
    // gone; the list in use then stays as it is.
    if (file.isEmpty() || chosen.isEmpty() || !platform::fileExists(chosen)) return;
    const platform::Result<QByteArray> layout = platform::readBinaryFile(chosen);
    if (!layout) return;
    // Copied whole before it replaces the list the registers use.
    if (const platform::Status written =
            platform::AtomicWriter::writeFile(parselabels::layoutPath(file), layout.value());
        !written) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The list could not be set"), written.reason()));
    }
}

// A missing control reads as empty text instead of throwing, so callers treat it like a field left
// blank.
QString controlText(const MainWindow& window, QStringView name) {
    const platform::Control* found = window.control(name);
    return found != nullptr ? found->text() : QString();
}

void setControlText(MainWindow& window, QStringView name, const QString& text) {
    if (platform::Control* found = window.control(name)) found->setText(text);
}

// Shows one line of the import file in the preview. The file name is read back from its control,
// so that must be filled before this runs; the line number is written first and shows even when
// the window has no preview list.
void showImportLine(MainWindow& window, int line) {
    setControlText(window, u"irecnum", QString::number(line));
    if (auto* preview = window.control<platform::ListBox>(u"ListBox5")) {
        MainServices::current().imports->loadfirstlineimport(window, *preview, controlText(window, u"impofilename"),
                                                             line);
    }
}

void chooseImportFile(MainWindow& window) {
    const QString chosen = platform::responder().openFile({});
    // An empty answer means that no file was chosen: the file, line and preview shown so far
    // remain.
    if (chosen.isEmpty()) return;
    // Stored as a full path, so that later steps read the same file even if the working directory
    // changes.
    setControlText(window, u"impofilename", QFileInfo(chosen).absoluteFilePath());
    // A new file comes in its own order; only another record of the same file keeps the map.
    if (auto* preview = window.control<platform::ListBox>(u"ListBox5")) preview->deleteAllRows();
    showImportLine(window, 1);
}

}  // namespace

// Adds title and entry in the same pass to keep row and layout matched. It only appends, so the
// caller clears both lists first, and a row added by hand before this call needs a blank entry of
// its own.
void addLayoutRows(MainWindow& window, const QString& folder) {
    for (const parselabels::LayoutEntry& entry : parselabels::listLayouts(folder)) {
        window.NavMenu().addRow(entry.title);
        navmenuaction::navMenuState(window).navlayouts.append(entry);
    }
}

void stepImportLine(MainWindow& window, int step) {
    if (controlText(window, u"impofilename").isEmpty()) return;
    // The irecnum control itself holds the position, so the step starts from whatever number it
    // shows.
    const qint64 line = platform::leadingInteger(controlText(window, u"irecnum"));
    showImportLine(window, static_cast<int>(step > 0 ? line + 1 : (line > 1 ? line - 1 : line)));
}

namespace {

void addReportField(MainWindow& window) {
    auto* fields = window.control<platform::ListBox>(u"ListBox6");
    auto* chosen = window.control<platform::ListBox>(u"ListBox7");
    // A negative list index means that no row is selected.
    if (fields == nullptr || chosen == nullptr || fields->listIndex() < 0) return;
    const int row = fields->listIndex();
    // The field number in the unseen first column, the caption beside it.
    chosen->addRow(QStringList{fields->cell(row, 1), fields->cell(row, 0)});
}

// Nothing has to go back to ListBox6, because adding a field never took it from there.
void removeReportField(MainWindow& window) {
    auto* chosen = window.control<platform::ListBox>(u"ListBox7");
    if (chosen != nullptr && chosen->listIndex() >= 0) chosen->removeRow(chosen->listIndex());
}

// The buttons that run a command of the record pages and the record list (New, Update, Delete,
// group delete, paging); those that change records ask the edit-right check first.
struct RecordButton {
    int member;
    void (MainWindow::*method)(int);
    int command;
    bool changes;
};
// The count must equal the number of rows: a spare one would be filled with zeros and so stand for
// button 0 with a null method. A member listed here must not also have a case in the release
// handler's switch, which it would never reach.
constexpr std::array<RecordButton, 13> kRecordButtons = {{
    {8, &MainWindow::buttonlayers, commands::AddLocation, true},        // location New
    {9, &MainWindow::buttonlayers, commands::DeleteLocation, true},     // location Delete
    {10, &MainWindow::buttonlayers, commands::SaveLocation, true},      // location Update
    {11, &MainWindow::buttonlayers, commands::AddUser, true},           // user New
    {12, &MainWindow::buttonlayers, commands::SaveUser, true},          // user Update
    {13, &MainWindow::buttonlayers, commands::DeleteUser, true},        // user Delete
    {14, &MainWindow::buttonitems, commands::AddItem, true},            // item New
    {15, &MainWindow::buttonitems, commands::SaveItem, true},           // item Update
    {16, &MainWindow::buttonitems, commands::DeleteItem, true},         // item Delete
    {23, &MainWindow::buttonitems, commands::DeleteListed, true},       // record list Delete
    {24, &MainWindow::buttonitems, commands::FirstListPage, false},     // First 200
    {25, &MainWindow::buttonitems, commands::PreviousListPage, false},  // Previous 200
    {26, &MainWindow::buttonitems, commands::NextListPage, false},      // Next 200
}};

}  // namespace

// Returns true for a button without a menu, which takes the click so that the release follows, and
// false once a menu has been shown, as the press has then done all the work.
bool Box4_MouseDown(MainWindow& window, int index) {
    const std::optional<int> code = menuCode(index);
    if (!code) return true;
    // Stored before the menu opens, so that the code is in place when a row is chosen.
    navmenuaction::navMenuState(window).navlistchoice = *code;
    fillMenu(window, *code);
    std::ignore = window.NavMenu().popup();
    return false;
}

void Box4_MouseUp(MainWindow& window, int index) {
    // The hover control is hidden on each release, whichever button it belongs to.
    if (platform::Control* hover = window.control(u"hover")) hover->setVisible(false);
    for (const RecordButton& button : kRecordButtons) {
        if (button.member != index) continue;
        // The order of the test matters: paging changes nothing and so skips the edit-right check,
        // while New, Update and Delete run only if it passes. The return below applies either way,
        // so a refused command simply ends here.
        if (!button.changes || init::checkEditRight()) (window.*button.method)(button.command);
        return;
    }
    // Reached only by buttons outside the record table. Members without a case, the menu buttons
    // among them, do nothing more on release.
    switch (index) {
        case 7:
            setDefaultList(window);
            break;
        case 19:
            chooseImportFile(window);
            break;
        case 20:
            stepImportLine(window, -1);
            break;
        case 21:
            stepImportLine(window, 1);
            break;
        case 27:
            removeReportField(window);
            break;
        case 28:
            addReportField(window);
            break;
        default:
            break;
    }
}

}  // namespace ambrel::ui

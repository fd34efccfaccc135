#include "core/RecordWords.h"
#include "designer/LayoutDesign.h"
#include "import/Importstuff.h"
#include "labels/LabelDefinition.h"
#include "labels/Layout.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "labels/printer/PagePrinter.h"
#include "navigation/NavigationMenus.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PageChange.h"
#include "ui/reports/ReportsPage.h"
#include "ui/thermal/ThermalWin.h"

#include <QDir>
#include <QFileInfo>

// The reports page's commands (ui::MainWindow::doeditlayouts): the layout groups and layouts chosen from
// the page's menus, the edit menu's commands, and the view, export and print commands.
namespace ambrel::ui::reports {

namespace {

using namespace parselabels;

void setText(MainWindow& window, QStringView name, int index, const QString& text) {
    if (platform::Control* control = window.control(name, index)) control->setText(text);
}

void setText(MainWindow& window, QStringView name, const QString& text) {
    if (platform::Control* control = window.control(name)) control->setText(text);
}

void setShown(MainWindow& window, QStringView name, int index, bool shown) {
    if (platform::Control* control = window.control(name, index)) control->setVisible(shown);
}

void chooseGroup(MainWindow& window, int list, const QString& group) {
    labelfolder = group;
    if (list == navigation::ReportsGroupList) pagechange::keepReportsLayout(window);
    setText(window, u"StaticText22", group + u'>');
    // The group's folder, where a layout chosen next is looked for.
    if (const QString folder = groupFolder(group); QFileInfo(folder).isDir()) lpath2 = folder;
}

// A layout chosen from the reports page (preview) or the record list page (list). The entry names
// the layout's file in the group's folder; its title is what the page shows.
void chooseLayout(MainWindow& window, int list, const QString& fileName) {
    // Edits not yet saved are asked about before another layout takes their place; edits whose
    // save failed keep it.
    if (!leaveEditMode(window)) return;
    SetLabelLayoutName(QDir(lpath2).filePath(fileName));
    if (list == navigation::ReportsLayoutList) pagechange::keepReportsLayout(window);
    const QString title = layoutTitle(labellayoutname);
    if (list == navigation::ListLayoutList) {
        window.Toplabel().setText(title);
        setText(window, u"countfiel", QString());
        setText(window, u"layoutname", title);
        for (const int member : {10, 11, 12}) setShown(window, u"startlabel", member, false);
        for (const int member : {5, 6, 7}) {
            setText(window, u"labstart", member, QString());
            setShown(window, u"labstart", member, false);
        }
        window.ListBox1().setTop(135);
        window.ListBox1().setHeight(389);
        SetLabelListBox(&RecordList::instance());
        importstuff::currentstartrecord = 0;
        window.ListBox1().deleteAllRows();
        window.repaint();
        QString query = labellayoutname;
        platform::tell(printlabel({}, query, OutputMode::List));
        return;
    }
    for (const int member : {0, 1, 2}) setShown(window, u"reportfind", member, false);
    for (const int member : {2, 3, 4}) {
        setShown(window, u"startlabel", member, false);
        setText(window, u"labstart", member, QString());
        setShown(window, u"labstart", member, false);
    }
    setText(window, u"StaticText22", chosenLayoutCaption());
    // The layout's prompts show at once; the canvas draws the layout when it next paints.
    showPrompts(Layout::load(labellayoutname).valueOr(Layout()).definition());
    drawChosenLayout(window);
}

void toggleMargins(MainWindow& window) {
    if (auto* margins = window.control<platform::PagePanel>(u"marginc"))
        margins->setValue(margins->value() == 1 ? 0 : 1);
}

// The report wizard on its first step, its record tables those in force, each row knowing its
// table whatever the titles are.
void openReportWizard(MainWindow& window) {
    // Another page: the layout being edited is settled first, and Cancel stays.
    if (!leaveEditMode(window)) return;
    window.TabPanel1().setValue(MainWindow::ReportWizardPage);
    window.Toplabel().setText(QStringLiteral("QuickReport Editor"));
    auto* tables = window.control<platform::PopupMenu>(u"PopupMenu4");
    if (tables == nullptr) return;
    const init::RecordWords words = init::RecordWords::inForce();
    tables->deleteAllRows();
    const std::pair<const QString*, const char16_t*> rows[] = {
        {&words.I, u"items"}, {&words.U, u"users"}, {&words.L, u"locations"}};
    for (const auto& [title, table] : rows) {
        tables->addRow(*title + u's');
        tables->setRowTag(tables->rowCount() - 1, QString::fromUtf16(table));
    }
    tables->setListIndex(0);
}

void setDefaultLayout(MainWindow& window) {
    if (labellayoutname.isEmpty()) {
        platform::responder().message(QStringLiteral("You have not chosen a layout"));
        return;
    }
    const QString target = layoutPath(layouts::kDefaultLayout.toString());
    if (const platform::Status copied = designer::copyLayout(labellayoutname, target); !copied) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The layout could not be made the default layout"), copied.reason()));
    }
    repaintCanvas(window);
    if (platform::Control* banner = window.control(u"Canvas5")) banner->refresh();
}

// The start cell and the repeat count of a list or a file are the first cell and one label.
void startAtTheFirstCell(MainWindow& window) {
    setText(window, u"repeatlabel", QStringLiteral("1"));
    setText(window, u"labstart", 0, QStringLiteral("1"));
    setText(window, u"labstart", 1, QStringLiteral("1"));
}

void viewAsList(MainWindow& window) {
    if (!leaveEditMode(window)) return;
    setText(window, u"countfiel", QString());
    startAtTheFirstCell(window);
    SetLabelListBox(&RecordList::instance());
    importstuff::currentstartrecord = 0;
    window.ListBox1().deleteAllRows();
    QString query;
    platform::tell(printlabel({}, query, OutputMode::List));
    window.TabPanel1().setValue(MainWindow::RecordListPage);
}

void exportAsCsv(MainWindow& window) {
    startAtTheFirstCell(window);
    SetLabelListBox(&RecordList::instance());
    window.ListBox1().deleteAllRows();
    QString query;
    platform::tell(printlabel({}, query, OutputMode::CsvFile));
}

void editCommand(MainWindow& window, const QString& text) {
    if (platform::sameText(text, u"Adjust Margins") || platform::sameText(text, u"Hide Margins")) {
        toggleMargins(window);
    } else if (platform::sameText(text, u"Create or Edit QuickReport/Label")) {
        openReportWizard(window);
    } else if (platform::sameText(text, u"Edit Size")) {
        editSize(window);
    } else if (platform::sameText(text, u"Edit Layout") || platform::sameText(text, u"Save Layout")) {
        // One toggle: the mode decides, not the word.
        if (editmode) {
            std::ignore = leaveEditMode(window);
        } else {
            enterEditMode(window);
        }
    } else if (platform::sameText(text, u"Set As Default Layout")) {
        setDefaultLayout(window);
    }
}

// The commands that put the chosen layout out: a list, a file or a print.
bool isOutput(const QString& text) {
    for (const QStringView command : {u"View As List", u"Export As CSV File", u"Print", u"Print To Thermal Printer"}) {
        if (platform::sameText(text, command)) return true;
    }
    return false;
}

void viewCommand(MainWindow& window, const QString& text) {
    if (isOutput(text)) {
        if (const platform::Status ready = outputLayoutReady(); !ready) return platform::tell(ready);
    }
    if (platform::sameText(text, u"View As List")) {
        viewAsList(window);
    } else if (platform::sameText(text, u"Export As CSV File")) {
        exportAsCsv(window);
    } else if (platform::sameText(text, u"Print")) {
        printerprintlabel();
    } else if (platform::sameText(text, u"Print To Thermal Printer")) {
        showThermalWin();
    } else if (platform::sameText(text, u"Page SetUp")) {
        doprintersetup();
    }
}

}  // namespace

void doeditlayouts(MainWindow& window, int list, const QString& text) {
    switch (list) {
        case navigation::ReportsGroupList:
        case navigation::ListGroupList:
            return chooseGroup(window, list, text);
        case navigation::ReportsLayoutList:
        case navigation::ListLayoutList:
            return chooseLayout(window, list, text);
        case navigation::LayoutEditList:
            return editCommand(window, text);
        default:
            return viewCommand(window, text);
    }
}

}  // namespace ambrel::ui::reports

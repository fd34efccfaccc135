#include "import/Importstuff.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "labels/printer/PagePrinter.h"
#include "platform/Responder.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportsPage.h"

#include <QDir>
#include <QFileInfo>

// The item on screen printed with the item label "ItemLabel" or a layout of "CurrentItem", and the
// popular reports of "Popular Reports" listed in the record list. The layouts' first prompt reads
// the item's ID.
namespace ambrel::ui::reports {

namespace {

using namespace parselabels;

// Names the layout `fileName` of the group (the top folder for none); the group's folder becomes
// the layout folder in force when it exists.
void chooseLayout(const QString& group, const QString& fileName) {
    labelfolder = group;
    if (const QString folder = groupFolder(group); QFileInfo(folder).isDir()) lpath2 = folder;
    SetLabelLayoutName(QDir(lpath2).filePath(fileName));
}

void printForItemOnScreen(MainWindow& window, const QString& group, const QString& fileName) {
    const platform::EditField* id = window.Itemfield(0);
    if (platform::Control* first = window.control(u"labstart", 2))
        first->setText(id ? id->text().trimmed() : QString());
    if (platform::Control* second = window.control(u"labstart", 3)) second->setText(QString());
    chooseLayout(group, fileName);
    printerprintlabel();
}

}  // namespace

void printcurrentitem(MainWindow& window) { printForItemOnScreen(window, QString(), layouts::kItemLabel.toString()); }

void printcurrentlayout(MainWindow& window, const QString& fileName) {
    printForItemOnScreen(window, layouts::kCurrentItemFolder.toString(), fileName);
}

void showpopular(MainWindow& window, const QString& fileName) {
    chooseLayout(layouts::kPopularReportsFolder.toString(), fileName);
    SetLabelListBox(&RecordList::instance());
    importstuff::currentstartrecord = 0;
    window.TabPanel1().setValue(MainWindow::RecordListPage);
    if (platform::Control* count = window.control(u"countfiel")) count->setText(QString());
    window.ListBox1().deleteAllRows();
    QString query = labellayoutname;
    platform::tell(printlabel({}, query, OutputMode::List));
}

}  // namespace ambrel::ui::reports

/*
 * Carries the label engine's reads and writes to the controls of the main window, looked up afresh
 * on each call, so no control pointer is kept here. Single values pass through MainLabelLink; the
 * rows of a list job pass through RecordList into ListBox1. runListLayout ties the two sides
 * together: it sets the engine's layout and target list, runs the job and reports its result. The
 * state kept here is the record kind in RecordList, which must be set before a job adds rows.
 */
#include "ui/main/MainLabelLink.h"

#include "labels/LayoutFiles.h"
#include "labels/PrintDriver.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/findbox.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui {

namespace {

// A missing control reads as an empty string, so callers cannot tell it from an empty field.
QString textOf(const platform::Control* control) { return control != nullptr ? control->text() : QString(); }

platform::Control* member(QStringView name, int index) { return MainWindow::instance().control(name, index); }

}  // namespace

int MainLabelLink::page() const { return MainWindow::instance().TabPanel1().value(); }

QString MainLabelLink::itemfield(int index) const { return textOf(MainWindow::instance().Itemfield(index)); }

QString MainLabelLink::userfield(int index) const { return textOf(MainWindow::instance().Userfield(index)); }

QString MainLabelLink::search() const { return MainWindow::instance().Search().text(); }

QString MainLabelLink::labstart(int index) const { return textOf(member(u"labstart", index)); }

// A field that does not exist counts as not shown.
bool MainLabelLink::labstartShown(int index) const {
    const platform::Control* field = member(u"labstart", index);
    return field != nullptr && field->visible();
}

// Caption and field are looked up separately: if one is missing, the other is still set and shown.
void MainLabelLink::showPrompt(int labstartIndex, int startlabelIndex, const QString& caption) {
    if (platform::Control* label = member(u"startlabel", startlabelIndex)) {
        label->setText(caption);
        label->setVisible(true);
        label->refresh();
    }
    if (platform::Control* field = member(u"labstart", labstartIndex)) {
        // The field is emptied inside raisingEvents, unlike the caption above, which is set by a
        // plain setText.
        platform::raisingEvents([field] { field->setText(QString()); });
        field->setVisible(true);
    }
}

bool MainLabelLink::captionShown(int startlabelIndex) const {
    const platform::Control* label = member(u"startlabel", startlabelIndex);
    return label != nullptr && label->visible();
}

void MainLabelLink::showSearchButton(int reportfindIndex, const QString& listKind) {
    // The lookup asks for a findbox because dataset, the kind of list to search, is a member of
    // that type.
    if (auto* button = MainWindow::instance().control<findbox>(u"reportfind", reportfindIndex)) {
        button->dataset = listKind;
        button->setVisible(true);
    }
}

// The record list page's first prompt is built as a one-line field; nothing is left to change.
void MainLabelLink::makeSingleLine(int) {}

QString MainLabelLink::margin(int index) const { return textOf(member(u"Margins", index)); }

QString MainLabelLink::repeatlabel() const { return textOf(MainWindow::instance().control(u"repeatlabel")); }

int MainLabelLink::previewScroll() const {
    const auto* scroll = MainWindow::instance().control<platform::ScrollBar>(u"ScrollBar2");
    // Without a scroll bar the preview counts as unscrolled, at 0.
    return scroll != nullptr ? scroll->value() : 0;
}

void MainLabelLink::enablePaging(int memberIndex, bool enabled) {
    if (platform::Control* button = member(u"Box4", memberIndex)) button->setEnabled(enabled);
}

void MainLabelLink::setPageTitle(const QString& title) { MainWindow::instance().Toplabel().setText(title); }

void MainLabelLink::placeRecordList(int top, int height) {
    platform::ListBox& list = MainWindow::instance().ListBox1();
    list.setTop(top);
    list.setHeight(height);
}

void RecordList::setColumnWidths(const QString& widths) { MainWindow::instance().ListBox1().setColumnWidths(widths); }

void RecordList::setHeading(int column, const QString& text) {
    MainWindow::instance().ListBox1().setHeading(column, text);
}

int RecordList::addRow(const QString& firstCell) {
    platform::ListBox& list = MainWindow::instance().ListBox1();
    list.addRow(firstCell);
    // The new row is the last one and rows count from 0: after the third row is added, rowCount()
    // is 3 and the index returned is 2.
    const int row = list.rowCount() - 1;
    if (rowsName_) markListedRecord(list, row, *rowsName_);
    return row;
}

void RecordList::setCell(int row, int column, const QString& text) {
    MainWindow::instance().ListBox1().setCell(row, column, text);
}

void RecordList::setRowRecord(int row, const parselabels::RowRecord& record) {
    // Only "items" and "users" are tested; another table name, even an empty one, gives Location.
    const ListedRecord kind = platform::sameText(record.table, u"items")   ? ListedRecord::Item
                              : platform::sameText(record.table, u"users") ? ListedRecord::User
                                                                           : ListedRecord::Location;
    setOpenedRecord(MainWindow::instance().ListBox1(), row, {.kind = kind, .id = record.id});
}

int RecordList::columnCount() const { return MainWindow::instance().ListBox1().columnCount(); }

RecordList& RecordList::instance() {
    // Built on the first call and kept until the program ends, so the pointer given to
    // SetLabelListBox stays valid between jobs.
    static RecordList list;
    return list;
}

void runListLayout(QStringView layout, std::optional<ListedRecord> kind) {
    parselabels::labelfolder.clear();
    parselabels::SetLabelLayoutName(parselabels::layoutPath(layout.toString()));
    parselabels::SetLabelListBox(&RecordList::instance());
    // Must come before printlabel, since addRow reads the kind as each row arrives.
    RecordList::instance().nameRows(kind);
    QString query = parselabels::labellayoutname;
    platform::tell(parselabels::printlabel({}, query, parselabels::OutputMode::List));
    // Without this reset, a later job that fills the list without calling nameRows would have its
    // rows marked with this job's kind.
    RecordList::instance().nameRows(std::nullopt);
}

}  // namespace ambrel::ui

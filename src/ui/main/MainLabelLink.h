#pragma once

#include "labels/LabelList.h"
#include "labels/WindowLink.h"
#include "ui/main/ListedRecords.h"

#include <QStringView>

#include <optional>

namespace ambrel::ui {

// The main window as the label engine reads and writes it: the record fields, the search box,
// the prompt, start and margin fields of the reports and record list pages, the paging buttons,
// the page title and the record list. The window is made on first use.
class MainLabelLink final : public parselabels::WindowLink {
public:
    int page() const override;
    QString itemfield(int index) const override;
    QString userfield(int index) const override;
    QString search() const override;
    QString labstart(int index) const override;
    bool labstartShown(int index) const override;
    void showPrompt(int labstartIndex, int startlabelIndex, const QString& caption) override;
    bool captionShown(int startlabelIndex) const override;
    void showSearchButton(int reportfindIndex, const QString& listKind) override;
    void makeSingleLine(int labstartIndex) override;
    QString margin(int index) const override;
    QString repeatlabel() const override;
    int previewScroll() const override;
    void enablePaging(int member, bool enabled) override;
    void setPageTitle(const QString& title) override;
    void placeRecordList(int top, int height) override;
};

// The record list ListBox1 as the list that list jobs fill.
class RecordList final : public parselabels::LabelList {
public:
    void setColumnWidths(const QString& widths) override;
    void setHeading(int column, const QString& text) override;
    int addRow(const QString& firstCell) override;
    void setCell(int row, int column, const QString& text) override;
    void setRowRecord(int row, const parselabels::RowRecord& record) override;
    int columnCount() const override;

    // The one list of the program.
    static RecordList& instance();

    // The kind of record that the rows of the coming list jobs are (a register's layout), or
    // none (a report): each row added is marked with it.
    void nameRows(std::optional<ListedRecord> kind) { rowsName_ = kind; }

private:
    std::optional<ListedRecord> rowsName_;
};

// Runs a register's layout (a file of LabelTemplates, which names its own query and database) in
// list mode into the record list, its rows marked as records of `kind`; with none they name no
// record, so nothing opens or deletes them as records.
void runListLayout(QStringView layout, std::optional<ListedRecord> kind);

}  // namespace ambrel::ui

#pragma once

#include "platform/widgets/Control.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ambrel::platform {

// A list of rows of cells. Columns take their widths from a widths text such as
// "100,340,90,100%": pixels, percentages of the list's width, and "*" or nothing for a share of
// what is left. Selection is single or multiple; Change follows it. CellBackgroundPaint and
// CellTextPaint let the window paint cells itself (cell coordinates), HeaderPressed may keep the
// list from sorting by the pressed heading, CellAction follows an edited or ticked cell.
//
// Settings: "ColumnCount" (int), "ColumnWidths" (text), "HasHeading" (bool), "Headings" (text,
// cells joined by tab), "SelectionType" (int: 0 single, 1 multiple), "DefaultRowHeight" (int),
// "SortedColumn" (int, -1 none), "ColumnsResizable", "ScrollBarVertical", "ScrollBarHorizontal",
// "Border", "EnableDragReorder" (bool: the operator drags rows up and down to reorder them), and
// "GridLinesHorizontal", "GridLinesVertical", "Hierarchical", "EnableDrag", "RequiresSelection"
// (accepted; the classic look). The table's text gives the first rows: lines joined by CR, cells
// by tab.
class ListBox : public Control {
public:
    enum ColumnType { Normal = 0, CheckBox = 2, Editable = 3 };

    explicit ListBox(QWidget* parent);

    int columnCount() const;
    void setColumnCount(int count);
    const QString& columnWidths() const { return widths_; }
    void setColumnWidths(const QString& widths);
    int columnWidth(int column) const;  // pixels, as laid out now
    bool hasHeading() const;
    void setHasHeading(bool shown);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);
    void setHeadings(const QStringList& headings);
    void setColumnType(int column, ColumnType type);
    void setDefaultRowHeight(int height);

    int rowCount() const;
    void addRow(const QStringList& cells);
    void addRow(const QString& firstCell) { addRow(QStringList{firstCell}); }
    // Appends many rows in one step, for long lists.
    void addRows(const QList<QStringList>& rows);
    void insertRow(int row, const QStringList& cells);
    // Moves a row with its cells and tag to another place and chooses it.
    void moveRow(int from, int to);
    void removeRow(int row);
    void deleteAllRows();
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    bool cellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool ticked);
    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    void editCell(int row, int column);

    int listIndex() const;  // the first chosen row, -1 when none
    void setListIndex(int row);
    bool selected(int row) const;
    void setSelected(int row, bool chosen);
    int selectedCount() const;
    void setMultipleSelection(bool multiple);

    // Rows that come a part at a time: `more` adds the next rows at the end and answers whether any
    // are left after them. It is asked when the operator scrolls within a screen of the last row,
    // and until it answers no before the list sorts. Replacing the rows (deleteAllRows, setText)
    // forgets it.
    void setMoreRows(std::function<bool()> more);
    // Adds the next part of the rows, if any are left; whether rows were added.
    bool fetchMore();
    void fetchAll();

    int sortedColumn() const { return sortedColumn_; }
    void setSortedColumn(int column);
    // Sorts every row, those still to come included: the list's own stable sort of the rows' texts,
    // or, where the rows come sorted from elsewhere, the rows given again in that order.
    void sort();
    // Rows that whoever gives them sorts (a database reading them in order a part at a time): a sort
    // asks `sorter` for the rows again in the order of a column's text, ascending or not, in place of
    // reading every row and sorting them here. Replacing the rows (deleteAllRows, setText) forgets it.
    void setSortedElsewhere(std::function<void(int column, bool ascending)> sorter);

    // The first row shown.
    int scrollPosition() const;
    void setScrollPosition(int row);

    QString text() const override;               // first cell of the chosen row
    void setText(const QString& rows) override;  // replaces the rows
    bool applySetting(std::string_view key, const SettingValue& value) override;

    QTreeWidget* view() const;
    ColumnType columnType(int column) const;
    void layoutColumns();

private:
    QTreeWidgetItem* item(int row) const;
    void prepare(QTreeWidgetItem* item) const;
    void headerPressed(int column);

    void scrolled();

    QString widths_;
    std::function<bool()> more_;
    std::function<void(int, bool)> sorter_;
    bool fetching_ = false;
    std::vector<ColumnType> types_;
    int sortedColumn_ = -1;
    bool ascending_ = true;
    bool quiet_ = false;  // cells changed by the program raise no CellAction
};

}  // namespace ambrel::platform

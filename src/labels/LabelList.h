#pragma once

#include <QString>

namespace ambrel::parselabels {

// The record of the program's own tables that a list row was made from: its table ("items",
// "users" or "locations") and its ID as stored.
struct RowRecord {
    QString table;
    QString id;
};

// The list that list jobs fill (the record list of the main window in the program): one row per
// label, the layout's headings, and its column widths ("10%,30%,60%").
class LabelList {
public:
    virtual ~LabelList();

    virtual void setColumnWidths(const QString& widths) = 0;
    virtual void setHeading(int column, const QString& text) = 0;
    // Appends a row whose first cell holds the text; returns the row's index.
    virtual int addRow(const QString& firstCell) = 0;
    virtual void setCell(int row, int column, const QString& text) = 0;
    // The record the row was made from, whatever its columns show; a list that opens no record
    // keeps nothing.
    virtual void setRowRecord(int /*row*/, const RowRecord& /*record*/) {}
    virtual int columnCount() const = 0;
};

}  // namespace ambrel::parselabels

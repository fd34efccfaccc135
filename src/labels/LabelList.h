#pragma once

#include <QString>

namespace ambrel::parselabels {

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
    virtual int columnCount() const = 0;
};

}  // namespace ambrel::parselabels

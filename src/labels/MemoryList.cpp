/*
 * Stores rows that grow only as far as their cells are set, so they may differ in length.
 */
#include "labels/MemoryList.h"

namespace ambrel::parselabels {

LabelList::~LabelList() = default;

int MemoryList::addRow(const QString& firstCell) {
    rows_.append(QStringList{firstCell});
    return int(rows_.size()) - 1;
}

void MemoryList::setCell(int row, int column, const QString& text) {
    // A cell outside the existing rows or the column count is dropped silently.
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_) return;
    QStringList& cells = rows_[row];
    while (cells.size() <= column) cells.append(QString());
    cells[column] = text;
}

}  // namespace ambrel::parselabels

#pragma once

#include "platform/Numbers.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ambrel::importstuff {

// The import wizard's column map and value options as the import reads them: the wizard page
// hands them over afresh between batches, so that a change made while the import runs applies
// from the next batch on.
struct ColumnMap {
    // Column 1 of the source list, row by row: a file column number (from 1), or "B" for a blank
    // line. Row r feeds target row r; row 0 is the ID.
    QStringList sources;
    // Column 1 of the target list, row by row (items: the numbers of rows 10 to 24 are read).
    QStringList targets;
    // Items: the name-order choice (0 "Import As Is", 1 to 6 the item field whose names turn round).
    int nameOrder = 0;
    // Items: the chosen date conversion's text.
    QString dateConversion;

    // The file column of a map row; 0 for a blank line, an empty cell or a row past the list.
    qint64 source(int row) const { return number(sources, sourceNumbers, row); }
    qint64 target(int row) const { return number(targets, targetNumbers, row); }

    // Reads the cells as numbers once, for a map that serves many records.
    void readNumbers() {
        sourceNumbers.clear();
        targetNumbers.clear();
        for (const QString& cell : sources) sourceNumbers.append(platform::leadingInteger(cell));
        for (const QString& cell : targets) targetNumbers.append(platform::leadingInteger(cell));
    }

    // The cells as numbers, once readNumbers() has read them.
    QList<qint64> sourceNumbers;
    QList<qint64> targetNumbers;

private:
    static qint64 number(const QStringList& cells, const QList<qint64>& numbers, int row) {
        if (row < numbers.size()) return numbers.at(row);
        return row < cells.size() ? platform::leadingInteger(cells.at(row)) : 0;
    }
};

}  // namespace ambrel::importstuff

/*
 * Keeps in plain containers what a job writes through the LabelList interface, so that the caller
 * can read it back afterwards. A row must be added before its cells are set, using the index
 * addRow returns.
 */
#pragma once

#include "labels/LabelList.h"

#include <QList>
#include <QMap>
#include <QStringList>

namespace ambrel::parselabels {

// A list held in memory: list jobs without a window, and the tests.
class MemoryList final : public LabelList {
public:
    explicit MemoryList(int columns = 30) : columns_(columns) {}

    void setColumnWidths(const QString& widths) override { widths_ = widths; }
    void setHeading(int column, const QString& text) override { headings_[column] = text; }
    int addRow(const QString& firstCell) override;
    void setCell(int row, int column, const QString& text) override;
    int columnCount() const override { return columns_; }

    const QString& columnWidths() const { return widths_; }
    // A column never given a heading reads as empty.
    QString heading(int column) const { return headings_.value(column); }
    const QList<QStringList>& rows() const { return rows_; }
    // Widths and headings stay; row indexes start from 0 again.
    void clear() { rows_.clear(); }

private:
    int columns_;
    QString widths_;
    QMap<int, QString> headings_;
    QList<QStringList> rows_;
};

}  // namespace ambrel::parselabels

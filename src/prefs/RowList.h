/*
 * Keeps rows and a selected row in plain members behind the PopupList interface.
 */
#pragma once

#include "prefs/PopupList.h"

#include <QStringList>

namespace ambrel::init {

// A pop-up list held in memory.
class RowList final : public PopupList {
public:
    RowList() = default;
    explicit RowList(QStringList rows) : rows_(std::move(rows)) {}

    void addRow(const QString& text) override { rows_ << text; }
    int rowCount() const override { return int(rows_.size()); }
    // A row outside the list reads as an empty string, because value() checks the range.
    QString rowText(int row) const override { return rows_.value(row); }
    int listIndex() const override { return index_; }
    void setListIndex(int row) override { index_ = row; }

    const QStringList& rows() const { return rows_; }

private:
    QStringList rows_;
    // Starts as no row; addRow never changes it.
    int index_ = -1;
};

}  // namespace ambrel::init

/*
 * Steps forward through rows held in memory, with fields counted from 1 and the end reached when
 * row_ equals the number of rows.
 */
#include "platform/MemoryRecordSet.h"

namespace ambrel::platform {

MemoryRecordSet::MemoryRecordSet(QStringList columns, QList<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

bool MemoryRecordSet::eof() const { return row_ >= rows_.size(); }

void MemoryRecordSet::moveNext() {
    if (!eof()) ++row_;
}

int MemoryRecordSet::fieldCount() const { return int(columns_.size()); }

QString MemoryRecordSet::fieldName(int position) const {
    if (position < 1 || position > columns_.size()) return {};
    return columns_.at(position - 1);
}

QVariant MemoryRecordSet::value(int position) const {
    if (eof() || position < 1) return {};
    const QVariantList& row = rows_.at(row_);
    // A row may be shorter than the column list; its absent fields read as an invalid QVariant.
    if (position > row.size()) return {};
    return row.at(position - 1);
}

void MemoryRecordSet::close() { row_ = rows_.size(); }

}  // namespace ambrel::platform

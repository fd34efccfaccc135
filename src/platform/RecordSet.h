#pragma once

#include "platform/DatabaseField.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace ambrel::platform {

// The rows of a query, positioned on the first row; the caller walks them with moveNext() until
// eof(). Fields are read by column name or by position, positions counted from 1.
class RecordSet {
public:
    RecordSet() = default;
    virtual ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    virtual bool eof() const = 0;
    virtual void moveNext() = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int position) const = 0;
    // The type the back end gives the column at the position; an invalid one where it tells none.
    virtual QMetaType fieldType(int) const { return {}; }
    // The current row's value at the position; invalid past the last row or column.
    virtual QVariant value(int position) const = 0;
    virtual void close() = 0;
    // Where the rows ended before their last because the back end refused to go on: its words;
    // empty otherwise.
    virtual QString failure() const { return {}; }

    // The column of that name (the program's one text comparison) in the current row; nothing
    // for a column the query did not select, or past the last row.
    virtual std::optional<DatabaseField> field(QStringView name) const;
    std::optional<DatabaseField> idxField(int position) const;
    // The position of the column of that name, or 0.
    int position(QStringView name) const;

private:
    // The columns' positions by folded name, made at the first look-up: a row read by name looks up
    // every column.
    mutable QHash<QString, int> positions_;
    mutable bool positionsKnown_ = false;
};

}  // namespace ambrel::platform

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace ambrel::databaseutils {

// The rows of a query answer from the database server, walked like any record set: it starts on
// the first row; columns are read by the names of the answer's first line or by position.
class ServerRecordSet {
public:
    ServerRecordSet(QStringList names, QList<QStringList> rows);

    bool eof() const { return current_ >= rows_.size(); }
    void moveNext();
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int fieldCount() const { return static_cast<int>(names_.size()); }
    const QStringList& fieldNames() const { return names_; }

    // The current row's value under the first field name that matches; none for a name the
    // answer does not have, or past the last row.
    std::optional<QString> field(QStringView name) const;
    // Counted from 1, in the order of the field names.
    std::optional<QString> idxField(int position) const;
    // Counted from 1; 0 when the name is not there.
    int position(QStringView name) const;

private:
    QStringList names_;
    QList<QStringList> rows_;
    qsizetype current_ = 0;
};

}  // namespace ambrel::databaseutils

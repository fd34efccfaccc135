#include "data/server/ServerRecordSet.h"

#include "platform/Text.h"

namespace ambrel::databaseutils {

ServerRecordSet::ServerRecordSet(QStringList names, QList<QStringList> rows)
    : names_(std::move(names)), rows_(std::move(rows)) {}

void ServerRecordSet::moveNext() {
    if (!eof()) ++current_;
}

std::optional<QString> ServerRecordSet::field(QStringView name) const { return idxField(position(name)); }

std::optional<QString> ServerRecordSet::idxField(int position) const {
    if (eof() || position < 1 || position > fieldCount()) return std::nullopt;
    // A short row lacks its last values; they read as empty rather than as a missing column.
    return rows_[current_].value(position - 1);
}

int ServerRecordSet::position(QStringView name) const {
    for (qsizetype i = 0; i < names_.size(); ++i) {
        if (platform::sameText(names_[i], name)) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace ambrel::databaseutils

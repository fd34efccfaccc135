#include "platform/RecordSet.h"

#include "platform/Text.h"

namespace ambrel::platform {

RecordSet::~RecordSet() = default;

int RecordSet::position(QStringView name) const {
    if (!positionsKnown_) {
        const int count = fieldCount();
        positions_.reserve(count);
        // The first of two columns of one name wins, as a search from the first column finds it.
        for (int position = count; position >= 1; --position)
            positions_.insert(foldedText(fieldName(position)), position);
        positionsKnown_ = fieldCount() > 0;
    }
    return positions_.value(foldedText(name), 0);
}

std::optional<DatabaseField> RecordSet::field(QStringView name) const {
    const int at = position(name);
    if (at == 0) return std::nullopt;
    return idxField(at);
}

std::optional<DatabaseField> RecordSet::idxField(int position) const {
    if (eof() || position < 1 || position > fieldCount()) return std::nullopt;
    return DatabaseField(fieldName(position), value(position));
}

}  // namespace ambrel::platform

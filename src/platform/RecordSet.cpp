#include "platform/RecordSet.h"

#include "platform/Text.h"

namespace ambrel::platform {

RecordSet::~RecordSet() = default;

int RecordSet::position(QStringView name) const {
    const int count = fieldCount();
    for (int position = 1; position <= count; ++position) {
        if (sameText(fieldName(position), name)) return position;
    }
    return 0;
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

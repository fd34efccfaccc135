#include "ui/main/ListedRecords.h"

#include "platform/widgets/ListBox.h"

namespace ambrel::ui {

void markListedRecord(platform::ListBox& list, int row, ListedRecord kind) {
    list.setRowTag(row, static_cast<int>(kind));
}

std::optional<ListedRecord> listedRecord(const platform::ListBox& list, int row) {
    if (row < 0 || row >= list.rowCount()) return std::nullopt;
    const QVariant tag = list.rowTag(row);
    if (!tag.isValid()) return std::nullopt;
    return static_cast<ListedRecord>(tag.toInt());
}

}  // namespace ambrel::ui

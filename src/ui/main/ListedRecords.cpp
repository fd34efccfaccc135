/*
 * Keeps what a list row stands for in a map in the row's tag. The mark and the opened record have
 * separate keys, and each setter reads the whole map, changes its own keys and writes it back, so
 * the two can be set in either order.
 */
#include "ui/main/ListedRecords.h"

#include "platform/widgets/ListBox.h"

#include <QVariantMap>

namespace ambrel::ui {

namespace {

// A row's tag holds its mark and the record it was made from, each when it has one.
const QString kMark = QStringLiteral("mark");
const QString kOpens = QStringLiteral("opens");
const QString kId = QStringLiteral("id");

QVariantMap tagOf(const platform::ListBox& list, int row) {
    // A row out of range reads as an empty map, so both getters return nothing for it.
    if (row < 0 || row >= list.rowCount()) return {};
    return list.rowTag(row).toMap();
}

}  // namespace

void markListedRecord(platform::ListBox& list, int row, ListedRecord kind) {
    QVariantMap tag = tagOf(list, row);
    tag.insert(kMark, static_cast<int>(kind));
    list.setRowTag(row, tag);
}

std::optional<ListedRecord> listedRecord(const platform::ListBox& list, int row) {
    const QVariant mark = tagOf(list, row).value(kMark);
    // Item is 0, so without this test a row with no mark would read as an item.
    if (!mark.isValid()) return std::nullopt;
    return static_cast<ListedRecord>(mark.toInt());
}

void setOpenedRecord(platform::ListBox& list, int row, const OpenedRecord& record) {
    QVariantMap tag = tagOf(list, row);
    tag.insert(kOpens, static_cast<int>(record.kind));
    tag.insert(kId, record.id);
    list.setRowTag(row, tag);
}

std::optional<OpenedRecord> openedRecord(const platform::ListBox& list, int row) {
    const QVariantMap tag = tagOf(list, row);
    const QVariant kind = tag.value(kOpens);
    if (!kind.isValid()) return std::nullopt;
    return OpenedRecord{.kind = static_cast<ListedRecord>(kind.toInt()), .id = tag.value(kId).toString()};
}

}  // namespace ambrel::ui

#pragma once

#include <QString>

#include <optional>

namespace ambrel::platform {
class ListBox;
}

namespace ambrel::ui {

// The kinds of record the record list ListBox1 may hold.
enum class ListedRecord { Item, User, Location };

// Marks a row of the record list as a record of one kind, as the fillers of registers and search
// hits put them in; rows without a mark (a report run into the list) name no record, so that
// nothing opens or deletes them as records.
void markListedRecord(platform::ListBox& list, int row, ListedRecord kind);
std::optional<ListedRecord> listedRecord(const platform::ListBox& list, int row);

// The record a row was made from (a report's row of a loan names its item), which a double click
// opens whatever column shows its ID; a row made otherwise names none.
struct OpenedRecord {
    ListedRecord kind;
    QString id;
};
void setOpenedRecord(platform::ListBox& list, int row, const OpenedRecord& record);
std::optional<OpenedRecord> openedRecord(const platform::ListBox& list, int row);

}  // namespace ambrel::ui

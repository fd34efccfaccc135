#pragma once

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

}  // namespace ambrel::ui

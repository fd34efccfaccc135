#pragma once

#include "details/DetailLists.h"

#include <optional>

namespace ambrel::platform {
class ListBox;
}

namespace ambrel::ui {

class MainWindow;

// The item page's detail lists in its list ListBox2, for the item on screen: the headings, one
// row per record (each tagged with the kind of record its column 2 names) and, for the booking
// history and the reservations, the holder line through the hidden field superuser.
void showDetailList(MainWindow& window, const databaseentry::DetailList& list);

// The five lists, read for the ID in Itemfield 0 (the holder from the holder field, the range from the
// date boxes datesearchstart and datesearchend).
void getitemhistory(MainWindow& window);
void getlocationhistory(MainWindow& window);
void getitemusers(MainWindow& window);
void getcomponentlist(MainWindow& window);
void getreservationlist(MainWindow& window);

// The depreciation schedule of the item on screen (Itemfield 32 to 34, as typed) into depvalues.
void calcdepreciation(MainWindow& window);

// The record that a row of a detail list names: its kind and the ID in its column 2. Nothing for
// a row without a tag or with a blank ID (the placeholder row).
struct DetailRowRecord {
    databaseentry::RowRecord kind;
    QString id;
};
std::optional<DetailRowRecord> detailRowRecord(const platform::ListBox& list, int row);

}  // namespace ambrel::ui

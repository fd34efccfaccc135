#pragma once

#include <QString>

namespace ambrel::ui {
class MainWindow;
}

// The record list page (page 3): the item and location registers, paging by the import module's
// page size (200 rows), the export of the list's layout, and the group delete of its chosen rows.
namespace ambrel::ui::recordpages {

// The count caption and the layout "Item List" in list mode, from the page start
// (from the first record when the record list is not shown). The page is not switched.
void getitemlist(MainWindow& window);
// The same with "Location List", always from the first record; then the
// record list is shown.
void getlocationlist(MainWindow& window);

// buttonitems 8 (next), 9 (previous) and 10 (first): moves the page start and refills the list
// that the page title names.
void pageRecordList(MainWindow& window, int command);
// buttonitems 11 (comma-separated) and 13 (tab-separated): the layout in force into a file.
void exportRecordList(MainWindow& window, int command);

// Deletes the records of the chosen rows after two questions.
void groupdelete(MainWindow& window);

}  // namespace ambrel::ui::recordpages

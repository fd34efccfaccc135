#pragma once

#include <QString>

namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::ui {
class MainWindow;
}

// The lists of the booking screen's module (mainmod) that fill the main window from the database:
// the items a user holds and the items at a location (on the record pages), one page of a search's
// records on the record list, and the overdue and user registers.
namespace ambrel::mainmod {

// ListBox4 of the user page, one row per item the user holds: booking date
// and time, ID, description, due-back date and the current loan's transaction number. A blank row
// when there is none.
void getuseritems(ui::MainWindow& w, const QString& userId);
// ListBox3 of the location page, one row per item kept at the location.
void getlocitems(ui::MainWindow& w, const QString& locationId);

// One page of a search's records
// (from importstuff::currentstartrecord, importstuff::grecordlimit rows) appended to ListBox1 with
// its headings, and the First, Previous and Next buttons set. The caller empties the list first.
void addtoitemlist(ui::MainWindow& w, platform::RecordSet& records);
void addtouserlist(ui::MainWindow& w, platform::RecordSet& records);
void addtolocationlist(ui::MainWindow& w, platform::RecordSet& records);

// The overdue register, the layout "Show Overdue Items" in the record list.
void getoverduenew(ui::MainWindow& w);
// The user register, the layout "User List", with the number of users.
void getuserlist(ui::MainWindow& w);

}  // namespace ambrel::mainmod

#pragma once

#include <QString>

#include <functional>

namespace ambrel::app {

// What the start-up and the menu commands ask of subsystems built apart from the application
// shell, besides the main window's methods (ui::MainServices). Each call starts empty (the shell
// then goes on as if it had found nothing to do); the subsystem installs its own when it starts.
struct ShellCalls {
    // desk::dbcount, the record store: the number of rows of "items", "users" or "locations";
    // 0 when the database cannot be opened.
    std::function<int(const QString& table)> dbcount;
    // datastore::recordalreadyexists, the record store: whether a record of that ID is stored in
    // that table's database (mode 2 shows nothing).
    std::function<bool(const QString& table, const QString& id, int mode)> recordalreadyexists;
    // ui::checkreorders, the stock functions: true when items at or below their reorder
    // level were listed on the record-list page.
    std::function<bool()> checkreorders;
    // desk::dbchangelocation, the booking engine: moves the item in the main window's itemid box to
    // the location in its userid box, with its own messages.
    std::function<bool()> dbchangelocation;
};

ShellCalls& shellCalls();
// Back to the empty calls (tests).
void resetShellCalls();

}  // namespace ambrel::app

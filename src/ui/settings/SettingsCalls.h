#pragma once

#include <QString>

#include <functional>

namespace ambrel::platform {
class ListBox;
}

namespace ambrel::ui {

// What the settings window asks of subsystems that are built apart from it. Each call starts
// empty (the window then goes on as if nothing had been done); the subsystem installs its own
// when it starts.
struct SettingsCalls {
    // mainmod::setupdatabases, the booking screen's module: applies the database page (read with
    // readDatabasePage), writes the connection file and runs the start-up again. 1 when the
    // databases were set up, 0 otherwise.
    std::function<int()> setupdatabases;
    // desk::checkinternetconnection, the internet item lookup: tries the lookup service and
    // tells the operator how it answered.
    std::function<void()> checkinternetconnection;
    // desk::resizepictures, the record pictures: copies the item rows and their pictures,
    // reduced, into the second item database, from the record number given (0 for all).
    std::function<void(int startRecord)> resizepictures;
    // ImportCommands::fillimportlist, the import: fills the import page's list of target fields for
    // "items", "users" or "locations".
    std::function<void(platform::ListBox& list, const QString& table)> fillimportlist;
    // The application shell's splash window, closed when the first-run road shows the welcome page.
    std::function<void()> closesplash;
};

SettingsCalls& settingsCalls();
// Back to the empty calls (tests).
void resetSettingsCalls();

}  // namespace ambrel::ui

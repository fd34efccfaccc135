/*
 * Hands out the main window settings in force: the installed window, or else a function-local
 * holder that is created on first use and keeps its values between calls.
 */
#include "prefs/MainWindowSettings.h"

#include "platform/Installed.h"
#include "prefs/MainWindowState.h"

namespace ambrel::init {

namespace {
using InstalledWindowSettings = platform::Installed<MainWindowSettings>;
}  // namespace

MainWindowSettings::~MainWindowSettings() = default;

MainWindowState& mainWindowHolder() {
    static MainWindowState holder;
    return holder;
}

MainWindowSettings& mainWindowSettings() { return InstalledWindowSettings::get(mainWindowHolder()); }

void setMainWindowSettings(MainWindowSettings* window) { InstalledWindowSettings::set(window); }

}  // namespace ambrel::init

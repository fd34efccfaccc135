#include "prefs/MainWindowSettings.h"

#include "prefs/MainWindowState.h"

namespace ambrel::init {

namespace {

MainWindowSettings*& installedWindow() {
    static MainWindowSettings* window = nullptr;
    return window;
}

}  // namespace

MainWindowSettings::~MainWindowSettings() = default;

MainWindowState& mainWindowHolder() {
    static MainWindowState holder;
    return holder;
}

MainWindowSettings& mainWindowSettings() {
    return installedWindow() != nullptr ? *installedWindow() : mainWindowHolder();
}

void setMainWindowSettings(MainWindowSettings* window) { installedWindow() = window; }

}  // namespace ambrel::init

#pragma once

#include <QString>

#include <functional>

namespace ambrel::init {

// The calls that loading the settings makes into subsystems built elsewhere. Each starts as a
// call that does nothing; the subsystem installs its own when it starts.
struct SettingsHooks {
    // Applies a personality's record titles to the main window.
    std::function<void(const QString& personality)> setdatanames;
    // Connects the second handheld reader on the port the setting
    // "quenby" names.
    std::function<void()> downloadquenby;
    // parselabels::SetLabelLayoutName with no pop-up: the layout file chosen for printing.
    std::function<void(const QString& path)> setLabelLayoutName;
};

SettingsHooks& settingsHooks();
// Back to the calls that do nothing (tests).
void resetSettingsHooks();

}  // namespace ambrel::init

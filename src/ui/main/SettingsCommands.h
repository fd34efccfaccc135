#pragma once

namespace ambrel::ui {

class MainWindow;

// What the settings window provides to the main window. The default does nothing; the settings
// window installs its own.
class SettingsCommands {
public:
    virtual ~SettingsCommands() = default;

    // The settings window turned to a topic (0 the default settings, 7 the
    // database settings).
    virtual void showprefs(MainWindow&, int /*topic*/) {}
};

}  // namespace ambrel::ui

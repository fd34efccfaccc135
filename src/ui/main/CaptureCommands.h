#pragma once

namespace ambrel::ui {

class MainWindow;

// What the camera provides to the main window's record pages. Every default does nothing.
class CaptureCommands {
public:
    virtual ~CaptureCommands() = default;

    // Shows the camera window; its picture goes to the record that the page title names.
    virtual void camwindow(MainWindow&) {}
};

}  // namespace ambrel::ui

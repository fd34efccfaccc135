#pragma once

#include "platform/Responder.h"
#include "platform/widgets/Window.h"

#include <string_view>

namespace ambrel::platform {
class StaticText;
class Timer;
}  // namespace ambrel::platform

namespace ambrel::ui {

// The program's busy windows: a notice beside the product logo, above an activity bar without an
// end. Each is one row of the table in BusyWindow.cpp.
enum class BusyKind {
    Progress,  // `Waiting`: "Processing ... Please wait" on the main screen, until its caller closes it
    Booking,   // `booking`: over the main window; closes itself a second after it was made
};

// What tells the busy windows apart.
struct BusyWindowRow {
    BusyKind kind;
    platform::WindowSpec window;
    std::string_view text;  // the notice it opens with
    int textWidth = 0;
    int barWidth = 0;
    // How long after it was made (or after its timer was set going again) it closes itself; 0 for
    // a window that stays until its user closes it.
    int closesAfterMs = 0;
};

// A busy window. It takes no input, has no title and no close box; its callers show it before a
// long operation, may change its text while they work, and close it at the end.
class BusyWindow : public platform::Window {
public:
    explicit BusyWindow(BusyKind kind);

    // The notice, a StaticText despite its name.
    [[nodiscard]] platform::StaticText& Canvas1() const;
    // The timer that closes the window; null for a window that does not close itself.
    [[nodiscard]] platform::Timer* closingTimer() const { return timer_; }

    // Hidden while the program waits for the operator (BusyWindowsAside), until its user shows it
    // again or gives it a new text.
    [[nodiscard]] bool putAside() const { return putAside_; }
    void setPutAside(bool aside) { putAside_ = aside; }

private:
    explicit BusyWindow(const BusyWindowRow& row);

    platform::Timer* timer_ = nullptr;
    bool putAside_ = false;
};

// Before each prompt that waits for the operator: every busy window that stays until its user
// closes it is hidden, so that none stands over or behind the message, question or dialog that
// ends or interrupts its work. A confirmation that closes itself a moment later stays.
class BusyWindowsAside final : public platform::PromptWatch {
public:
    void beforePrompt() override;
};

}  // namespace ambrel::ui

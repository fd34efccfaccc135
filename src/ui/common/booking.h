#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::platform {
class StaticText;
class Timer;
}  // namespace ambrel::platform

namespace ambrel::ui {

// The busy window: a line or two of text beside the product logo, above an activity bar, at the
// top edge of the main window. Its users show it, change its text while they work and close it;
// unless they switch its timer off, it closes itself one second after it was made (or after the
// timer was set going again), which the booking confirmation relies on.
class booking : public platform::Window {
public:
    booking();

    // The open busy window, or a new one (text "Initialising", timer armed).
    static booking& instance();
    static booking* existingInstance();

    // The message, a StaticText despite its name.
    platform::StaticText& Canvas1() const;
    platform::Timer& Timer1() const { return *Timer1_; }

    void Timer1_Action();

private:
    platform::Timer* Timer1_ = nullptr;
};

}  // namespace ambrel::ui

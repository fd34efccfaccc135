#pragma once

#include "platform/widgets/Window.h"

namespace ambrel::platform {
class Timer;
}

namespace ambrel::app {

// The splash window: a borderless white panel the size of the main window with the product
// picture, an activity bar and "Initialising ...". It is up while the program starts, and serves
// again as the About box without the bar and the text; a click on the picture closes it.
class splashscreen : public platform::Window {
public:
    splashscreen();

    // The open splash window, or a new one (shown at once).
    static splashscreen& instance();
    static splashscreen* existingInstance();
    // Closes the open splash window; without one, makes one and closes it, as every reference does.
    static void closeIt();

    platform::Timer& Timer1() const { return *Timer1_; }

    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseUp(int x, int y);
    void Canvas1_Open();

private:
    platform::Timer* Timer1_ = nullptr;
};

}  // namespace ambrel::app

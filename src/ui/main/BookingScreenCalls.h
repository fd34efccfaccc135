#pragma once

#include <functional>

namespace ambrel::platform {
class Window;
}

namespace ambrel::ui {

// What the booking screen asks of subsystems that are built apart from it. Each call starts empty
// (the booking screen then goes on as if nothing had been done); the subsystem installs its own
// when it starts.
struct BookingScreenCalls {
    // POS, the point of sale: its window reached by name (made and opened when it is not open),
    // shown modally in the despatch sales mode. The user lookup reads its customer ID field "EditField1" and
    // writes the customer address into member 33 of "statictext1".
    std::function<platform::Window&()> POS;
    // mobilewindow, the handheld readers: the reader window reached by name (made and opened when it
    // is not open). It has the due-back row "due" with the field "dueback".
    std::function<platform::Window&()> mobilewindow;
    // ui::dbattachcomponent, the component lists: links (0) or unlinks (1) the item in the
    // booking page's itemid to the master item in its userid.
    std::function<void(int unlink)> dbattachcomponent;
};

BookingScreenCalls& bookingScreenCalls();
// Back to the empty calls (tests).
void resetBookingScreenCalls();

}  // namespace ambrel::ui

#pragma once

#include "ui/main/BookingCommands.h"

namespace ambrel::ui {

// The booking screen's methods of the main window.
class BookingScreenCommands final : public BookingCommands {
public:
    void resetbookingscreen(main& w) override;
    void shippinglabel(main& w, int document) override;
    void multiitemmodeendbatch(main& w) override;
    void bookingsetup(main& w) override;
    bool lookupuser(main& w, int which) override;
};

// Installs the booking screen: its methods (MainServices) and the handlers of the booking page's
// and the money-box page's controls (MainHandlers).
void installBookingScreen();

}  // namespace ambrel::ui

#pragma once

namespace ambrel::ui {

class main;

// What the booking screen provides of the main window's methods. Every default does nothing.
class BookingCommands {
public:
    virtual ~BookingCommands() = default;

    virtual void resetbookingscreen(main&) {}
    virtual void shippinglabel(main&, int /*document*/) {}
    virtual void multiitemmodeendbatch(main&) {}
    virtual void bookingsetup(main&) {}
};

}  // namespace ambrel::ui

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
    void getuseritems(main& w, const QString& userId) override;
    void getlocitems(main& w, const QString& locationId) override;
    void addtoitemlist(main& w, platform::RecordSet& rows) override;
    void addtouserlist(main& w, platform::RecordSet& rows) override;
    void addtolocationlist(main& w, platform::RecordSet& rows) override;
    void mobileimport(main& w, int withDueBack) override;
    // The register lists what its layout's own query selects; the statement is not read.
    void getuserlist(main& w, const QString& statement) override;
    void getoverduenew(main& w) override;
};

// Installs the booking screen: its methods (MainServices) and the handlers of the booking page's
// and the money-box page's controls (MainHandlers).
void installBookingScreen();

}  // namespace ambrel::ui

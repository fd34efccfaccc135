#pragma once

#include "ui/main/BookingCommands.h"

namespace ambrel::ui {

// The booking screen's methods of the main window.
class BookingScreenCommands final : public BookingCommands {
public:
    void resetbookingscreen(MainWindow& w) override;
    void shippinglabel(MainWindow& w, int document) override;
    void multiitemmodeendbatch(MainWindow& w) override;
    void endbatch(MainWindow& w, const QString& userId, const QString& number) override;
    void bookingsetup(MainWindow& w) override;
    bool lookupuser(MainWindow& w, int which) override;
    void getuseritems(MainWindow& w, const QString& userId) override;
    void getlocitems(MainWindow& w, const QString& locationId) override;
    void addtoitemlist(MainWindow& w, platform::RecordSet& rows) override;
    void addtouserlist(MainWindow& w, platform::RecordSet& rows) override;
    void addtolocationlist(MainWindow& w, platform::RecordSet& rows) override;
    void mobileimport(MainWindow& w, int withDueBack) override;
    // The register lists what its layout's own query selects; the statement is not read.
    void getuserlist(MainWindow& w, const QString& statement) override;
    void getoverduenew(MainWindow& w) override;
};

// Installs the booking screen: its methods (MainServices) and the handlers of the booking page's
// and the money-box page's controls (MainHandlers).
void installBookingScreen();

}  // namespace ambrel::ui

#pragma once

#include <QString>

namespace ambrel::platform {
class RecordSet;
}

namespace ambrel::ui {

class MainWindow;

// What the booking screen provides of the main window's methods. Every default does nothing.
class BookingCommands {
public:
    virtual ~BookingCommands() = default;

    virtual void resetbookingscreen(MainWindow&) {}
    virtual void shippinglabel(MainWindow&, int /*document*/) {}
    virtual void multiitemmodeendbatch(MainWindow&) {}
    // The end of the batch of that user and transaction number (a handheld batch's).
    virtual void endbatch(MainWindow&, const QString& /*userId*/, const QString& /*number*/) {}
    virtual void bookingsetup(MainWindow&) {}

    // The lists of the record pages: the items that a user holds (ListBox4), and the items at a
    // location (ListBox3).
    virtual void getuseritems(MainWindow&, const QString& /*userId*/) {}
    virtual void getlocitems(MainWindow&, const QString& /*locationId*/) {}
    // The record list (ListBox1) filled with the items, users or locations that a search found, from
    // the rows' first row on.
    virtual void addtoitemlist(MainWindow&, platform::RecordSet& /*rows*/) {}
    virtual void addtouserlist(MainWindow&, platform::RecordSet& /*rows*/) {}
    virtual void addtolocationlist(MainWindow&, platform::RecordSet& /*rows*/) {}

    // The handheld reader window, modal, as the booking screen; 1 shows its
    // due-back row filled with the default due date, any other value hides it.
    virtual void mobileimport(MainWindow&, int /*withDueBack*/) {}
    // The user register into the record list, page 3 shown.
    virtual void getuserlist(MainWindow&, const QString& /*statement*/) {}
    // The overdue list into the record list, page 3 shown.
    virtual void getoverduenew(MainWindow&) {}
    // Shows the user of userid on the booking page (0) or of the till (1).
    virtual bool lookupuser(MainWindow&, int /*which*/) { return true; }
};

}  // namespace ambrel::ui

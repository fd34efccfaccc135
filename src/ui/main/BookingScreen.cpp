/*
 * Connects the booking screen to the main window. Installing it puts one command object into the
 * shared services, whose methods forward to free functions of bookingpage, and of mainmod for
 * lookups, lists and the handheld import, and registers the page's event handlers under names made
 * of control and event, such as "userid_KeyDown". The helpers at the top wrap plain functions in
 * the handlers' common signature, where the bool returned tells whether the event is consumed.
 */
#include "ui/main/BookingScreen.h"

#include "ui/main/BookingLookups.h"
#include "ui/main/BookingPage.h"
#include "ui/main/HandheldImport.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MoneyBoxEntry.h"
#include "ui/main/RecordLists.h"

#include <QPainter>

namespace ambrel::ui {

namespace {

using platform::EventArgs;

// A handler of a key: true consumes it.
void onKey(std::string_view name, bool (*handler)(MainWindow&, const QString&)) {
    // The lambda keeps its own copy of the function pointer, so it stays usable after onKey has
    // returned. The key reaches the function as the event's text.
    MainHandlers::set(name, [handler](MainWindow& w, EventArgs& args) { return handler(w, args.text); });
}

// A mouse-down that takes the click, so that the mouse-up follows.
void takesClick(std::string_view name) {
    MainHandlers::set(name, [](MainWindow&, EventArgs&) { return true; });
}

// A handler of an event that gives no result and consumes nothing.
void onEvent(std::string_view name, void (*handler)(MainWindow&)) {
    MainHandlers::set(name, [handler](MainWindow& w, EventArgs&) {
        handler(w);
        return false;
    });
}

// Gives a picker its three handlers: for "Canvas3" these are Canvas3_Paint, Canvas3_MouseDown and
// Canvas3_MouseUp. The press only takes the click; the list or calendar opens on release.
void pickerButton(std::string_view control, void (*mouseUp)(MainWindow&)) {
    const std::string name(control);
    MainHandlers::set(name + "_Paint", [](MainWindow&, EventArgs& args) {
        // The painter's window is the area being painted, so one handler serves buttons of
        // different sizes.
        const QRect area = args.painter->window();
        bookingpage::pickerButton_Paint(*args.painter, area.width(), area.height());
        return false;
    });
    takesClick(name + "_MouseDown");
    onEvent(name + "_MouseUp", mouseUp);
}

}  // namespace

// The namespace before each call is needed: inside a method the bare name finds the method itself
// first, and the call would recurse without end.
void BookingScreenCommands::resetbookingscreen(MainWindow& w) { bookingpage::resetbookingscreen(w); }
void BookingScreenCommands::shippinglabel(MainWindow& w, int document) { bookingpage::shippinglabel(w, document); }
void BookingScreenCommands::multiitemmodeendbatch(MainWindow& w) { bookingpage::multiitemmodeendbatch(w); }
void BookingScreenCommands::endbatch(MainWindow& w, const QString& userId, const QString& number) {
    bookingpage::endbatch(w, userId, number);
}
void BookingScreenCommands::bookingsetup(MainWindow& w) { bookingpage::bookingsetup(w); }
bool BookingScreenCommands::lookupuser(MainWindow& w, int which) { return mainmod::lookupuser(w, which); }
void BookingScreenCommands::getuseritems(MainWindow& w, const QString& userId) { mainmod::getuseritems(w, userId); }
void BookingScreenCommands::getlocitems(MainWindow& w, const QString& locationId) {
    mainmod::getlocitems(w, locationId);
}
void BookingScreenCommands::addtoitemlist(MainWindow& w, platform::RecordSet& rows) { mainmod::addtoitemlist(w, rows); }
void BookingScreenCommands::addtouserlist(MainWindow& w, platform::RecordSet& rows) { mainmod::addtouserlist(w, rows); }
void BookingScreenCommands::addtolocationlist(MainWindow& w, platform::RecordSet& rows) {
    mainmod::addtolocationlist(w, rows);
}
void BookingScreenCommands::mobileimport(MainWindow& w, int withDueBack) { mainmod::mobileimport(w, withDueBack); }
void BookingScreenCommands::getuserlist(MainWindow& w, const QString& /*statement*/) { mainmod::getuserlist(w); }
void BookingScreenCommands::getoverduenew(MainWindow& w) { mainmod::getoverduenew(w); }

void installBookingScreen() {
    // Replaces the booking service that stood there before.
    MainServices::current().booking = std::make_shared<BookingScreenCommands>();

    onKey("userid_KeyDown", &bookingpage::userid_KeyDown);
    onKey("itemid_KeyDown", &bookingpage::itemid_KeyDown);
    onKey("BookQuantity_KeyDown", &bookingpage::BookQuantity_KeyDown);
    onKey("dueback_KeyDown", &bookingpage::dueback_KeyDown);
    onEvent("userid_TextChange", &bookingpage::userid_TextChange);
    onEvent("itemid_TextChange", &bookingpage::itemid_TextChange);

    // The two Canvas10 panels share this handler, and the index passed on tells the banner from
    // the strip.
    MainHandlers::set("Canvas10_Paint", [](MainWindow& w, EventArgs& args) {
        bookingpage::Canvas10_Paint(w, args.index, *args.painter);
        return false;
    });
    takesClick("Canvas10_MouseDown");
    pickerButton("Canvas3", &bookingpage::Canvas3_MouseUp);
    pickerButton("Canvas14", &bookingpage::Canvas14_MouseUp);
    pickerButton("Canvas15", &bookingpage::Canvas15_MouseUp);
    MainHandlers::set("Canvas13_Paint", [](MainWindow& w, EventArgs& args) {
        bookingpage::Canvas13_Paint(w, *args.painter);
        return false;
    });
    // The index must be passed on, as it decides where the date goes: 1 fills the report filter
    // field, another index the due-back field.
    MainHandlers::set("CalBlock1_DateMade", [](MainWindow& w, EventArgs& args) {
        bookingpage::CalBlock1_DateMade(w, args.index);
        return false;
    });

    // The money-box fields use the same key wrapper as the booking page, so true from their
    // handlers consumes the key as well.
    onKey("EditField1_KeyDown", &moneybox::EditField1_KeyDown);
    onKey("EditField2_KeyDown", &moneybox::EditField2_KeyDown);
    onKey("EditField5_KeyDown", &moneybox::EditField5_KeyDown);
    onKey("EditField6_KeyDown", &moneybox::EditField6_KeyDown);
    onKey("EditField7_KeyDown", &moneybox::EditField7_KeyDown);
    MainHandlers::set("EditField7_GotFocus", [](MainWindow& w, EventArgs&) {
        moneybox::EditField7_GotFocus(w);
        return false;
    });
}

}  // namespace ambrel::ui

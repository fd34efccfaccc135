#pragma once

#include <QString>

#include <optional>
#include <span>

// The booking modes: the setting bookingmode, the position in the settings list from "Book In/Out"
// to "Attendance Manager (No Book In)". One row a mode says what it changes in the booking engine,
// on the booking page and in the booking menus, so that no other file tests a mode's number.
namespace ambrel {

enum class BookingMode : int {
    BookInOut = 0,
    DespatchBookInOut = 1,
    TimeKeeper = 2,
    TimeKeeperInOut = 3,
    SeparateBookInOut = 4,
    DespatchSeparateBookInOut = 5,
    LocationManager = 6,
    DespatchSerialNumbers = 7,
    DespatchSales = 8,
    OperationManager = 9,
    ProcessManager = 10,
    SingleScan = 11,
    AttendanceManager = 12,
};

// The booking kind of the time keeper "**TIME".
enum class TimeKeeping { None, NoBookIn, BookInOut };

// What the booking page's quantity box holds.
enum class QuantityBox { Quantity, SerialNumber, Stage };

// The status that a recorded booking gives the log row and the item.
enum class RecordedStatus {
    Direction,    // "IN" or "OUT"
    ProcessName,  // the setting processname
    Stage,        // the stage typed into the quantity box
};

enum class Visibility { Unchanged, Shown, Hidden };
// What an item lookup does with the quantity row: shown while the item's availability line says
// something, always, never, or shown with it and else left as it was.
enum class LookupQuantityRow { ByAvailability, Always, Never, WithAvailability };
enum class EntryField { userid, itemid };

// What a booking menu begins with; None offers no booking row at all.
enum class MenuLead { Combined, OutThenIn, InThenOut, Process, Attendance, None };

struct BookingModeRow {
    BookingMode mode = BookingMode::BookInOut;
    QString name;  // the settings list's row

    // The booking engine.
    // A booking with a user is recorded as a book-in that leaves the stock alone.
    bool recordsUserBookings = false;
    TimeKeeping timeKeeping = TimeKeeping::None;
    QuantityBox quantityBox = QuantityBox::Quantity;
    // A source of 0 or more names a row of the point-of-sale list.
    bool saleRows = false;
    RecordedStatus recordedStatus = RecordedStatus::Direction;
    // A book-in of a reserved item tells the operator who is waiting.
    bool reservationNote = true;

    // The booking page's set-up. The point-of-sale window opens instead of the page.
    bool pointOfSale = false;
    // The quantity row's caption (ScreenText 2) after "Quantity" was written; nullopt keeps it.
    std::optional<QString> quantityCaption;
    Visibility quantityRow = Visibility::Unchanged;
    // The due-back row's caption (ScreenText 3); nullopt keeps it.
    std::optional<QString> dueCaption;
    Visibility dueRow = Visibility::Hidden;
    // The user field and its caption: hidden fields carry a preset ID and an empty caption.
    bool userField = true;
    QString presetUser;     // "**TIME", "000001"
    QString presetDueBack;  // "**LOC"
    EntryField focus = EntryField::userid;
    bool userListButton = true;
    bool itemListButton = true;
    // The item lookup.
    LookupQuantityRow lookupQuantityRow = LookupQuantityRow::ByAvailability;
    // The page's reset. The quantity row keeps its visibility (else it is hidden); the user field is
    // shown again (even where set-up hid it) unless the mode never shows it; the user stays on the
    // page between actions even outside the despatch way of working; the preset user is written anew.
    bool keepsQuantityRow = false;
    bool resetShowsUserField = true;
    bool keepsUser = false;
    bool resetPresetsUser = false;
    // The mode works the despatch way whatever the setting multiitem says.
    bool despatch = false;

    // The booking menus: the home menu's booking button, the navigation bar's, the menu bar's
    // Navigation menu and the handheld reader's command menu each group the modes their own way.
    MenuLead homeLead = MenuLead::Combined;
    MenuLead barLead = MenuLead::Combined;
    MenuLead menuBarLead = MenuLead::Combined;
    MenuLead readerLead = MenuLead::OutThenIn;
    // No location, stock, component, reservation and money-box rows.
    bool shortMenus = false;
    // The booking buttons read "Process", and so does the booking page's title.
    bool processButtons = false;
    bool processTitle = false;
};

// Every mode in the order of the settings list.
std::span<const BookingModeRow> bookingModeRows();
const BookingModeRow& bookingModeRow(BookingMode mode);
// A stored number outside the list books as the plain mode.
BookingMode bookingModeOf(int setting);

// The mode in the settings, and its row.
BookingMode currentBookingMode();
const BookingModeRow& currentBookingModeRow();

}  // namespace ambrel

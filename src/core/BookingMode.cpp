/*
 * Keeps what each booking mode changes in one constant table and finds the row for a mode. The
 * stored setting bookingmode goes through bookingModeOf(), which turns a number outside the table
 * into BookInOut, and the mode is then the index with which bookingModeRow() reads the table. The
 * table is built once and not changed, while the setting is read anew at each call.
 */
#include "core/BookingMode.h"

#include "core/Init.h"

#include <array>

namespace ambrel {

namespace {

// Some rows set this caption although they hide the due-back row, as ProcessManager does: caption
// and visibility are chosen apart.
const QString kDueBack = QStringLiteral("Due Back");
// Both time keeper rows preset this ID with the user field hidden, and keep the user between
// actions.
const QString kTimeKeeper = QStringLiteral("**TIME");
// Preset by LocationManager and OperationManager, the two rows that also blank the due-back
// caption.
const QString kLocationDueBack = QStringLiteral("**LOC");
// SingleScan keeps the user field hidden even after a reset, so its row also has the reset write
// this ID anew.
const QString kSingleScanUser = QStringLiteral("000001");

using enum BookingMode;

// A row's position must equal its mode's number, since the lookup goes by position and does not
// compare the mode member. A new mode needs its enum number, its row at that place and a larger
// array size; a size larger than the rows given would leave default rows with an empty name at the
// end. A field that a row leaves out takes the default in BookingModeRow: DespatchSales names no
// dueCaption, so the caption stays as it was, whereas OperationManager gives an empty QString,
// which blanks it.
const std::array<BookingModeRow, 13>& rows() {
    // Built on the first call from the strings above, so an initialiser of a global in another
    // file must not call this before they exist.
    static const std::array<BookingModeRow, 13> table = {{
        {.mode = BookInOut, .name = QStringLiteral("Book In/Out"), .dueCaption = kDueBack, .dueRow = Visibility::Shown},
        {.mode = DespatchBookInOut,
         .name = QStringLiteral("Despatch Book In/Out"),
         .dueCaption = kDueBack,
         .dueRow = Visibility::Shown},
        {.mode = TimeKeeper,
         .name = QStringLiteral("Time Keeper (No Book In)"),
         .timeKeeping = TimeKeeping::NoBookIn,
         .dueRow = Visibility::Hidden,
         .userField = false,
         .presetUser = kTimeKeeper,
         .focus = EntryField::itemid,
         .userListButton = false,
         .itemListButton = false,
         .keepsUser = true,
         .readerLead = MenuLead::None,
         .shortMenus = true},
        {.mode = TimeKeeperInOut,
         .name = QStringLiteral("Time Keeper (Book In/Out)"),
         .timeKeeping = TimeKeeping::BookInOut,
         .dueRow = Visibility::Hidden,
         .userField = false,
         .presetUser = kTimeKeeper,
         .focus = EntryField::itemid,
         .userListButton = false,
         .itemListButton = false,
         .keepsUser = true},
        {.mode = SeparateBookInOut,
         .name = QStringLiteral("Seperate Book In/Out"),
         .dueCaption = kDueBack,
         .dueRow = Visibility::Shown,
         .homeLead = MenuLead::OutThenIn,
         .barLead = MenuLead::OutThenIn,
         .menuBarLead = MenuLead::InThenOut},
        {.mode = DespatchSeparateBookInOut,
         .name = QStringLiteral("Despatch Seperate Book In/Out"),
         .dueCaption = kDueBack,
         .dueRow = Visibility::Shown,
         .homeLead = MenuLead::OutThenIn,
         .barLead = MenuLead::OutThenIn,
         .menuBarLead = MenuLead::InThenOut},
        {.mode = LocationManager,
         .name = QStringLiteral("Location Manager (No Book In)"),
         .recordsUserBookings = true,
         .dueCaption = QString(),
         .dueRow = Visibility::Hidden,
         .presetDueBack = kLocationDueBack,
         .readerLead = MenuLead::None,
         .shortMenus = true},
        {.mode = DespatchSerialNumbers,
         .name = QStringLiteral("Despatch with Serial Numbers Seperate Book In/Out"),
         .quantityBox = QuantityBox::SerialNumber,
         .quantityCaption = QStringLiteral("Serial Number"),
         .quantityRow = Visibility::Shown,
         .dueCaption = kDueBack,
         .dueRow = Visibility::Hidden,
         .lookupQuantityRow = LookupQuantityRow::Always,
         .keepsQuantityRow = true,
         .keepsUser = true,
         .despatch = true,
         .homeLead = MenuLead::OutThenIn,
         .barLead = MenuLead::OutThenIn,
         .menuBarLead = MenuLead::InThenOut},
        // The home button books in and out together here, the bar and the menu bar apart.
        {.mode = DespatchSales,
         .name = QStringLiteral("Despatch Sales Manager"),
         .saleRows = true,
         .pointOfSale = true,
         .quantityRow = Visibility::Shown,
         .userListButton = false,
         .itemListButton = false,
         .barLead = MenuLead::OutThenIn,
         .menuBarLead = MenuLead::InThenOut},
        // The process mode; the menu bar processes in this mode only.
        {.mode = OperationManager,
         .name = QStringLiteral("Operation Manager (Record and Time)"),
         .recordsUserBookings = true,
         .recordedStatus = RecordedStatus::ProcessName,
         .reservationNote = false,
         .dueCaption = QString(),
         .dueRow = Visibility::Hidden,
         .presetDueBack = kLocationDueBack,
         .lookupQuantityRow = LookupQuantityRow::Never,
         .homeLead = MenuLead::Process,
         .barLead = MenuLead::Process,
         .menuBarLead = MenuLead::Process,
         .readerLead = MenuLead::Process,
         .shortMenus = true,
         .processButtons = true,
         .processTitle = true},
        {.mode = ProcessManager,
         .name = QStringLiteral("Process Manager (Record Stage and Time)"),
         .recordsUserBookings = true,
         .quantityBox = QuantityBox::Stage,
         .recordedStatus = RecordedStatus::Stage,
         .reservationNote = false,
         .quantityCaption = QStringLiteral("Stage"),
         .quantityRow = Visibility::Shown,
         .dueCaption = kDueBack,
         .dueRow = Visibility::Hidden,
         .lookupQuantityRow = LookupQuantityRow::WithAvailability,
         .keepsQuantityRow = true,
         .homeLead = MenuLead::Process,
         .barLead = MenuLead::Process,
         .readerLead = MenuLead::Process,
         .shortMenus = true,
         .processTitle = true},
        // Apart on the buttons, together on the menu bar.
        {.mode = SingleScan,
         .name = QStringLiteral("Single Scan Seperate Book In/Out"),
         .quantityCaption = QString(),
         .quantityRow = Visibility::Hidden,
         .dueCaption = kDueBack,
         .dueRow = Visibility::Hidden,
         .userField = false,
         .presetUser = kSingleScanUser,
         .focus = EntryField::itemid,
         .userListButton = false,
         .resetShowsUserField = false,
         .resetPresetsUser = true,
         .homeLead = MenuLead::OutThenIn,
         .barLead = MenuLead::OutThenIn},
        {.mode = AttendanceManager,
         .name = QStringLiteral("Attendance Manager (No Book In)"),
         .recordsUserBookings = true,
         .dueCaption = kDueBack,
         .dueRow = Visibility::Shown,
         .homeLead = MenuLead::Attendance,
         .barLead = MenuLead::Attendance,
         .readerLead = MenuLead::Attendance,
         .shortMenus = true},
    }};
    return table;
}

}  // namespace

// The span views the static table without copying it, and a row's index in it is the number that
// bookingmode stores.
std::span<const BookingModeRow> bookingModeRows() { return rows(); }

// at() throws std::out_of_range for a value with no row, so a raw number has to pass
// bookingModeOf() first.
const BookingModeRow& bookingModeRow(BookingMode mode) { return rows().at(static_cast<std::size_t>(mode)); }

BookingMode bookingModeOf(int setting) {
    // Taking the limit from the table keeps range and rows in step: with 13 rows, 12 gives
    // AttendanceManager, while 13 and -1 give BookInOut.
    return setting >= 0 && setting < int(rows().size()) ? static_cast<BookingMode>(setting) : BookInOut;
}

BookingMode currentBookingMode() { return bookingModeOf(init::prefsdictionary.integer(QStringLiteral("bookingmode"))); }

// A caller that holds on to this reference keeps the old mode's row after the setting changes.
const BookingModeRow& currentBookingModeRow() { return bookingModeRow(currentBookingMode()); }

}  // namespace ambrel

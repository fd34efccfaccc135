#pragma once

#include <QString>

#include <optional>
#include <vector>

// What each booking mode (the setting bookingmode, 0 to 12, the position in the settings list from
// "Book In/Out" to "Attendance Manager (No Book In)") makes of the booking page: how the page is
// prepared when it opens, and what the reset after each action keeps. One row a mode; a mode
// without a row of its own (0, 1, 4, 5, 12 and numbers outside 0 to 12) works as mode 0.
namespace ambrel::mainmod {

enum class Visibility { Unchanged, Shown, Hidden };
// What an item lookup does with the quantity row: shown while the item's availability line says
// something, always, never, or shown with it and else left as it was.
enum class LookupQuantityRow { ByAvailability, Always, Never, WithAvailability };
enum class EntryField { userid, itemid };

struct BookingPageMode {
    // The modes of the row; a mode that no row lists takes the last row.
    std::vector<int> modes;

    // Set-up. The point-of-sale window opens instead of the page (the quantity row is shown first).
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

    // Reset. The quantity row keeps its visibility (else it is hidden); the user field is shown
    // again (even where set-up hid it) unless the mode never shows it; the user stays on the page
    // between actions even outside the despatch way of working; the preset user is written anew.
    bool keepsQuantityRow = false;
    bool resetShowsUserField = true;
    bool keepsUser = false;
    bool resetPresetsUser = false;
    // The mode works the despatch way whatever the setting multiitem says.
    bool despatch = false;
};

// The row of a mode.
const BookingPageMode& bookingPageMode(int mode);
// The row of the mode in the settings.
const BookingPageMode& currentBookingPageMode();

// The despatch way of working (multiitem on, or a despatch mode): the user and the transaction
// number stay on the page from item to item until the batch ends.
bool despatchModes();

// Preset IDs: the time keeper of modes 2 and 3, the due-back text of the location modes, the one
// user of single-scan mode.
inline constexpr char16_t kTimeKeeper[] = u"**TIME";
inline constexpr char16_t kLocationDueBack[] = u"**LOC";
inline constexpr char16_t kSingleScanUser[] = u"000001";

// Modes whose numbers other parts of the booking screen test.
inline constexpr int kSerialNumberMode = 7;
inline constexpr int kSalesMode = 8;
inline constexpr int kOperationMode = 9;
inline constexpr int kStageMode = 10;

int currentBookingMode();

// The quantity row after an item lookup whose availability line is or is not empty.
Visibility quantityRowAfterLookup(const BookingPageMode& mode, bool availability);

}  // namespace ambrel::mainmod

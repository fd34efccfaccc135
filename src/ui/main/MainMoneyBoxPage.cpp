/*
 * Describes one page of the main window as a list of rows, which moneyBoxPageRows builds and
 * returns as plain values without touching a window. Small helpers fix the look that rows of one
 * sort share; the calls chained onto them add parent, position, text, keyboard order and events.
 * In each group the rectangle comes first and the rows that name it as their parent follow.
 */
#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 8, the money-box menu: the user buttons, the preferences, import and quit buttons, a box for
// crediting a user's balance and one for withdrawing from it (each a user ID and an amount), and
// the user search field, each group on a white rounded rectangle with a coloured border.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kMoneyBoxPage = 8;

// The chained set() works on a temporary Row, so its result is moved into the returned Row before
// that temporary ends with the statement. The border colour is the one thing that differs between
// the groups, apart from name and position.
Row group(std::string_view name, Rgb border) {
    return std::move(Row(platform::kinds::RoundRectangle, name)
                         .set({{"FillColor", kWhite},
                               {"BorderWidth", 5},
                               {"BorderColor", border},
                               {"OvalWidth", 14},
                               {"OvalHeight", 14}}));
}
// The buttons share the name Box3, so the index is what tells them apart. On this page just the
// User button passes 1 for popup.
Row moneyBoxButton(int index, int popup) { return box("Box3", index, {.popup = popup}); }
Row moneyBoxCaption(int index, int size, Align align) {
    return std::move(label("ScreenText", index).font(arialBold(size)).align(align));
}
Row moneyBoxEntry(std::string_view name, int size) { return std::move(field(name).font(arial(size))); }

// Shared by the two user ID fields, EditField1 and EditField6; the amount fields carry no help
// text.
constexpr std::string_view kMoneyBoxIdHelp = "Scan or type the ID here then press return";

}  // namespace

Rows moneyBoxPageRows() {
    // These names must match the ones given to group() below, since the rows find their rectangle
    // by name.
    constexpr ParentRef kUsers{"RoundRectangle1"}, kOthers{"RoundRectangle6"}, kCredit{"RoundRectangle3"},
        kWithdrawal{"RoundRectangle4"}, kSearch{"RoundRectangle5"};
    // Positions of child rows count from the same origin as those of their rectangle, not from its
    // corner: the User button at 65, 186 sits 8 to the right of and 9 below the corner at 57, 177.
    // Moving a group therefore means moving its rows as well. Tab numbers start again at 0 in the
    // credit and withdrawal groups.
    return {
        group("RoundRectangle1", platform::hexColor(0x33cccc)).in(kPages, kMoneyBoxPage).at(57, 177, 112, 135),
        moneyBoxButton(7, 1).in(kUsers).at(65, 186, 95, 16).text("User"),
        moneyBoxButton(9, 0).in(kUsers).at(66, 264, 95, 16).text("User Reports"),
        moneyBoxButton(13, 0).in(kUsers).at(65, 206, 95, 16).text("New User"),
        moneyBoxButton(15, 0).in(kUsers).at(66, 287, 95, 16).text("Admin Reports"),
        group("RoundRectangle6", platform::hexColor(0xffcc99)).in(kPages, kMoneyBoxPage).at(56, 405, 112, 90),
        moneyBoxButton(8, 0).in(kOthers).at(64, 413, 95, 16).text("Preferences"),
        moneyBoxButton(11, 0).in(kOthers).at(63, 469, 95, 16).text("Quit"),
        moneyBoxButton(14, 0).in(kOthers).at(64, 440, 95, 16).text("Import"),

        // Credit: the user ID comes first in the keyboard order.
        group("RoundRectangle3", platform::hexColor(0xfbec05)).in(kPages, kMoneyBoxPage).at(529, 123, 289, 157),
        moneyBoxEntry("EditField1", 10)
            .in(kCredit)
            .at(642, 190, 150, 20)
            .help(kMoneyBoxIdHelp)
            .tab(0)
            .on({Event::KeyDown}),
        moneyBoxEntry("EditField2", 10).in(kCredit).at(641, 236, 150, 20).tab(1).on({Event::KeyDown}),
        moneyBoxCaption(17, 12, Align::Right).in(kCredit).at(550, 192, 80, 15).text("User ID:"),
        moneyBoxCaption(18, 12, Align::Right).in(kCredit).at(550, 240, 80, 15).text("Amount:"),
        moneyBoxCaption(19, 14, Align::Left).in(kCredit).at(549, 146, 80, 15).text("Credit"),

        // Withdrawal: the amount comes first in the keyboard order.
        group("RoundRectangle4", platform::hexColor(0xff6600)).in(kPages, kMoneyBoxPage).at(535, 348, 289, 157),
        moneyBoxCaption(21, 12, Align::Right).in(kWithdrawal).at(556, 459, 80, 15).text("Amount:"),
        moneyBoxCaption(22, 12, Align::Right).in(kWithdrawal).at(556, 411, 80, 15).text("User ID:"),
        moneyBoxEntry("EditField5", 10)
            .in(kWithdrawal)
            .at(647, 455, 150, 20)
            .tab(0)
            .on({Event::TextChange, Event::KeyDown}),
        moneyBoxEntry("EditField6", 10)
            .in(kWithdrawal)
            .at(648, 409, 150, 20)
            .help(kMoneyBoxIdHelp)
            .tab(1)
            .on({Event::TextChange, Event::KeyDown}),
        moneyBoxCaption(20, 14, Align::Left).in(kWithdrawal).at(553, 370, 80, 15).text("Withdrawal"),

        group("RoundRectangle5", platform::hexColor(0xff66ff)).in(kPages, kMoneyBoxPage).at(58, 105, 300, 35),
        moneyBoxEntry("EditField7", 12).in(kSearch).at(156, 113, 190, 20).on({Event::GotFocus, Event::KeyDown}),
        moneyBoxCaption(23, 12, Align::Right).in(kSearch).at(69, 115, 80, 15).text("Search"),
    };
}

}  // namespace ambrel::ui

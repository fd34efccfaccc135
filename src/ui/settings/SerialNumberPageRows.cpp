/*
 * Lays out the serial-number page and wires its fields to the window's handlers. numberField makes
 * a named field and hangs a list of event bindings on it; the row list then places captions and
 * fields line by line for items, users, the transaction number and locations. The names are the
 * link to other code: the settings bindings load and save by them, and the serial-number functions
 * find the global behind an ID field by them, so a renamed field has to be renamed there too.
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Page 0, "Serial Number Preferences": the prefix, next counter and suffix of generated item,
// user and location IDs, the width counters are padded to, and the transaction number.
namespace ambrel::ui::settingsrows {

using platform::Align;
using platform::Event;
using platform::on;

namespace {

constexpr Place kPage = onPage(settings::SerialNumbersPage);

// The fields carry no index, so other code asks for them by name alone. The events are taken by
// value and moved into the row; an empty list, as for the transaction number, gives a field
// without handlers from here. The optional text is what the field starts with until the stored
// setting is loaded into it, such as the 6 of serialdigits.
ControlSpec numberField(std::string_view name, Box box, int tabOrder, std::vector<platform::EventBinding> events,
                        std::string_view text = {}) {
    ControlSpec row = field(name, kNoIndex, kPage, box, {.text = text, .tabOrder = tabOrder});
    // Replaces the row's event list as a whole, so handlers have to come in through the parameter.
    row.events = std::move(events);
    return row;
}

}  // namespace

Rows serialNumberPageRows() {
    using S = settings;
    constexpr TextLook kRight{.align = Align::Right};
    // Prefixes and suffixes are bound to TextChange as well as LostFocus, so their handlers also
    // run during typing. The three counters are bound to LostFocus and KeyDown only: they are
    // padded with zeros on leaving, and padding after each typed digit would change the number
    // under the user's hands. Captions 28, 27 and 32 show their built-in words only at first.
    // Loading the settings rewrites them with the record titles in force, so these numbers are
    // shared with the bindings table.
    return {
        caption("screentext", 30, kPage, {176, 30, 260, 22}, "Serial Number Preferences", {.size = 18}),
        caption("screentext", 94, kPage, {186, 64, 511, 64},
                "These settings control the serial number allocated to the next new record in each database.\r\r"
                "Set the numbers here to tie in with your numbering system.",
                {.bold = false, .multiline = true}),
        caption("screentext", 29, kPage, {186, 118, 543, 60},
                "Please note if you set the number to less than the largest number in the database you will not "
                "be able to add any new items.\r\rYou must press return after entering a new number in this "
                "section to save the number.",
                {.multiline = true}),
        caption("screentext", 24, kPage, {421, 189, 91, 15}, "Pad with 0 to", kRight),
        numberField("serialdigits", {519, 186, 30, 18}, 0,
                    {on<Event::LostFocus>(&S::serialdigits_LostFocus),
                     on<Event::TextChange>(&S::serialdigits_TextChange), on<Event::KeyDown>(&S::serialdigits_KeyDown)},
                    "6"),
        caption("screentext", 31, kPage, {553, 187, 200, 17}, "characters after prefix"),
        caption("screentext", 25, kPage, {514, 212, 38, 12}, "Prefix", {.align = Align::Center}),
        caption("screentext", 26, kPage, {635, 212, 38, 12}, "Suffix", {.align = Align::Center}),
        caption("screentext", 28, kPage, {307, 233, 200, 14}, "Next Item Serial Number", kRight),
        numberField("itemprefix", {519, 230, 30, 18}, 1,
                    {on<Event::LostFocus>(&S::itemprefix_LostFocus), on<Event::KeyDown>(&S::itemprefix_KeyDown),
                     on<Event::TextChange>(&S::itemprefix_TextChange)}),
        numberField(
            "itemserialstart", {552, 230, 85, 18}, 2,
            {on<Event::LostFocus>(&S::itemserialstart_LostFocus), on<Event::KeyDown>(&S::itemserialstart_KeyDown)}),
        numberField("itemsuffix", {641, 230, 30, 18}, 3,
                    {on<Event::LostFocus>(&S::itemsuffix_LostFocus), on<Event::KeyDown>(&S::itemsuffix_KeyDown),
                     on<Event::TextChange>(&S::itemsuffix_TextChange)}),
        caption("screentext", 27, kPage, {309, 256, 200, 14}, "Next User Serial Number", kRight),
        numberField("userprefix", {519, 254, 30, 18}, 4,
                    {on<Event::LostFocus>(&S::userprefix_LostFocus), on<Event::KeyDown>(&S::userprefix_KeyDown),
                     on<Event::TextChange>(&S::userprefix_TextChange)}),
        numberField(
            "userserialstart", {553, 254, 85, 18}, 5,
            {on<Event::LostFocus>(&S::userserialstart_LostFocus), on<Event::KeyDown>(&S::userserialstart_KeyDown)}),
        numberField("usersuffix", {641, 254, 30, 18}, 6,
                    {on<Event::GotFocus>(&S::usersuffix_GotFocus), on<Event::LostFocus>(&S::usersuffix_LostFocus),
                     on<Event::KeyDown>(&S::usersuffix_KeyDown), on<Event::TextChange>(&S::usersuffix_TextChange)}),
        caption("screentext", 23, kPage, {310, 278, 200, 18}, "Next Transaction Number", kRight),
        // The number comes before its prefix in the Tab order.
        numberField("dispnumpre", {519, 278, 30, 18}, 8, {}),
        numberField("dispnumbody", {553, 278, 85, 18}, 7, {}),
        caption("screentext", 32, kPage, {310, 302, 200, 14}, "Next Location Serial Number", kRight),
        numberField("locprefix", {519, 300, 30, 18}, 9,
                    {on<Event::LostFocus>(&S::locprefix_LostFocus), on<Event::KeyDown>(&S::locprefix_KeyDown),
                     on<Event::TextChange>(&S::locprefix_TextChange)}),
        numberField(
            "locserialstart", {553, 300, 85, 18}, 10,
            {on<Event::LostFocus>(&S::locserialstart_LostFocus), on<Event::KeyDown>(&S::locserialstart_KeyDown)}),
        numberField("locsuffix", {641, 300, 30, 18}, 11,
                    {on<Event::GotFocus>(&S::locsuffix_GotFocus), on<Event::LostFocus>(&S::locsuffix_LostFocus),
                     on<Event::KeyDown>(&S::locsuffix_KeyDown), on<Event::TextChange>(&S::locsuffix_TextChange)}),
    };
}

}  // namespace ambrel::ui::settingsrows

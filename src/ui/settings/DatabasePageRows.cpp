/*
 * Describes the page's controls as a list of rows, each with a name, a member number, a place, a
 * box and a look. The member numbers are the link to the code that works the page:
 * databasepage::arrange, load and readDatabasePage reach the same mainprefs and screentext members
 * by number, so a number changed here must change there too. The connection fields and their
 * captions start hidden, and arrange reveals them once a back end is selected.
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Page 6, "Database Settings": the back end, the fields that back end needs, the names of the five
// databases, and "Setup Database", which alone applies what the page holds.
namespace ambrel::ui::settingsrows {

using platform::Align;
using platform::Event;
using platform::on;

// The popup is written out in full because it binds two handlers: Open for filling its list and
// Change for rearranging the fields.
Rows databasePageRows() {
    constexpr Place kPage = onPage(settings::DatabasePage);
    // Right-aligned captions end just before their fields: 221 + 120 = 341, with the field at 353.
    constexpr TextLook kRight{.align = Align::Right};
    // For the six connection captions. Their text "c" only holds the place, since arrange empties
    // it and sets the real wording before showing one.
    constexpr TextLook kHiddenRight{.align = Align::Right, .visible = false};
    // Tab order: the names, then the host, user name and password, then the fields never shown.
    const auto entry = [kPage](int member, Box box, FieldLook look) {
        // The look is a copy, so setting the size here leaves the caller's value alone; it also
        // overrides a size passed in.
        look.size = 12;
        return field("mainprefs", member, kPage, box, look);
    };
    // Tab order follows use and not member numbers: the names 17 to 21 take 0 to 4, then 11, 15
    // and 16 take 5 to 7, and 12 to 14 take 8 to 10. The hint, member 82, ends at 156 + 30 = 186,
    // just above the host field at 188, so a taller hint would run into it. Captions 75 to 77 are
    // starting texts that captionNames replaces.
    return {
        caption("Fieldlabel1", 0, kPage, {176, 30, 199, 21}, "Database Settings", {.size = 18}),
        caption("screentext", 15, kPage, {179, 59, 614, 72},
                "If you are using Ambrel for the first time click \"Setup Database\" to start using Ambrel with its "
                "built in Ambrel databases immediately.\r\rUse the popup menu below to setup Ambrel to work with "
                "other datasources such as MySQL. However only choose these options if you are sure what you are "
                "doing.",
                {.bold = false, .multiline = true}),
        caption("screentext", 2, kPage, {180, 136, 149, 16}, "1. Select database type"),
        {.kind = platform::kinds::PopupMenu,
         .name = "PopupMenu11",
         .parent = kPage.parent,
         .page = kPage.page,
         .left = 351,
         .top = 134,
         .width = 115,
         .height = 20,
         .font = {.family = "Arial", .size = 10, .bold = true},
         .events = {on<Event::Open>(&settings::PopupMenu11_Open), on<Event::Change>(&settings::PopupMenu11_Change)}},
        caption("screentext", 6, kPage, {181, 164, 324, 40},
                "2. Set Database Names \r    (these can all be the same database)\r    Names must be the same for "
                "ODBC connections",
                {.multiline = true}),
        // Two lines, above the first field it introduces.
        caption("screentext", 82, kPage, {509, 156, 276, 30}, "2.1 Enter any database specific information required.",
                {.multiline = true, .visible = false}),
        caption("screentext", 75, kPage, {221, 207, 120, 15}, "Items Database", kRight),
        entry(17, {353, 204, 100, 22}, {.tabOrder = 0}),
        caption("screentext", 76, kPage, {221, 236, 120, 15}, "User Database", kRight),
        entry(18, {353, 233, 100, 22}, {.tabOrder = 1}),
        caption("screentext", 77, kPage, {221, 264, 120, 15}, "Location Database", kRight),
        entry(19, {353, 261, 100, 22}, {.tabOrder = 2}),
        caption("screentext", 78, kPage, {221, 294, 120, 15}, "Log Database", kRight),
        entry(20, {354, 291, 100, 22}, {.tabOrder = 3}),
        caption("screentext", 79, kPage, {222, 325, 120, 15}, "Dispatch Database", kRight),
        entry(21, {354, 320, 100, 22}, {.tabOrder = 4}),
        caption("screentext", 68, kPage, {520, 192, 120, 16}, "c", kHiddenRight),
        entry(11, {650, 188, 100, 22}, {.visible = false, .tabOrder = 5}),
        caption("screentext", 72, kPage, {520, 216, 120, 15}, "c", kHiddenRight),
        entry(15, {650, 215, 100, 22}, {.visible = false, .tabOrder = 6}),
        caption("screentext", 73, kPage, {520, 244, 120, 15}, "c", kHiddenRight),
        entry(16, {650, 243, 100, 22}, {.password = true, .visible = false, .tabOrder = 7}),
        caption("screentext", 69, kPage, {520, 275, 120, 16}, "c", kHiddenRight),
        entry(12, {650, 270, 100, 22}, {.visible = false, .tabOrder = 8}),
        caption("screentext", 70, kPage, {520, 301, 120, 16}, "c", kHiddenRight),
        entry(13, {650, 299, 100, 22}, {.visible = false, .tabOrder = 9}),
        caption("screentext", 71, kPage, {520, 330, 120, 16}, "c", kHiddenRight),
        entry(14, {650, 326, 100, 22}, {.visible = false, .tabOrder = 10}),
        caption("screentext", 36, kPage, {181, 370, 450, 15},
                "3. Now click Setup Database to connect to and initialise the database.", {.multiline = true}),
        button(26, kPage, {653, 367, 130, 16}, "Setup Database"),
    };
}

}  // namespace ambrel::ui::settingsrows

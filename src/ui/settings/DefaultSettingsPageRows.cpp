/*
 * Describes the page's controls in two layers. The title, the two sub-page buttons and the panel
 * "bookingsettings" sit on the page itself, and the remaining controls sit on one of the panel's
 * two sub-pages. Other code reaches the controls by name and member number: databaseactions reads
 * CheckBox20 for the export and writes the chosen folders into mainprefs 1 and 22. The mainprefs
 * numbers are shared with the database page, which uses 11 to 21, so a new field here needs a
 * number that neither page has taken.
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Page 1, "Default Settings": the booking defaults and general options on the sub-page "Booking",
// the header picture, backup folder and database folder on the sub-page "Extras".
namespace ambrel::ui::settingsrows {

using platform::Align;

// Controls with kNoIndex are single ones, found by name alone, while the numbered ones are members
// of a control array such as mainprefs or prefpop. CheckBox3 is written out in full because it
// binds an Action handler.
Rows defaultSettingsPageRows() {
    // Holds what must stay in view whichever sub-page is showing. The two buttons end at 57 + 16 =
    // 73, above the panel's top at 81.
    constexpr Place kPage = onPage(settings::DefaultSettingsPage);
    // Sub-page numbers count from 0 and must stay below the panel's PanelCount of 2. The panel's
    // starting Value of 0 is this sub-page.
    constexpr Place kBooking = onBooking(0);
    // Both sub-pages fill the same area, so controls here may have the same coordinates as those
    // on Booking without clashing: the caption at 198, 91 lies where Booking has its loan period.
    constexpr Place kExtras = onBooking(1);
    // The ordinary caption look. The loan period's caption spells out its own because it is
    // right-aligned as well.
    constexpr TextLook kLabel{.size = 10};
    // Boxes on the sub-pages count from the same origin as the panel's own box, not from the
    // panel's corner: the panel starts at 176, 81 and its first caption at 190, 89. Controls have
    // to fit inside 176 to 793 across and 81 to 401 down; the lowest check box ends at 375 + 17 =
    // 392. The booking mode list reaches 276 + 350 = 626, past the right column's start at 544, so
    // that column stays empty between 133, where CheckBox3 ends, and 166, where CheckBox8 begins.
    return {
        caption("Fieldlabel1", 23, kPage, {176, 30, 140, 19}, "Default Settings", {.size = 18}),
        button(37, kPage, {197, 57, 90, 16}, "Booking"),
        button(36, kPage, {301, 57, 90, 16}, "Extras"),
        {.kind = platform::kinds::PagePanel,
         .name = "bookingsettings",
         .parent = kPage.parent,
         .page = kPage.page,
         .left = 176,
         .top = 81,
         .width = 617,
         .height = 320,
         .settings = {{"PanelCount", 2}, {"Value", 0}}},

        // Booking, left column.
        caption("screentext", 7, kBooking, {190, 89, 152, 19}, "Days Of Loan Period (Default)",
                {.size = 10, .align = Align::Right}),
        field("mainprefs", 0, kBooking, {348, 89, 44, 18},
              {.limit = 25, .text = "30", .helpTag = "Type the number of days to be automatically shown when booking"}),
        check("CheckBox16", kNoIndex, kBooking, {405, 87, 94, 20}, "Skip Field",
              {.helpTag = "Skip the due back field"}),
        caption("screentext", 10, kBooking, {202, 115, 73, 19}, "Loan Options", kLabel),
        popup("prefpop", 1, kBooking, {276, 114, 150, 20}),
        caption("screentext", 11, kBooking, {202, 142, 73, 19}, "Booking Mode", kLabel),
        popup("prefpop", 4, kBooking, {276, 141, 350, 20}),
        caption("screentext", 37, kBooking, {202, 168, 121, 19}, "Booking Process Name", kLabel),
        field("mainprefs", 29, kBooking, {328, 168, 171, 18}, {.limit = 25}),
        check("CheckBox13", kNoIndex, kBooking, {202, 194, 298, 20}, "Mobile Reader Screen Is Default Booking Screen"),
        check("despatchnote", kNoIndex, kBooking, {202, 215, 297, 19}, "Print Receipt / Despatch Note When Booking",
              {.helpTag = "Print a receipt when booking out."}),
        check("despatchnote1", kNoIndex, kBooking, {202, 237, 213, 19}, "Print Invoice When Booking",
              {.helpTag = "Print an invoice when booking out."}),
        check("CheckBox1", kNoIndex, kBooking, {202, 259, 213, 19}, "Print Despatch Label When Booking",
              {.helpTag = "Print a despatch label when booking out."}),
        caption("screentext", 40, kBooking, {204, 281, 80, 19}, "Default Printer", kLabel),
        popup("prefpop", 8, kBooking, {288, 281, 223, 20}),
        check("CheckBox19", kNoIndex, kBooking, {202, 306, 213, 19}, "Hide Print Dialog"),
        check("CheckBox9", kNoIndex, kBooking, {202, 328, 213, 19}, "Confirm When Booking",
              {.helpTag = "Show a confirmation screen when booking."}),
        check("CheckBox4", kNoIndex, kBooking, {202, 351, 193, 20}, "Show Overdue items when booking",
              {.helpTag = "Show Overdue Items In The Booking Window"}),
        check("CheckBox5", kNoIndex, kBooking, {202, 375, 313, 17},
              "Book Multiples Of The Same Item (Inventory/Stock Control)",
              {.helpTag = "Allow booking in / out of more than one of a single item at once. Do notn enable if all "
                          "your items are unique."}),

        // Booking, right column: it starts again below the booking modes, whose longest rows run
        // across into it; the default layer's list sits under its caption for the same reason.
        caption("screentext", 12, kBooking, {544, 90, 80, 19}, "Opening Screen", kLabel),
        popup("prefpop", 0, kBooking, {635, 90, 132, 20}),
        {.kind = platform::kinds::CheckBox,
         .name = "CheckBox3",
         .parent = kBooking.parent,
         .page = kBooking.page,
         .left = 544,
         .top = 113,
         .width = 193,
         .height = 20,
         .text = "Select ID Box on New Record",
         .font = {.family = "Arial", .size = 10, .bold = true},
         .helpTag = "Select the ID box when creating a new record to allow entry of a new serial number",
         .events = {platform::on<platform::Event::Action>(&settings::CheckBox3_Action)}},
        check("CheckBox8", kNoIndex, kBooking, {544, 166, 193, 20}, "Reorder Level Warning at Startup"),
        caption("screentext", 39, kBooking, {546, 188, 101, 19}, "Items Default Layer", kLabel),
        popup("prefpop", 7, kBooking, {560, 208, 190, 20}),
        check("CheckBox17", kNoIndex, kBooking, {546, 231, 213, 19}, "Auto Capitalise Fields",
              {.helpTag = "Capitalise fields automatically"}),
        check("CheckBox18", kNoIndex, kBooking, {546, 252, 213, 19}, "Copy Location Name To Field 2",
              {.helpTag = "Copy location field to field 2"}),
        check("CheckBox7", kNoIndex, kBooking, {546, 273, 193, 20}, "Make Entry Screens Read Only",
              {.helpTag = "Make the entry screens read only"}),
        caption("screentext", 42, kBooking, {544, 297, 116, 19}, "Use Due Date Quantities", kLabel),
        popup("prefpop", 9, kBooking, {663, 296, 123, 20}),
        check("CheckBox20", kNoIndex, kBooking, {548, 320, 193, 20}, "Convert Old ISBNs To New"),
        button(6, kBooking, {544, 343, 229, 16}, "Export Databases For Upgrade"),
        button(7, kBooking, {544, 365, 229, 16}, "Import Upgrade Databases"),

        // Extras.
        caption("screentext", 21, kExtras, {198, 91, 100, 19}, "Customise Header", kLabel),
        button(15, kExtras, {312, 91, 72, 16}, "Set"),
        caption("screentext", 20, kExtras, {197, 115, 82, 19}, "Backup location", kLabel),
        button(9, kExtras, {312, 115, 72, 16}, "Set"),
        field("mainprefs", 1, kExtras, {197, 139, 188, 18}, {.helpTag = "Location of backup data"}),
        caption("screentext", 22, kExtras, {198, 162, 99, 19}, "Database location", kLabel),
        button(22, kExtras, {312, 162, 72, 16}, "Set"),
        field("mainprefs", 22, kExtras, {198, 183, 188, 18}),
    };
}

}  // namespace ambrel::ui::settingsrows

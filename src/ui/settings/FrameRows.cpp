/*
 * Builds the rows for the controls that stand on the window itself instead of on a page: frameRows
 * gives the visible frame, hiddenRows the controls that carry settings without being seen. Both
 * return plain descriptions, with handlers named as members of settings, and touch no live
 * control. Other code reaches the built controls by name and index, such as mainprefs 10 or
 * CompanyInfo 20, so those pairs must stay as they are even where nothing shows on screen.
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// The page panel, the column of page buttons down the left edge, the button row at the bottom
// right, the contextual menu of the "Personality" and "Other Options" buttons, and the controls
// that stand on no page.
namespace ambrel::ui::settingsrows {

using platform::Event;
using platform::on;

// The boxes are laid out around the page panel, which spans x 158 to 801 (158 + 643) and y 20 to
// 415 (20 + 395). The column of buttons ends at x 146 (20 + 126) and the bottom rows start at y
// 420, so resizing the panel means moving them too. The panel opens on page 0, and its page count
// follows settings::kPageCount.
Rows frameRows() {
    // The three import buttons start hidden but keep their places at y 273, 301 and 330, so Other
    // Options stays at 358 whether they show or not.
    constexpr ButtonLook kImport{.visible = false};
    // A button's place comes from its box, not from its number: 23 stands at y 35, 18 at 62 and 2
    // at 92. Renumbering to match the screen would change which member each button is.
    return {
        {.kind = platform::kinds::PagePanel,
         .name = "prefpanel",
         .left = 158,
         .top = 20,
         .width = 643,
         .height = 395,
         .settings = {{"PanelCount", settings::kPageCount}, {"Value", 0}},
         .events = {on<Event::Change>(&settings::prefpanel_Change)}},
        button(23, kWindow, {20, 35, 126, 16}, "Databases"),
        button(18, kWindow, {20, 62, 126, 16}, "Default Settings"),
        button(2, kWindow, {20, 92, 126, 16}, "Internet Settings"),
        button(20, kWindow, {20, 122, 126, 16}, "Personalities"),
        button(16, kWindow, {20, 154, 126, 16}, "Serial Numbers"),
        button(17, kWindow, {20, 185, 126, 16}, "Organisation"),
        button(19, kWindow, {20, 215, 126, 16}, "Passwords"),
        button(21, kWindow, {20, 244, 126, 16}, "Mobile Settings"),
        button(28, kWindow, {20, 273, 126, 16}, "Import Items", kImport),
        button(29, kWindow, {20, 301, 126, 16}, "Import Users", kImport),
        button(30, kWindow, {20, 330, 126, 16}, "Import Locations", kImport),
        button(3, kWindow, {20, 358, 126, 16}, "Other Options", {.popup = 1}),
        button(25, kWindow, {653, 420, 60, 16}, "< Back"),
        button(24, kWindow, {725, 420, 60, 16}, "Next >"),
        button(0, kWindow, {653, 457, 60, 16}, "Cancel"),
        button(1, kWindow, {725, 457, 60, 16}, "OK"),
        {.kind = platform::kinds::ContextualMenu,
         .name = "NavMenu",
         .events = {on<Event::Action>(&settings::NavMenu_Action)}},
    };
}

// Code elsewhere reads and writes several of these controls as if they were shown: the first
// model's port goes from PopupMenu10 into mainprefs 10, the booking mode ticks or clears
// CheckBox2, and the logo is loaded from the path in CompanyInfo 20. Removing a row takes away the
// control behind such an access. CompanyInfo 20 is the one row without visible = false; its x of
// 864 puts it beyond the page panel's right edge at 801.
Rows hiddenRows() {
    constexpr ButtonLook kNeverShown{.visible = false};
    // For the size 12 captions only; the two fine captions spell out their own look because they
    // are size 10.
    constexpr TextLook kHiddenCaption{.size = 12, .visible = false};
    return {
        // The picture size of a resizing that nothing shows.
        button(5, kWindow, {841, 171, 178, 16}, "Resize Database Images", kNeverShown),
        field("mainprefs", 28, kWindow, {841, 195, 44, 18}, {.limit = 25, .visible = false}),
        // The handheld synchronisation folder and the first handheld model's port: carried
        // through loading and saving, never seen.
        caption("screentext", 17, kWindow, {864, 234, 130, 19}, "Corvale Data Location", kHiddenCaption),
        button(8, kWindow, {1066, 237, 72, 16}, "Set", kNeverShown),
        field("mainprefs", 9, kWindow, {876, 265, 270, 16}, {.limit = 25, .visible = false}),
        caption("screentext", 18, kWindow, {864, 299, 130, 19}, "Tarrow  Port", kHiddenCaption),
        {.kind = platform::kinds::PopupMenu,
         .name = "PopupMenu10",
         .left = 1008,
         .top = 299,
         .width = 141,
         .height = 19,
         .visible = false,
         .font = {.family = "System", .size = 12},
         .events = {on<Event::Change>(&settings::PopupMenu10_Change)}},
        field("mainprefs", 10, kWindow, {877, 330, 270, 16}, {.limit = 25, .visible = false}),
        button(31, kWindow, {864, 358, 72, 16}, "Download", kNeverShown),
        button(32, kWindow, {1077, 358, 72, 16}, "Clear", kNeverShown),
        // The logo file's path.
        field("CompanyInfo", 20, kWindow, {864, 122, 155, 18}),
        field("mainprefs", 31, kWindow, {841, 220, 44, 18}, {.limit = 30, .visible = false}),
        // The fine amount and period, which nothing shows.
        caption("screentext", 13, kWindow, {176, 427, 70, 18}, "Fine Amount", {.size = 10, .visible = false}),
        field("mainprefs", 23, kWindow, {250, 425, 60, 18}, {.limit = 25, .visible = false, .text = "0"}),
        caption("screentext", 14, kWindow, {316, 427, 66, 18}, "Fine Period", {.size = 10, .visible = false}),
        popup("prefpop", 2, kWindow, {386, 425, 94, 20}, {.visible = false}),
        check("CheckBox2", kNoIndex, kWindow, {176, 447, 152, 20}, "Despatch Booking Mode", {.visible = false}),
        check("CheckBox1f", kNoIndex, kWindow, {176, 465, 193, 20}, "Print Dispatch Address Return Slip",
              {.visible = false}),
    };
}

}  // namespace ambrel::ui::settingsrows

/*
 * Supplies the fixed texts and buttons of the wizard's first and last page as table rows, which
 * name a page, a frame and a look. It holds no state and reacts to nothing; the window turns such
 * rows into controls when it is built and afterwards finds them by name and index.
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Pages 7 and 8: the welcome and finish pages of the first-run wizard. The window draws the
// product logo beside their texts.
namespace ambrel::ui::settingsrows {

Rows wizardPageRows() {
    // Every row below takes one of these two places, which ties it to its page; the frames of the
    // two pages may therefore overlap.
    constexpr Place kWelcome = onPage(settings::WelcomePage);
    constexpr Place kFinish = onPage(settings::FinishPage);
    // The long texts need multiline, because they mark paragraphs with \r\r, a line end and then
    // an empty line.
    constexpr TextLook kLongText{.size = 11, .bold = false, .multiline = true};
    // Frames are left, top, width, height. The welcome text starts at 70 and is 278 high, so it
    // ends at 348, just above the button at 355; a longer text needs both buttons moved down.
    return {
        caption("screentext", 34, kWelcome, {176, 30, 279, 23}, "Welcome To Ambrel", {.size = 18}),
        caption("screentext", 35, kWelcome, {181, 70, 299, 278},
                "Thank you for choosing Ambrel. In order to get started Ambrel needs some information about how you "
                "want to use it.\r\rThere are many options to use in Ambrel, which are explained in the "
                "accompanying PDF format manual.\r\rYou can also navigate using the < Back and Next > buttons.\r\r"
                "Click \"Setup Ambrel\" to get started.\r\rOr click \"Use Default Settings\" to use Ambrel with "
                "its defaults, no other buttons will work at this stage.",
                kLongText),
        button(33, kWelcome, {183, 355, 145, 16}, "Use Default Settings"),
        button(27, kWelcome, {182, 383, 145, 16}, "Setup Ambrel"),
        caption("screentext", 0, kFinish, {176, 30, 279, 23}, "Ambrel Is Setup", {.size = 18}),
        caption("screentext", 1, kFinish, {177, 69, 299, 320},
                "Now you have setup Ambrel you can start to use it.\r\rAs you have no existing items or users, you "
                "can make new items, or users by clicking the New button next to the Items or Users buttons on the "
                "Main Menu Screen.\r\rOr you can now import data from existing CSV files using import menu at the "
                "top of the main screen.\r\rTo look up an item from the internet scan the Barcode number into the "
                "item id box at the top of the items screen. A lookup will occur and your item details filled in."
                "\r\rClick the OK button to be taken to the Main Menu screen.\r\rFrom here you can control all of "
                "Ambrels' functions.\r\rif you need to change any preferences in the future click the Preferences "
                "Popup at the top of the window and choose General Preferences to be taken to this section again.",
                kLongText),
    };
}

}  // namespace ambrel::ui::settingsrows

/*
 * Describes the Mobile Settings page, where one list decides whether another is seen. The reader
 * type in PopupMenu12 selects the sub-page of PagePanel2 through handheld::readerTypeChanged, and
 * prefpop 5, the serial port list, stands on sub-page 1. No rows for the port list are given here;
 * handheld::portload adds them.
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Page 5, "Mobile Settings": the default handheld reader type and, for the type that needs one,
// the serial port of that reader on the second sub-page of PagePanel2.
namespace ambrel::ui::settingsrows {

using platform::Event;
using platform::on;

// PagePanel2 starts at sub-page 0, which gets no controls here, so the port list stays out of
// sight until a type that needs it is chosen. The boxes on the sub-page are in window coordinates,
// not relative to the panel: y 182 falls inside the panel's span of 173 to 273.
Rows mobilePageRows() {
    constexpr Place kPage = onPage(settings::MobilePage);
    return {
        caption("Fieldlabel1", 1, kPage, {176, 30, 258, 21}, "Mobile Settings", {.size = 18}),
        caption("Fieldlabel1", 2, kPage, {184, 68, 445, 65},
                "Ambrel can be connected to mobile handheld devices such as the Orvandel Tarrow II and Quenby "
                "III.\r\rChoose a default mobile device here.",
                {.bold = false, .multiline = true}),
        caption("screentext", 41, kPage, {183, 145, 130, 19}, "Mobile Reader Type"),
        {.kind = platform::kinds::PopupMenu,
         .name = "PopupMenu12",
         .parent = kPage.parent,
         .page = kPage.page,
         .left = 327,
         .top = 145,
         .width = 160,
         .height = 19,
         .font = {.family = "System", .size = 12},
         .events = {on<Event::Change>(&settings::PopupMenu12_Change), on<Event::Open>(&settings::PopupMenu12_Open)}},
        {.kind = platform::kinds::PagePanel,
         .name = "PagePanel2",
         .parent = kPage.parent,
         .page = kPage.page,
         .left = 174,
         .top = 173,
         .width = 443,
         .height = 100,
         .settings = {{"PanelCount", 2}, {"Value", 0}}},
        caption("screentext", 8, onMobile(1), {183, 182, 130, 19}, "Serial Port"),
        popup("prefpop", 5, onMobile(1), {327, 182, 141, 19}),
    };
}

}  // namespace ambrel::ui::settingsrows

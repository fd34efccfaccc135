/*
 * Lists the rows of the personalities page, where the chosen name appears as text in mainprefs 2.
 * That field is written both when a personality is applied and when the stored setting is loaded,
 * and saving the window reads it back into the setting "personality".
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Page 4, "Personalities": the "Personality" button opens the list of personality folders; the
// field beside it shows the one in force and takes no typing.
namespace ambrel::ui::settingsrows {

// A new number for the mainprefs field has to be carried over to the settings bindings and to
// personalities::apply, which both ask for member 2.
Rows personalitiesPageRows() {
    constexpr Place kPage = onPage(settings::PersonalitiesPage);
    return {
        caption("Fieldlabel1", 3, kPage, {176, 30, 199, 21}, "Personalities", {.size = 18}),
        caption("Fieldlabel1", 4, kPage, {188, 70, 605, 180},
                "Personalities allow you to quickly customise the way Ambrel works. \r\rThese prebuilt settings name "
                "the databases, select sets of reports. Name the fields and also set the default lists.\r\rYou do not "
                "need to choose a personality, the standard personality will assign Items to the database you wish "
                "to track, Users to the database of people who borrow the items, and Locations to the database of "
                "locations for the items.\r\rChoose a personality below. \r\rClick OK then restart Ambrel to apply it.",
                {.bold = false, .multiline = true}),
        button(12, kPage, {209, 262, 81, 16}, "Personality", {.popup = 1, .line = 0}),
        field("mainprefs", 2, kPage, {312, 262, 107, 16}, {.limit = 25}),
        caption("Fieldlabel1", 24, kPage, {484, 70, 283, 281}, "", {.size = 10, .multiline = true}),
    };
}

}  // namespace ambrel::ui::settingsrows

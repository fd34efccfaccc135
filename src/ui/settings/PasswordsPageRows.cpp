/*
 * Lays out the access-password page as a list of rows. Two small lambdas make the password fields
 * and their Remove boxes, so the six levels differ only in number, position and Tab order. A level
 * is known by number alone: members 3 to 8 of mainprefs belong to boxes 0 to 5 of ClearPassword,
 * and the code that loads and saves finds a level's box by subtracting 3 from the number of its
 * field.
 */
#include "ui/settings/SettingsRows.h"
#include "ui/settings/settings.h"

// Page 3, "Access Passwords": the switch that makes start-up ask for a password and one password
// for each of the six user levels.
namespace ambrel::ui::settingsrows {

using platform::Align;

Rows passwordsPageRows() {
    constexpr Place kPage = onPage(settings::PasswordsPage);
    constexpr TextLook kLevel{.align = Align::Right};
    const auto password = [kPage](int member, Box box, int tabOrder) {
        return field("mainprefs", member, kPage, box, {.limit = 30, .password = true, .tabOrder = tabOrder});
    };
    // An empty field keeps a stored password; these take it away.
    const auto clear = [kPage](int level, int top) {
        // The level here is the box's own number, three less than the password member on the same
        // line.
        return check("ClearPassword", level, kPage, {532, top, 110, 19}, "Remove", {.size = 11});
    };
    // The Tab order runs through the first two passwords (0 and 1), then the switch (2), then the
    // other four passwords (3 to 6), so a field added here has to be fitted into that one
    // sequence.
    return {
        caption("Fieldlabel1", 6, kPage, {176, 30, 199, 21}, "Access Passwords", {.size = 18}),
        caption("Fieldlabel1", 25, kPage, {176, 62, 609, 88},
                "The access passwords allow you to control access for people using the system. The default is notr to "
                "have passwords, which allows everybody using the system to access any part of Ambrel.\r\rThere are "
                "various levels of access from Full access (which allows access to anything and reading and writing "
                "to records) to Read Only Access, (which only allows reading records, not writing to them)",
                {.bold = false, .multiline = true}),
        check("PrefsCheckBox", 0, kPage, {196, 153, 200, 19}, "Enable Password Access", {.size = 12, .tabOrder = 2}),
        caption("Fieldlabel1", 5, kPage, {196, 204, 200, 13}, "Admin (Full) Access", kLevel),
        password(3, {405, 203, 117, 18}, 0),
        clear(0, 203),
        caption("Fieldlabel1", 7, kPage, {196, 230, 200, 13}, "Admin (Reports) Access", kLevel),
        password(4, {405, 228, 117, 18}, 1),
        clear(1, 228),
        caption("Fieldlabel1", 8, kPage, {196, 255, 200, 13}, "Editing Access", kLevel),
        password(5, {404, 252, 117, 18}, 3),
        clear(2, 252),
        caption("Fieldlabel1", 9, kPage, {196, 277, 200, 13}, "Reports Access", kLevel),
        password(6, {404, 276, 117, 18}, 4),
        clear(3, 276),
        caption("Fieldlabel1", 10, kPage, {196, 305, 200, 13}, "Edit and Import Access", kLevel),
        password(7, {405, 302, 117, 18}, 5),
        clear(4, 302),
        caption("Fieldlabel1", 11, kPage, {196, 328, 200, 13}, "Read Only Access", kLevel),
        password(8, {404, 327, 117, 18}, 6),
        clear(5, 327),
    };
}

}  // namespace ambrel::ui::settingsrows

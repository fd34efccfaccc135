#pragma once

#include "platform/widgets/ControlSpec.h"

#include <string_view>
#include <vector>

// What the settings window's control tables share: where a control stands (the window, a page of
// prefpanel or a sub-page of a page's own panel) and the looks that repeat, so that each row of a
// table reads like its line in the window's control list.
namespace ambrel::ui::settingsrows {

using platform::ControlSpec;
using platform::kNoIndex;
using Rows = std::vector<ControlSpec>;

// The parent and page of a control; the window itself when empty.
struct Place {
    platform::ParentRef parent;
    int page = platform::kNoPage;
};
inline constexpr Place kWindow{};
constexpr Place onPage(int page) { return {{"prefpanel"}, page}; }
constexpr Place onBooking(int subPage) { return {{"bookingsettings"}, subPage}; }
constexpr Place onOrganisation(int subPage) { return {{"PagePanel1"}, subPage}; }
constexpr Place onMobile(int subPage) { return {{"PagePanel2"}, subPage}; }

// Left, top, width and height in window coordinates.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

struct TextLook {
    int size = 12;
    bool bold = true;
    platform::Align align = platform::Align::Left;
    bool multiline = false;
    bool visible = true;
    bool enabled = true;
};
// A static text of the arrays screentext and Fieldlabel1: Arial, black.
ControlSpec caption(std::string_view name, int index, Place place, Box box, std::string_view text,
                    const TextLook& look = {});

struct FieldLook {
    int size = 10;
    int limit = 0;  // the most characters the operator can type; 0 for no limit
    bool password = false;
    bool multiline = false;
    bool acceptTabs = false;
    bool visible = true;
    std::string_view text;
    std::string_view helpTag;
    int tabOrder = -1;  // its place in the Tab order among its panel's fields; -1 the table's order
};
// An edit field in Arial with a border, black on white; mainprefs members hand their keys to
// mainprefs_KeyDown.
ControlSpec field(std::string_view name, int index, Place place, Box box, const FieldLook& look = {});

struct CheckLook {
    int size = 10;
    bool visible = true;
    std::string_view helpTag;
    int tabOrder = -1;
};
// A check box with its caption in bold Arial.
ControlSpec check(std::string_view name, int index, Place place, Box box, std::string_view text,
                  const CheckLook& look = {});

struct PopupLook {
    bool visible = true;
    bool enabled = true;
};
// A pop-up list in the system font, 12; prefpop members hand Open and Change to the window.
ControlSpec popup(std::string_view name, int index, Place place, Box box, const PopupLook& look = {});

struct ButtonLook {
    bool visible = true;
    int popup = 0;  // 1 draws the drop-down arrow
    int line = 1;   // 1 a rounded frame, 0 none
};
// A member of Box2, the window's one array of rollover buttons: grey caption, black frame, grey
// while the pointer is over it; every member hands MouseDown and MouseUp to the window.
ControlSpec button(int index, Place place, Box box, std::string_view text, const ButtonLook& look = {});

// The control tables, in the order the window creates them.
Rows frameRows();                // the page panel, the navigation column and the button row
Rows serialNumberPageRows();     // page 0
Rows defaultSettingsPageRows();  // page 1 and its sub-pages Booking and Extras
Rows organisationPageRows();     // page 2 and its sub-pages Organisation and Extras
Rows passwordsPageRows();        // page 3
Rows personalitiesPageRows();    // page 4
Rows mobilePageRows();           // page 5 and its port sub-page
Rows databasePageRows();         // page 6
Rows wizardPageRows();           // pages 7 and 8
Rows internetPageRows();         // page 9
Rows hiddenRows();               // the controls on no page: hidden, or beyond the window's right edge

std::vector<Rows> controlGroups();

}  // namespace ambrel::ui::settingsrows

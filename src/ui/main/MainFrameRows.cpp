/*
 * Builds the control rows for everything outside the pages, then joins them with the page tables
 * into one ordered list of groups. Small helpers fill in what similar rows share, and the three
 * row functions add position, caption and events. The group holding the page panel comes first,
 * ahead of the page tables, and the other window-level rows come last. MainHandlers reads the same
 * list to learn which handler names exist, so an event bound here also makes its name valid for
 * registration.
 */
#include "data/schema/ItemColumns.h"
#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// The controls that stand on the window itself, outside the page panel: the same on every page.
// Those that never show are parked right of (left 940 or more) or below (top 640 or more) the
// window's 950 by 600 area; other code reaches them by name.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

// A hidden record-field holder of the window level: Geneva 9, black on white, one line, empty.
ControlSpec holder(std::string_view array, int index, int left, int top, int width, int height,
                   std::vector<Setting> settings) {
    // Only the exact name Itemfield selects the Itemfield handlers; every other name falls to the
    // Userfield set. A holder for a third array would need its own branch, or its events would
    // reach the Userfield handlers.
    const bool items = array == "Itemfield";
    // Designated initialisers must keep the order in which ControlSpec declares its members, or
    // the code does not compile. Members of an array share one handler per event, which tells them
    // apart by the index in its arguments.
    return {.kind = kinds::EditField,
            .name = array,
            .index = index,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .visible = false,
            .font = {.family = "Geneva", .size = 9},
            .settings = std::move(settings),
            .events = items
                          ? handlers("Itemfield", {Event::LostFocus, Event::TextChange, Event::GotFocus, Event::KeyDown,
                                                   Event::ContextualMenuAction, Event::ConstructContextualMenu})
                          : handlers("Userfield", {Event::MouseUp, Event::MouseDown, Event::GotFocus, Event::LostFocus,
                                                   Event::TextChange, Event::KeyDown})};
}

// Disabled and read-only: columns that the program fills and the operator never edits.
std::vector<Setting> readOnly() { return {{"ReadOnly", true}}; }

// A caller's settings replace the read-only default instead of adding to it. Userfield 21 turns
// off UseFocusRing and so has to repeat ReadOnly, while Itemfield 9 passes nothing and gets
// ReadOnly alone.
ControlSpec disabledHolder(std::string_view array, int index, int left, int top, int width, int height,
                           std::vector<Setting> settings = readOnly()) {
    ControlSpec row = holder(array, index, left, top, width, height, std::move(settings));
    row.enabled = false;
    return row;
}

// A navigation bar button: 16 high at top 37, the bar's colours, its two handlers.
ControlSpec barButton(int index, int left, int width, std::string_view caption, int popup) {
    // A popup of 1 gives the button the drop-down marker, as on Items, and 0 leaves it out, as on
    // Menu. The fixed top and height make the bar run from 37 to 53, clear of the page panel that
    // starts at 68.
    return {.kind = kBoxKind,
            .name = "Box2",
            .index = index,
            .left = left,
            .top = 37,
            .width = width,
            .height = 16,
            .text = caption,
            .settings = boxSettings({.popup = popup}),
            .events = handlers("Box2", {Event::MouseDown, Event::MouseUp})};
}

// The row sets no position, size or caption, so those keep the ControlSpec defaults.
ControlSpec contextualMenu(std::string_view name, std::vector<EventBinding> events) {
    return {.kind = kinds::ContextualMenu, .name = name, .events = std::move(events)};
}

}  // namespace

// The panel covers 7 to 944 across and 68 to 598 down, just inside the 950 by 600 window. Value 0
// starts it on the home menu, which is page 0. With a PanelCount of 13, the page numbers used in
// the page tables must stay within 0 to 12.
Rows mainFrameFirstRows() {
    return {
        {.kind = kinds::Canvas,
         .name = "hover",
         .left = 196,
         .top = 700,
         .width = 74,
         .height = 14,
         .visible = false,
         .events = handlers("hover", {Event::Paint})},
        {.kind = kinds::PagePanel,
         .name = "TabPanel1",
         .left = 7,
         .top = 68,
         .width = 937,
         .height = 530,
         .settings = {{"PanelCount", 13}, {"Value", 0}},
         .events = handlers("TabPanel1", {Event::Change})},
    };
}

// A row that names a parent follows that parent in the list, as findtext follows Search. The
// copycat 1 label is parked but does not set visible to false, so its left of 1141 alone keeps it
// out of sight and moving it inside the window would show it.
Rows mainFrameRows() {
    Rows rows = {
        {.kind = kinds::Canvas,
         .name = "Canvas2",
         .left = 532,
         .top = 4,
         .width = 21,
         .height = 20,
         .events = handlers("Canvas2", {Event::MouseUp, Event::MouseDown, Event::Paint})},
        holder("Userfield", 6, 1120, 371, 155, 16, {}),

        holder("Userfield", 7, 1120, 352, 155, 16, {}),
        holder("Userfield", 10, 1120, 324, 160, 16, {}),
        disabledHolder("Userfield", 21, 1130, 275, 59, 16, {{"ReadOnly", true}, {"UseFocusRing", false}}),
        disabledHolder("Userfield", 22, 1175, 138, 50, 16,
                       {{"ReadOnly", true}, {"UseFocusRing", false}, {"Border", false}}),
        {.kind = kinds::EditField,
         .name = "superuser",
         .left = 1141,
         .top = 205,
         .width = 106,
         .height = 16,
         .visible = false,
         .enabled = false,
         .font = {.family = "Geneva", .size = 9},
         .settings = {{"ReadOnly", true}},
         .events = handlers("superuser", {Event::TextChange})},
        disabledHolder("Itemfield", 9, 1141, 70, 72, 16),
        disabledHolder("Itemfield", databaseutils::kItemStatus.position, 1139, 48, 70, 16),
        disabledHolder("Itemfield", databaseutils::kItemHolder.position, 1131, 155, 103, 16),
        disabledHolder("Itemfield", 13, 1201, 93, 56, 16, {{"ReadOnly", true}, {"UseFocusRing", false}}),
        disabledHolder("Itemfield", 14, 1248, 68, 50, 16, {{"ReadOnly", true}, {"UseFocusRing", false}}),
        disabledHolder("Itemfield", 10, 1141, 115, 72, 16),
        disabledHolder("Itemfield", 11, 1237, 115, 72, 16),

        // The title line.
        {.kind = kinds::EditField,
         .name = "Search",
         .left = 553,
         .top = 4,
         .width = 190,
         .height = 20,
         .font = {.family = "Arial", .size = 12},
         .textColor = kBlack,
         .events = handlers("Search", {Event::GotFocus, Event::KeyDown})},
        {.kind = kinds::StaticText,
         .name = "findtext",
         .parent = {"Search"},
         .left = 557,
         .top = 10,
         .width = 180,
         .height = 10,
         .enabled = false,
         .text = "Find In Items",
         .font = {.family = "Arial", .size = 9, .bold = true},
         .align = platform::Align::Right,
         .textColor = Rgb{127, 127, 127},
         .events = handlers("findtext", {Event::MouseDown})},
        {.kind = kinds::StaticText,
         .name = "curite",
         .left = 1139,
         .top = 176,
         .width = 60,
         .height = 12,
         .visible = false,
         .text = "Label:",
         .font = {.family = "Arial", .size = 10, .bold = true}},
        {.kind = kinds::StaticText,
         .name = "Toplabel",
         .left = 25,
         .top = 4,
         .width = 466,
         .height = 26,
         .text = "Menu",
         .font = {.family = "Arial", .size = 18, .bold = true},
         .align = platform::Align::Left,
         .textColor = kBlack},
        {.kind = kinds::PushButton,
         .name = "MenuButton",
         .left = 1153,
         .top = 8,
         .width = 60,
         .height = 29,
         .visible = false,
         .text = "Menu",
         .font = {.family = "System", .size = 12},
         .helpTag = "Return to main index",
         .events = handlers("MenuButton", {Event::Action})},
        {.kind = kinds::StaticText,
         .name = "copycat",
         .index = 1,
         .left = 1141,
         .top = 232,
         .width = 127,
         .height = 17,
         .text = "cc",
         .font = {.family = "Arial", .size = 10, .bold = true},
         .textColor = kBlack},
        holder("Userfield", 23, 1120, 302, 155, 16, {{"LimitText", 30}}),
    };
    // Changes the last row of the list above, which is Userfield 23, from Geneva to Helvetica and
    // leaves its size at 9. That row must stay last in the list, or this line would change the
    // font of whichever row took its place.
    rows.back().font.family = "Helvetica";

    // The layout editor's element menus; nothing opens them.
    rows.push_back(contextualMenu("ContextualMenu1", handlers("ContextualMenu1", {Event::Action, Event::Open})));
    // The bound events still count as known handler names. Removing one of these menus would make
    // any registration under its names throw, even though the menu is not opened.
    rows.push_back(contextualMenu("ContextualMenu2", handlers("ContextualMenu2", {Event::Open, Event::Action})));
    rows.push_back(contextualMenu("ContextualMenu3", handlers("ContextualMenu3", {Event::Open, Event::Action})));
    rows.push_back(contextualMenu("ContextualMenu4", handlers("ContextualMenu4", {Event::Open, Event::Action})));
    rows.push_back(contextualMenu("ContextualMenu5", handlers("ContextualMenu5", {Event::Open, Event::Action})));
    rows.push_back(contextualMenu("ContextualMenu6", handlers("ContextualMenu6", {Event::Open, Event::Action})));
    rows.push_back(contextualMenu("ContextualMenu7", handlers("ContextualMenu7", {Event::Open, Event::Action})));
    rows.push_back(contextualMenu("popupdata", handlers("popupdata", {Event::Action})));
    rows.push_back(contextualMenu("NavMenu", handlers("NavMenu", {Event::Action})));

    // Hidden and also parked at top 726, below the window. KeyDown is the one event bound here, so
    // a change of its text raises no handler through this table.
    rows.push_back({.kind = kinds::EditField,
                    .name = "hoverfield",
                    .left = 171,
                    .top = 726,
                    .width = 80,
                    .height = 16,
                    .visible = false,
                    .font = {.family = "Arial", .size = 10, .bold = true},
                    .textColor = kBlack,
                    .settings = {{"ActiveWhenInactive", true}},
                    .events = handlers("hoverfield", {Event::KeyDown})});

    // The navigation bar, with a hidden member below the window that nothing shows.
    ControlSpec hello = barButton(100, 282, 74, "Hello", 1);
    // Overrides the bar's shared top of 37. At 709 the button lies below the 600 high window, so
    // making it visible would not be enough to show it.
    hello.top = 709;
    hello.visible = false;
    // This assignment replaces the settings from barButton as a whole, so popup has to be given
    // again beside the new line value.
    hello.settings = boxSettings({.popup = 1, .line = 0});
    rows.push_back(std::move(hello));
    // A bar one unit high that runs from -3 to 527 across, so its left end starts outside the
    // window. It ends at 32, five units above the buttons.
    rows.push_back({.kind = kBoxKind,
                    .name = "Box1",
                    .index = 20,
                    .left = -3,
                    .top = 31,
                    .width = 530,
                    .height = 1,
                    .settings = boxSettings({.popup = 0, .line = 2, .rollover = 0}),
                    .events = handlers("Box1", {Event::MouseDown, Event::MouseUp})});
    // The index identifies the button to the Box2 handlers and says nothing about its place. From
    // left to right the bar reads 8, 4, 2, 1, 10, 0, 3, 6, 5, so renumbering by position would
    // send clicks to the wrong action.
    rows.push_back(barButton(0, 386, 77, "Book In/Out", 1));
    rows.push_back(barButton(2, 135, 72, "Items", 1));
    rows.push_back(barButton(3, 472, 100, "Reports/Labels", 0));
    rows.push_back(barButton(4, 52, 72, "Menu", 0));
    rows.push_back(barButton(5, 666, 80, "Preferences", 1));
    rows.push_back(barButton(6, 582, 72, "Import", 1));
    rows.push_back(barButton(10, 302, 72, "Locations", 1));

    // Not marked hidden: its left of 1109, beyond the window's 950, is what keeps it out of sight.
    rows.push_back({.kind = kinds::StaticText,
                    .name = "Fieldlabel1",
                    .index = 24,
                    .left = 1109,
                    .top = 453,
                    .width = 283,
                    .height = 26,
                    .font = {.family = "Arial", .size = 10, .bold = true},
                    .textColor = kBlack,
                    .multiline = true});
    // Kept from view twice over, by visible and by a top of 727, so code that wants to show it
    // must change both.
    rows.push_back(
        {.kind = kinds::StaticText,
         .name = "Fieldlabel",
         .index = 27,
         .left = 533,
         .top = 727,
         .width = 167,
         .height = 16,
         .visible = false,
         .text = "Current Users and Allocation",
         .font = {.family = "Arial", .size = 10, .bold = true},
         .align = platform::Align::Left,
         .textColor = kBlack,
         .events = handlers("Fieldlabel", {Event::MouseDown, Event::MouseUp, Event::MouseExit, Event::MouseEnter})});
    rows.push_back({.kind = kinds::PushButton,
                    .name = "PushButton1",
                    .left = 263,
                    .top = 680,
                    .width = 69,
                    .height = 20,
                    .visible = false,
                    .text = "Untitled",
                    .font = {.family = "System", .size = 12},
                    .events = handlers("PushButton1", {Event::Action})});
    rows.push_back(contextualMenu("Contextualfind", handlers("Contextualfind", {Event::Action})));
    return rows;
}

Rows mainFrameLastRows() {
    // The back button comes before its arrow because the arrow names Box2 member 8 as its parent.
    // The arrow covers 16 to 26 across and 40 to 50 down, inside the button's 7 to 34 and 37 to
    // 53. Users, at 219 to 291, fills the gap that mainFrameRows leaves between Items, which ends
    // at 207, and Locations, which starts at 302.
    Rows rows = {
        barButton(8, 7, 27, "", 0),
        {.kind = kinds::PopupArrow,
         .name = "PopupArrow3",
         .parent = {"Box2", 8},
         .left = 16,
         .top = 40,
         .width = 10,
         .height = 10,
         .helpTag = "Click here to return to previous screen",
         .settings = {{"Facing", 3}}},
        {.kind = kinds::PushButton,
         .name = "PushButton2",
         .left = 1050,
         .top = 0,
         .width = 69,
         .height = 20,
         .visible = false,
         .text = "Untitled",
         .font = {.family = "System", .size = 12},
         .events = handlers("PushButton2", {Event::Action})},
        disabledHolder("Itemfield", 17, 1265, 166, 72, 16),
        disabledHolder("Itemfield", 18, 1265, 187, 72, 16),
        disabledHolder("Itemfield", 26, 1265, 205, 72, 16),
        disabledHolder("Itemfield", 27, 1265, 225, 72, 16),
        disabledHolder("Itemfield", 28, 1265, 247, 72, 16),
        disabledHolder("Itemfield", 30, 1265, 274, 72, 16),
        {.kind = kBoxKind,
         .name = "Box4",
         .index = 18,
         .left = 940,
         .top = 640,
         .width = 201,
         .height = 16,
         .visible = false,
         .text = "9. Click To Import The Data",
         .settings = boxSettings({.fore = kButtonGrey, .popup = 0}),
         .events = handlers("Box4", {Event::MouseDown, Event::MouseUp})},
        barButton(1, 219, 72, "Users", 1),
    };
    return rows;
}

// Groups do not follow page numbers: booking, page 1, stands before home, page 0. Keep
// mainFrameFirstRows at the head so that the page panel is listed before the pages. Each call
// builds every table again, so a caller that needs the result repeatedly should keep it.
std::vector<Rows> mainControlGroups() {
    return {mainFrameFirstRows(), bookingPageRows(),      moneyBoxPageRows(), homePageRows(),     reportsPageRows(),
            recordListPageRows(), reportWizardPageRows(), itemPageRows(),     locationPageRows(), userPageRows(),
            importPageRows(),     mainFrameRows(),        mainFrameLastRows()};
}

}  // namespace ambrel::ui

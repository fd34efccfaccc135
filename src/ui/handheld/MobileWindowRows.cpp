/*
 * Describes the reader window as data: one function gives the attributes of the window, another
 * the list of its controls with their places, parents, looks and handlers in mobilewindow. Small
 * builders fill in the captions, rollover buttons and titled frames that recur. Rows refer to
 * their parents by name, so a renamed control must be renamed in the parent constants too.
 * mobileArrayTemplate searches the same list for the member that serves as the pattern of a
 * control array.
 */
#include "ui/handheld/MobileWindowRows.h"

#include "ui/common/BoxKind.h"
#include "ui/handheld/mobilewindow.h"

#include <QRect>

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::on;
using platform::Rgb;
namespace kinds = platform::kinds;

constexpr platform::FontSpec kArial = {.family = "Arial", .size = 12};
constexpr platform::FontSpec kSystem = {.family = "System", .size = 12};
// These names must equal the .name of a row in mobileWindowRows. They nest: RoundRectangle11 holds
// PagePanel1, and RoundRectangle111 holds both due and Canvas1.
constexpr platform::ParentRef kSettingsArea = {"RoundRectangle11"};
constexpr platform::ParentRef kReaderPages = {"PagePanel1"};
constexpr platform::ParentRef kDataArea = {"RoundRectangle111"};
constexpr platform::ParentRef kDueRow = {"due"};
constexpr platform::ParentRef kActionPages = {"Canvas1"};
// Pages of PagePanel1, counted from 0 and matching its PanelCount of 3; a further page needs that
// count raised. Canvas1 has two pages of its own, written as plain 0 and 1 in its buttons.
constexpr int kSerialPage = 0, kOtherPage = 1, kKeyboardPage = 2;

// Builds a StaticText in black that may run over several lines, as the Quenby III instructions do
// with their "\r\r" breaks. The window's title is written out in full in the list because it needs
// white text, which this builder cannot give. The text comes in as a view; the callers here pass
// literals, which last as long as the program.
ControlSpec caption(std::string_view name, int index, platform::ParentRef parent, int page, QRect at,
                    std::string_view text, platform::FontSpec font = kArial) {
    // The rectangle is read as left, top, width and height, so {63, 86, 255, 20} gives a left of
    // 63 and a width of 255. QRect::right() would give 317, one less than left plus width, so it
    // is no substitute for the width.
    return {.kind = kinds::StaticText,
            .name = name,
            .index = index,
            .parent = parent,
            .page = page,
            .left = at.left(),
            .top = at.top(),
            .width = at.width(),
            .height = at.height(),
            .text = text,
            .font = font,
            .textColor = Rgb{0, 0, 0},
            .multiline = true};
}

// A Box rollover button of the array Box2.
ControlSpec button(int index, platform::ParentRef parent, int page, QRect at, std::string_view text,
                   bool visible = true, bool popup = false) {
    // The buttons share one name and one pair of handlers, so the index is what tells them apart:
    // a new button needs an unused index and a case in Box2_MouseUp, or it does nothing when
    // released. Popup is set for member 8 alone, the one that opens navmenu.
    return {.kind = kBoxKind,
            .name = "Box2",
            .index = index,
            .parent = parent,
            .page = page,
            .left = at.left(),
            .top = at.top(),
            .width = at.width(),
            .height = at.height(),
            .visible = visible,
            .text = text,
            .font = kArial,
            .settings = {{"BackColor", Rgb{109, 109, 109}},
                         {"ForeColor", Rgb{0, 0, 0}},
                         {"Popup", popup ? 1 : 0},
                         {"Line", 1},
                         {"LineSize", 0},
                         {"Rollover", 1}},
            .events = {on<Event::MouseDown>(&mobilewindow::Box2_MouseDown),
                       on<Event::MouseUp>(&mobilewindow::Box2_MouseUp)}};
}

// No parent is set, so a frame lies directly on the window. The two frames made here are
// themselves the parents of the settings and the data controls.
ControlSpec frame(std::string_view name, QRect at, std::string_view title, Rgb colour) {
    return {.kind = "RectBox",
            .name = name,
            .left = at.left(),
            .top = at.top(),
            .width = at.width(),
            .height = at.height(),
            .settings = {{"title", title}, {"linesize", 3}, {"colour", colour}}};
}

}  // namespace

// The size also decides what stays out of sight. ProgressBar1 is not marked hidden but has its top
// at 652, below the height of 600, so a window made taller than that would bring it into view.
const platform::WindowSpec& mobileWindowAttributes() {
    // Built on the first call and kept, so the reference returned stays valid. The control rows,
    // by contrast, are built anew and returned by value.
    static const platform::WindowSpec attributes = {
        .name = "mobilewindow",
        .width = 626,
        .height = 600,
        .frame = platform::FrameKind::Sheet,
        .placement = platform::Placement::ParentWindow,
        .background = Rgb{255, 255, 255},
        .visible = false,
    };
    return attributes;
}

// Positions are counted from the window's corner, for nested controls as well: StaticText4 at top
// 441 lies inside due, which runs from 427 to 469. Moving a parent in this list therefore means
// changing the numbers of its children too. Each parent row stands before the rows that name it.
std::vector<ControlSpec> mobileWindowRows() {
    // An empty reference means no parent but the window. caption and button take the parent as a
    // required argument, so they need it spelled out; rows written in full simply leave .parent
    // out.
    constexpr platform::ParentRef window = {};
    // Some controls share a place. Box2 members 34 and 31 both lie at 63, 200 with the text
    // "Download"; 34 starts visible and 31 hidden, and they run different commands, so just one
    // should be shown at a time. Members 8 and 2 also coincide at 49, 516, but are kept apart by
    // the pages of Canvas1, which starts on page 0 with "Process Barcodes". Within an array the
    // order of the rows is free, since the index names the member.
    return {
        {.kind = kinds::Rectangle,
         .name = "Rectangle1",
         .left = -1,
         .top = -1,
         .width = 627,
         .height = 39,
         .settings = {{"FillColor", Rgb{0, 0, 0}}, {"BorderColor", Rgb{0, 0, 0}}, {"BorderWidth", 1}}},
        {.kind = kinds::StaticText,
         .name = "ScreenText",
         .index = 1,
         .left = 21,
         .top = 7,
         .width = 580,
         .height = 26,
         .text = "Barcode Reader Batch Download Processing",
         .font = {.family = "Arial", .size = 18, .bold = true},
         .textColor = Rgb{255, 255, 255}},
        frame("RoundRectangle11", {21, 50, 593, 227}, "Barcode Reader Settings", Rgb{147, 147, 147}),
        caption("StaticText2", platform::kNoIndex, kSettingsArea, platform::kNoPage, {63, 86, 255, 20},
                "1. Choose a Barcode Reader Type"),
        {.kind = kinds::PopupMenu,
         .name = "PopupMenu1",
         .parent = kSettingsArea,
         .left = 327,
         .top = 84,
         .width = 220,
         .height = 22,
         .font = kSystem,
         .events = {on<Event::Open>(&mobilewindow::PopupMenu1_Open),
                    on<Event::Change>(&mobilewindow::PopupMenu1_Change)}},
        {.kind = kinds::PagePanel,
         .name = "PagePanel1",
         .parent = kSettingsArea,
         .left = 45,
         .top = 117,
         .width = 546,
         .height = 148,
         .settings = {{"PanelCount", 3}, {"Value", kSerialPage}}},
        // The serial readers' page.
        caption("StaticText3", platform::kNoIndex, kReaderPages, kSerialPage, {63, 122, 255, 32},
                "2. Choose the Port the reader will be connected to"),
        {.kind = kinds::PopupMenu,
         .name = "PopupMenu10",
         .parent = kReaderPages,
         .page = kSerialPage,
         .left = 326,
         .top = 123,
         .width = 160,
         .height = 22,
         .font = kSystem,
         .events = {on<Event::Change>(&mobilewindow::PopupMenu10_Change)}},
        caption("ScreenText", 2, kReaderPages, kSerialPage, {494, 126, 90, 17}, "Reader Port"),
        {.kind = kinds::CheckBox,
         .name = "CheckBox1",
         .parent = kReaderPages,
         .page = kSerialPage,
         .left = 63,
         .top = 158,
         .width = 240,
         .height = 20,
         .text = "Enable Time Stamp In Unit",
         .font = kSystem,
         .events = {on<Event::Action>(&mobilewindow::CheckBox1_Action)}},
        button(33, kReaderPages, kSerialPage, {326, 159, 90, 18}, "Set Time"),
        caption("ScreenText", 6, kReaderPages, kSerialPage, {63, 182, 507, 17},
                "Plug the jack cable into the bottom of the reader to download."),
        button(34, kReaderPages, kSerialPage, {63, 200, 72, 16}, "Download"),
        button(31, kReaderPages, kSerialPage, {63, 200, 72, 16}, "Download", false),
        button(32, kReaderPages, kSerialPage, {141, 200, 72, 16}, "Clear", false),
        caption("ScreenText", 8, kReaderPages, kSerialPage, {63, 218, 507, 17},
                "Click 'Download' then plugin the scanner immediately to download the data."),
        caption("ScreenText", 3, kReaderPages, kSerialPage, {63, 234, 507, 17}, ""),
        // Any other reader.
        caption("ScreenText", 4, kReaderPages, kOtherPage, {63, 130, 480, 20},
                "Copy or scan the data into the box below."),
        // Readers that type like a keyboard.
        caption("ScreenText", 7, kReaderPages, kKeyboardPage, {63, 124, 507, 136},
                "Make sure the Quenby III is connected. Hold the trigger until the unit makes a scale tone. The light "
                "on the scanner will go constant when it is connected.\r\rMake sure the cursor is flashing in the box "
                "below.\r\rThen click the trigger again to download."),
        frame("RoundRectangle111", {21, 289, 593, 285}, "Data Processing", Rgb{153, 51, 204}),
        {.kind = kinds::EditField,
         .name = "EditField1",
         .parent = kDataArea,
         .left = 49,
         .top = 324,
         .width = 532,
         .height = 90,
         .font = kSystem,
         .multiline = true,
         .settings = {{"ScrollbarVertical", true}, {"Border", true}}},
        {.kind = kinds::Canvas,
         .name = "due",
         .parent = kDataArea,
         .left = 45,
         .top = 427,
         .width = 532,
         .height = 42,
         .visible = false},
        caption("StaticText4", platform::kNoIndex, kDueRow, platform::kNoPage, {55, 441, 100, 17}, "Due Back"),
        {.kind = kinds::Canvas,
         .name = "Canvas3",
         .parent = kDueRow,
         .left = 158,
         .top = 439,
         .width = 21,
         .height = 20,
         .events = {on<Event::Paint>(&mobilewindow::Canvas3_Paint),
                    on<Event::MouseDown>(&mobilewindow::Canvas3_MouseDown),
                    on<Event::MouseUp>(&mobilewindow::Canvas3_MouseUp)}},
        {.kind = kinds::EditField,
         .name = "dueback",
         .parent = kDueRow,
         .left = 179,
         .top = 439,
         .width = 150,
         .height = 20,
         .font = {.family = "Arial", .size = 10},
         .helpTag = "Press return to book in or out with this date",
         .events = {on<Event::Open>(&mobilewindow::dueback_Open)}},
        caption("StaticText5", platform::kNoIndex, kDueRow, platform::kNoPage, {345, 441, 95, 17}, "Discount as %"),
        {.kind = kinds::PopupMenu,
         .name = "discount",
         .parent = kDueRow,
         .left = 441,
         .top = 438,
         .width = 90,
         .height = 22,
         .text = "0",
         .settings = {{"Editable", true}, {"ListIndex", 0}},
         .events = {on<Event::Open>(&mobilewindow::discount_Open)}},
        caption("StaticText1", platform::kNoIndex, kDataArea, platform::kNoPage, {49, 486, 500, 20},
                "2. Choose Below How To Process The Imported Barcodes."),
        {.kind = kinds::PagePanel,
         .name = "Canvas1",
         .parent = kDataArea,
         .left = 45,
         .top = 511,
         .width = 223,
         .height = 36,
         .settings = {{"PanelCount", 2}, {"Value", 0}}},
        button(8, kActionPages, 0, {49, 516, 150, 22}, "Process Barcodes", true, true),
        button(2, kActionPages, 1, {49, 516, 150, 22}, "Book In/Out Items"),
        button(0, kDataArea, platform::kNoPage, {509, 521, 80, 22}, "Close"),
        {.kind = "CalBlock",
         .name = "CalBlock1",
         .left = 158,
         .top = 285,
         .width = 271,
         .height = 154,
         .visible = false,
         .events = {on("DateMade", &mobilewindow::CalBlock1_DateMade)}},
        {.kind = kinds::ContextualMenu,
         .name = "navmenu",
         .events = {on<Event::Action>(&mobilewindow::navmenu_Action)}},
        // Beyond the window's edges: written to, never seen.
        {.kind = kinds::ProgressBar,
         .name = "ProgressBar1",
         .left = 471,
         .top = 652,
         .width = 130,
         .height = 16,
         .settings = {{"Maximum", 100}, {"Value", 0}}},
        caption("ScreenText", 0, window, platform::kNoPage, {284, 652, 180, 17}, "Imported Data Is Shown Below"),
        caption("ScreenText", 5, window, platform::kNoPage, {646, 33, 200, 17}, "",
                {.family = "Arial", .size = 10, .bold = true}),
        button(1, window, platform::kNoPage, {642, 60, 160, 18}, "Import Data With Internet Lookup", false),
        button(3, window, platform::kNoPage, {642, 84, 160, 18}, "Add Items To Stock (Inventory)", false),
        button(4, window, platform::kNoPage, {642, 108, 160, 18}, "Find Missing Components", false),
        button(5, window, platform::kNoPage, {642, 132, 160, 18}, "Import Data With Internet Lookup", false),
        button(6, window, platform::kNoPage, {642, 156, 160, 18}, "Show Count Differences", false),
        button(7, window, platform::kNoPage, {642, 180, 160, 18}, "Remove Items From Stock", false),
    };
}

// Gives a copy of the pattern row for an array, or nothing for another name. "Box2" leads to
// member 32, the "Clear" button, so the copy starts hidden at 141, 200 and carries both mouse
// handlers; "ScreenText" leads to member 3, an empty caption at 63, 234; "PopupMenu1" gives
// nullopt.
std::optional<ControlSpec> mobileArrayTemplate(std::string_view array) {
    // kNoIndex doubles as the mark for a name that has no pattern, so such a name returns before
    // the list is built.
    const int member = array == "Box2" ? 32 : array == "ScreenText" ? 3 : platform::kNoIndex;
    if (member == platform::kNoIndex) return std::nullopt;
    // The list is built for this search and lives until the loop ends; the matching row is copied
    // into the result before that. Name and index must both match, because the name is shared by
    // the whole array.
    for (const ControlSpec& row : mobileWindowRows()) {
        if (row.name == array && row.index == member) return row;
    }
    // Reached if the pattern row is removed or renumbered: the caller then gets the same empty
    // answer as for an unknown array, so keep members 32 and 3 in the list or change the numbers
    // above with them.
    return std::nullopt;
}

}  // namespace ambrel::ui

/*
 * Builds the list of control descriptions that lays out the sale window: two page panels, the
 * entry strip, sale list, totals, customer and product panes, buttons and a receipt settings page.
 * Small helpers each fill a ControlSpec for one sort of control and pass it to placed(), which
 * copies in the rectangle and settles the page; posRows() strings the results together. Parents
 * are given by name, and each parent stands in the list ahead of its children. Rectangles are in
 * window coordinates even for nested controls, so moving a panel means moving everything inside it
 * by the same amount.
 */
#include "platform/widgets/ControlSpec.h"
#include "ui/pos/POS.h"

#include <QRect>

#include <vector>

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::on;
using platform::ParentRef;
using platform::Rgb;
namespace kinds = platform::kinds;

// The default face for label(): captions that need another size or weight pass their own font.
constexpr platform::FontSpec kLabel = {.family = "Helvetica", .size = 12, .bold = true};
// Used by entry() for single-line fields; multiline ones take a plain 12 instead.
constexpr platform::FontSpec kEntry = {.family = "Helvetica", .size = 14, .bold = true};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey = platform::hexColor(0x999999);
constexpr Rgb kDarkGrey = platform::hexColor(0x666666);
constexpr Rgb kPurple = platform::hexColor(0x800080);
constexpr Rgb kRed = platform::hexColor(0xFF0000);
// The two page panels, by the names posRows() gives them. pageIn() compares against these names,
// so renaming a panel in one place only would leave its children without a page.
constexpr ParentRef kLeft{"TabPanel1"};
constexpr ParentRef kRight{"PagePanel1"};

// Only the page panels have pages; a control inside a panel is on its panel's page.
int pageIn(ParentRef parent, int page) {
    // The test covers both names before the choice is made. RoundRectangle2 sits directly in
    // TabPanel1 and keeps page 0; the label inside RoundRectangle2 also passes 0 but comes out as
    // kNoPage, since its parent is not a page panel.
    return parent.name == kLeft.name || parent.name == kRight.name ? page : platform::kNoPage;
}

// The row placed in its parent at the window rectangle given.
ControlSpec placed(ControlSpec row, QRect at) {
    // The page is settled here from the parent, so callers may pass a page for a nested control
    // without harm. Rows in posRows() that are written out without placed() have to set kNoPage
    // themselves.
    row.page = pageIn(row.parent, row.page);
    row.left = at.left();
    row.top = at.top();
    // A QRect built from left, top, width and height gives the same width back: {13, 664, 989, 26}
    // yields 989. Its right() would be 1001, one less than left plus width, so sizes are taken
    // from width() and height().
    row.width = at.width();
    row.height = at.height();
    return row;
}

// A panel: white inside a 3-pixel border of its colour.
ControlSpec panel(std::string_view name, ParentRef parent, QRect at, Rgb border) {
    // The page is fixed at 0, so a panel made here belongs to the first page of whichever page
    // panel holds it. Controls inside name this panel as parent and are shown and hidden with that
    // page through it.
    return placed({.kind = kinds::RoundRectangle,
                   .name = name,
                   .parent = parent,
                   .page = 0,
                   .settings = {{"FillColor", kWhite},
                                {"BorderWidth", 3},
                                {"BorderColor", border},
                                {"OvalWidth", 16},
                                {"OvalHeight", 16}}},
                  at);
}

// A filled bar or button face.
ControlSpec filled(std::string_view kind, std::string_view name, ParentRef parent, int page, QRect at, Rgb fill,
                   bool visible = true, std::vector<platform::EventBinding> events = {}) {
    // The kind is a parameter because the grey bars are RoundRectangle controls while button faces
    // are "crect"; both take the same fill and oval settings. With a border width of 0 the fill
    // alone marks the shape. The events default to none, which suits a bar that is only
    // background.
    return placed({.kind = kind,
                   .name = name,
                   .parent = parent,
                   .page = page,
                   .visible = visible,
                   .settings = {{"FillColor", fill}, {"BorderWidth", 0}, {"OvalWidth", 16}, {"OvalHeight", 16}},
                   .events = std::move(events)},
                  at);
}

// All labels share the name statictext1 and are told apart by index alone, so a new label needs an
// index that no other row uses, button captions and the receipt page's 21 to 25 included.
// Multiline is on for each of them, which lets taller ones such as the customer address (index 33,
// 84 high) hold several lines.
ControlSpec label(int index, ParentRef parent, int page, QRect at, std::string_view text,
                  platform::FontSpec font = kLabel, platform::Align align = platform::Align::Left,
                  Rgb colour = Rgb{0, 0, 0}, bool visible = true) {
    return placed({.kind = kinds::StaticText,
                   .name = "statictext1",
                   .index = index,
                   .parent = parent,
                   .page = page,
                   .visible = visible,
                   .text = text,
                   .font = font,
                   .align = align,
                   .textColor = colour,
                   .multiline = true},
                  at);
}

// Entry fields have no index: each is found by its own name. The multiline flag also picks the
// font, plain 12 instead of bold 14, which is how the 19-pixel customer fields get smaller text
// than the 26-pixel fields of the entry strip.
ControlSpec entry(std::string_view name, ParentRef parent, int page, QRect at, std::string_view text,
                  std::vector<platform::EventBinding> events, bool multiline = false,
                  platform::Align align = platform::Align::Left) {
    return placed({.kind = kinds::EditField,
                   .name = name,
                   .parent = parent,
                   .page = page,
                   .text = text,
                   .font = multiline ? platform::FontSpec{.family = "Helvetica", .size = 12} : kEntry,
                   .align = align,
                   .textColor = Rgb{0, 0, 0},
                   .multiline = multiline,
                   .events = std::move(events)},
                  at);
}

// A function button: a hover face of its colour with a white caption; the press is taken on the
// face and the action runs on the release.
void button(std::vector<ControlSpec>& rows, std::string_view name, int captionIndex, ParentRef parent, int page,
            QRect at, Rgb fill, std::string_view caption, void (POS::*action)(int, int), bool visible = true,
            int size = 14) {
    // With a null action the list stays empty, so the face answers neither press nor release.
    // Press and release are bound together: a face never gets one without the other.
    std::vector<platform::EventBinding> events;
    if (action != nullptr) events = {on<Event::MouseDown>(&POS::Button_MouseDown), on<Event::MouseUp>(action)};
    // The face goes in first because the caption names it as parent. The page given matters only
    // here: the face sits in a page panel or in a panel on one, and the caption follows the face.
    rows.push_back(filled("crect", name, parent, page, at, fill, visible, std::move(events)));
    // The caption covers the same rectangle as its face and is centred in it, so moving or
    // resizing a button takes one rectangle. It also gets the face's visible flag; otherwise a
    // hidden button would leave its white text behind as a visible row.
    ControlSpec text = label(captionIndex, {name}, page, at, caption,
                             platform::FontSpec{.family = "Helvetica", .size = size, .bold = true},
                             platform::Align::Center, kWhite, visible);
    text.index = captionIndex;
    // A negative index asks for a caption without a name, outside the statictext1 set. The buttons
    // made in posRows() all pass an index of 0 or more, so their captions can be reached by index
    // like other labels.
    if (captionIndex < 0) text.name = std::string_view();
    rows.push_back(text);
}

constexpr platform::FontSpec kPlain = {.family = "Helvetica", .size = 12};
// Pages count from 0, so this is the last of the three that TabPanel1 is given by its PanelCount;
// the panel starts on page 0, the sale.
constexpr int kReceiptPage = 2;

// The action takes no arguments, unlike the release handlers of button(), which take two ints. The
// receipt page is set on each push button, but placed() keeps it only for one whose parent is the
// page panel itself, here "OK"; the others follow their group box or placard.
ControlSpec pushButton(std::string_view name, ParentRef parent, QRect at, std::string_view caption,
                       void (POS::*action)()) {
    return placed({.kind = kinds::PushButton,
                   .name = name,
                   .parent = parent,
                   .page = kReceiptPage,
                   .text = caption,
                   .font = kPlain,
                   .events = {on<Event::Action>(action)}},
                  at);
}

// The receipt till's settings: its three header lines and two counts of blank lines in the group
// "Receipt", whether it prints, and its "Save"; the operator buttons below; "OK" back to the sale.
void receiptSettingsPage(std::vector<ControlSpec>& rows) {
    // Must match the name of the group box pushed next, since the fields find their parent by it.
    constexpr ParentRef group{"GroupBox1"};
    rows.push_back(placed({.kind = kinds::GroupBox,
                           .name = "GroupBox1",
                           .parent = kLeft,
                           .page = kReceiptPage,
                           .text = "Receipt",
                           .font = kPlain},
                          {217, 63, 359, 272}));
    // The order is that of the EditField3 indices, 0 to 4. The blank lines at the end come before
    // those at the start, so index 3 is the end count and index 4 the start count.
    constexpr std::string_view captions[] = {
        "Business Name:", "Receipt Header  2:", "VAT Number:", "Blank Lines At End:", "Blank Lines At Start:"};
    // Five rows, 36 pixels apart: the tops run 95, 131, 167, 203 and 239, so the last field ends
    // at 261, clear of the check box at 275. A sixth row would start at 275 and run into it. The
    // loop's bound has to match the number of captions.
    for (int field = 0; field < 5; ++field) {
        const int top = 95 + field * 36;
        // Labels 21 to 25. The 3 pixels push the 18-high text down against the 22-high field; the
        // right-aligned text ends at 375, 8 pixels short of the field.
        rows.push_back(label(21 + field, group, platform::kNoPage, {229, top + 3, 146, 18}, captions[field], kPlain,
                             platform::Align::Right));
        // The five fields share one name and differ by index, with no events of their own. They
        // give no page, as the group box carries it.
        rows.push_back(placed({.kind = kinds::EditField,
                               .name = "EditField3",
                               .index = field,
                               .parent = group,
                               .font = kPlain,
                               .textColor = Rgb{0, 0, 0}},
                              {383, top, 178, 22}));
    }
    rows.push_back(placed({.kind = kinds::CheckBox,
                           .name = "CheckBox1",
                           .parent = group,
                           .text = "Print To Receipt Printer",
                           .font = kPlain,
                           .events = {on<Event::Action>(&POS::CheckBox1_Action)}},
                          {383, 275, 180, 20}));
    // The right edge, 481 + 80 = 561, is that of the fields above, 383 + 178.
    rows.push_back(pushButton("PushButton5", group, {481, 303, 80, 20}, "Save", &POS::PushButton5_Action));
    // Same left edge and width as the group box. It carries the receipt page for the two operator
    // buttons inside it.
    rows.push_back(placed({.kind = kinds::Placard, .name = "Placard3", .parent = kLeft, .page = kReceiptPage},
                          {217, 349, 359, 46}));
    constexpr ParentRef placard{"Placard3"};
    rows.push_back(pushButton("PushButton3", placard, {233, 362, 100, 20}, "Delete User", &POS::PushButton3_Action));
    rows.push_back(pushButton("PushButton4", placard, {343, 362, 100, 20}, "Add User", &POS::PushButton4_Action));
    // The one push button set directly in the page panel, so it is the one that keeps kReceiptPage
    // as its own page. Its right edge, 576, lines up with the group box and placard.
    rows.push_back(pushButton("PushButton7", kLeft, {496, 411, 80, 20}, "OK", &POS::PushButton7_Action));
}

}  // namespace

// Makes a new list on each call. The fixed rows come first as one initialiser; the buttons follow
// because button() appends two rows at a time, face and caption, and so cannot stand inside the
// braces. The rows directly in the two page panels are on page 0 or, for the receipt settings, on
// page 2 of TabPanel1; none is on page 1.
std::vector<ControlSpec> posRows() {
    using A = platform::Align;
    // In the sale list, the heading labels must follow ColumnWidths. The six widths given add up
    // to 650, so the seventh column starts at 34 + 650 = 684 and its heading, with the 4-pixel
    // margin, at 688. Quantity starts at 34 + 100 + 200 = 334; its heading is 54 wide over a
    // 50-pixel column and ends at 388, just where the next heading begins. A changed width shifts
    // every heading to its right.
    std::vector<ControlSpec> rows = {
        filled(kinds::RoundRectangle, "RoundRectangle4", {}, platform::kNoPage, {13, 664, 989, 26}, kGrey),
        label(26, {"RoundRectangle4"}, platform::kNoPage, {24, 668, 297, 18}, "Operator:", kLabel, A::Left, kWhite,
              false),
        label(0, {"RoundRectangle4"}, platform::kNoPage, {764, 669, 223, 18}, "Date:", kLabel, A::Right, kWhite),
        {.kind = kinds::PagePanel,
         .name = "TabPanel1",
         .left = 6,
         .top = 10,
         .width = 790,
         .height = 642,
         .settings = {{"PanelCount", 3}, {"Value", 0}},
         .events = {on<Event::Change>(&POS::TabPanel1_Change)}},
        {.kind = kinds::PagePanel,
         .name = "PagePanel1",
         .left = 801,
         .top = 10,
         .width = 212,
         .height = 642,
         .settings = {{"PanelCount", 2}, {"Value", 0}}},

        // The entry strip.
        panel("RoundRectangle2", kLeft, {20, 22, 771, 66}, kPurple),
        label(18, {"RoundRectangle2"}, 0, {32, 28, 220, 18}, "Scan or Type Product Code"),
        entry("EditField2", {"RoundRectangle2"}, 0, {32, 48, 220, 26}, "",
              {on<Event::KeyDown>(&POS::EditField2_KeyDown)}),
        label(2, {"RoundRectangle2"}, 0, {266, 28, 70, 18}, "Quantity"),
        entry("EditField4", {"RoundRectangle2"}, 0, {266, 48, 62, 26}, "1",
              {on<Event::GotFocus>(&POS::EditField4_GotFocus), on<Event::KeyDown>(&POS::EditField4_KeyDown)}),
        {.kind = kinds::Rectangle,
         .name = "Rectangle1",
         .parent = {"RoundRectangle2"},
         .page = platform::kNoPage,
         .left = 340,
         .top = 26,
         .width = 440,
         .height = 56,
         .settings = {{"FillColor", kWhite}, {"BorderColor", kGrey}, {"BorderWidth", 1}}},
        label(31, {"Rectangle1"}, 0, {350, 28, 230, 18}, "Customer ID - 0 For No Address"),
        entry("EditField1", {"Rectangle1"}, 0, {350, 48, 210, 26}, "0", {on<Event::KeyDown>(&POS::EditField1_KeyDown)}),
        label(55, {"Rectangle1"}, 0, {575, 28, 190, 18}, "Due Back Date"),
        entry("EditField7", {"Rectangle1"}, 0, {575, 48, 195, 26}, "",
              {on<Event::GotFocus>(&POS::EditField7_GotFocus), on<Event::KeyDown>(&POS::EditField7_KeyDown)}),

        // The sale list.
        panel("RoundRectangle6", kLeft, {20, 107, 771, 382}, platform::hexColor(0xFF8000)),
        label(13, {"RoundRectangle6"}, 0, {380, 118, 394, 20}, "Transaction ID: ", kLabel, A::Right),
        filled(kinds::RoundRectangle, "RoundRectangle15", {"RoundRectangle6"}, 0, {34, 148, 740, 26}, kGrey),
        // Each heading starts where its column's figures do: the list's column widths from its left
        // edge (34), and the cell's margin.
        label(7, {"RoundRectangle15"}, 0, {38, 153, 96, 18}, "Item No.", kLabel, A::Left, kWhite),
        label(8, {"RoundRectangle15"}, 0, {138, 153, 196, 18}, "Description.", kLabel, A::Left, kWhite),
        // The quantity's column is narrower than its heading with the margin: it starts at the edge.
        label(15, {"RoundRectangle15"}, 0, {334, 153, 54, 18}, "Quantity.", kLabel, A::Left, kWhite),
        label(16, {"RoundRectangle15"}, 0, {388, 153, 96, 18}, "Risk Value.", kLabel, A::Left, kWhite),
        label(29, {"RoundRectangle15"}, 0, {488, 153, 96, 18}, "Hire Discount.", kLabel, A::Left, kWhite),
        label(17, {"RoundRectangle15"}, 0, {588, 153, 96, 18}, "VAT", kLabel, A::Left, kWhite),
        label(19, {"RoundRectangle15"}, 0, {688, 153, 86, 18}, "Line Inc Vat.", kLabel, A::Left, kWhite),
        {.kind = kinds::ListBox,
         .name = "ListBox1",
         .parent = {"RoundRectangle6"},
         .page = platform::kNoPage,
         .left = 34,
         .top = 180,
         .width = 740,
         .height = 291,
         .font = {.family = "Helvetica", .size = 12},
         .settings = {{"ColumnCount", 7},
                      {"ColumnWidths", "100,200,50,100,100,100"},
                      {"HasHeading", false},
                      {"DefaultRowHeight", 16},
                      {"SelectionType", 0},
                      {"ColumnsResizable", true}},
         .events = {on<Event::MouseDown>(&POS::ListBox1_MouseDown), on<Event::DoubleClick>(&POS::ListBox1_DoubleClick),
                    on<Event::KeyDown>(&POS::ListBox1_KeyDown),
                    on<Event::CellBackgroundPaint>(&POS::ListBox1_CellBackgroundPaint)}},

        // The totals.
        panel("RoundRectangle1", kLeft, {494, 501, 296, 114}, platform::hexColor(0x408000)),
        label(3, {"RoundRectangle1"}, 0, {504, 510, 90, 20}, "Subtotal:"),
        label(4, {"RoundRectangle1"}, 0, {600, 508, 180, 20}, "0.00", {.family = "Helvetica", .size = 14, .bold = true},
              A::Right),
        label(27, {"RoundRectangle1"}, 0, {504, 532, 90, 20}, "VAT:"),
        label(28, {"RoundRectangle1"}, 0, {600, 530, 180, 20}, "0.00",
              {.family = "Helvetica", .size = 14, .bold = true}, A::Right),

        // The customer.
        panel("RoundRectangle7", kLeft, {20, 501, 462, 114}, platform::hexColor(0x0000FF)),
        label(32, {"RoundRectangle7"}, 0, {30, 507, 200, 18}, "Customer Address"),
        label(33, {"RoundRectangle7"}, 0, {30, 526, 200, 84}, "-", {.family = "Helvetica", .size = 12}),
        label(58, {"RoundRectangle7"}, 0, {236, 510, 104, 19}, "Buyer:", kLabel, A::Right),
        entry("EditField8", {"RoundRectangle7"}, 0, {346, 510, 121, 19}, "",
              {on<Event::KeyDown>(&POS::EditField8_KeyDown)}, true),
        label(59, {"RoundRectangle7"}, 0, {236, 533, 104, 19}, "Contact Num:", kLabel, A::Right),
        entry("EditField9", {"RoundRectangle7"}, 0, {346, 533, 121, 19}, "",
              {on<Event::KeyDown>(&POS::EditField9_KeyDown)}, true),
        label(57, {"RoundRectangle7"}, 0, {236, 556, 104, 19}, "Job Ref:", kLabel, A::Right),
        entry("EditField10", {"RoundRectangle7"}, 0, {346, 556, 121, 19}, "",
              {on<Event::KeyDown>(&POS::EditField10_KeyDown)}, true),
        label(60, {"RoundRectangle7"}, 0, {236, 579, 104, 19}, "Job Num:", kLabel, A::Right),
        entry("EditField11", {"RoundRectangle7"}, 0, {346, 579, 121, 19}, "",
              {on<Event::KeyDown>(&POS::EditField11_KeyDown)}, true),

        // The product pane.
        panel("RoundRectangle3", kRight, {806, 22, 196, 467}, kPurple),
        label(9, {"RoundRectangle3"}, 0, {816, 30, 176, 20}, "Product Details",
              {.family = "Helvetica", .size = 14, .bold = true}),
        label(51, {"RoundRectangle3"}, 0, {816, 54, 176, 18}, ""),
        label(12, {"RoundRectangle3"}, 0, {816, 74, 176, 36}, "", {.family = "Helvetica", .size = 12}),
        label(41, {"RoundRectangle3"}, 0, {816, 116, 80, 18}, "Quantity:"),
        entry("EditField5", {"RoundRectangle3"}, 0, {900, 113, 92, 24}, "1",
              {on<Event::TextChange>(&POS::EditField5_TextChange), on<Event::GotFocus>(&POS::EditField5_GotFocus),
               on<Event::KeyDown>(&POS::EditField5_KeyDown)},
              false, A::Right),
        label(1, {"RoundRectangle3"}, 0, {816, 146, 80, 18}, "Price:"),
        label(6, {"RoundRectangle3"}, 0, {900, 146, 92, 18}, "", kLabel, A::Right),
        label(44, {"RoundRectangle3"}, 0, {816, 174, 80, 18}, "Discount:"),
        entry("EditField6", {"RoundRectangle3"}, 0, {900, 171, 92, 24}, "0.00",
              {on<Event::TextChange>(&POS::EditField6_TextChange), on<Event::GotFocus>(&POS::EditField6_GotFocus),
               on<Event::KeyDown>(&POS::EditField6_KeyDown)},
              false, A::Right),
        label(49, {"RoundRectangle3"}, 0, {816, 204, 40, 18}, "VAT:"),
        label(52, {"RoundRectangle3"}, 0, {856, 204, 50, 18}, ""),
        label(50, {"RoundRectangle3"}, 0, {906, 204, 86, 18}, "", kLabel, A::Right),
        label(45, {"RoundRectangle3"}, 0, {816, 230, 90, 18}, "Line Price:"),
        label(46, {"RoundRectangle3"}, 0, {906, 230, 86, 18}, "", kLabel, A::Right),
        {.kind = kinds::Canvas,
         .name = "Canvas4",
         .parent = {"RoundRectangle3"},
         .page = platform::kNoPage,
         .left = 854,
         .top = 260,
         .width = 100,
         .height = 100,
         .events = {on<Event::Paint>(&POS::Canvas4_Paint)}},
        label(47, {"RoundRectangle3"}, 0, {816, 368, 80, 18}, "In Stock:"),
        label(48, {"RoundRectangle3"}, 0, {896, 368, 96, 18}, "", kLabel, A::Right),
        label(5, {"RoundRectangle3"}, 0, {816, 390, 176, 18}, ""),
        label(10, {"RoundRectangle3"}, 0, {816, 408, 176, 18}, ""),
        filled(kinds::RoundRectangle, "RoundRectangle14", kRight, 0, {806, 500, 196, 147}, kGrey),
        {.kind = kinds::Canvas,
         .name = "Canvas5",
         .parent = {"RoundRectangle14"},
         .page = platform::kNoPage,
         .left = 854,
         .top = 523,
         .width = 100,
         .height = 100},
    };
    // The function buttons.
    button(rows, "RoundRectangle11", 34, {"RoundRectangle3"}, 0, {816, 430, 86, 25}, kDarkGrey, "Update Item",
           &POS::RoundRectangle11_MouseUp, true, 12);
    // Shares the row with "Update Item": that face ends at 816 + 86 = 902, which leaves a 4-pixel
    // gap. Both use a 12 caption instead of the default 14 to suit the narrow faces.
    button(rows, "RoundRectangle10", 35, {"RoundRectangle3"}, 0, {906, 430, 86, 25}, kRed, "Delete Item",
           &POS::RoundRectangle10_MouseUp, true, 12);
    // A plain label and not a button: it binds no events. It sits 3 pixels below "Update Item",
    // which ends at 455, and is centred over the same width.
    rows.push_back(label(36, {"RoundRectangle3"}, 0, {816, 458, 86, 16}, "Return", {.family = "Helvetica", .size = 10},
                         A::Center));
    // The face has the colour of the totals panel's border, so the two read as one block.
    button(rows, "RoundRectangle5", 11, {"RoundRectangle1"}, 0, {504, 560, 110, 45}, platform::hexColor(0x408000),
           "Total", &POS::RoundRectangle5_MouseUp, true, 18);
    // The large figure beside the button. It ends at 620 + 160 = 780, the same right edge as the
    // subtotal and VAT figures above it, so the amounts line up.
    rows.push_back(label(20, {"RoundRectangle1"}, 0, {620, 570, 160, 26}, "0.00",
                         {.family = "Helvetica", .size = 18, .bold = true}, A::Right));
    // First of five faces along the bottom at top 622, each starting 10 pixels after the one
    // before ends: 20 + 140 = 160, so the next is at 170. The last ends at 630 + 161 = 791, the
    // right edge of the panels above. They sit directly in TabPanel1 on page 0, so they are not on
    // the receipt settings page.
    button(rows, "RoundRectangle9", 37, kLeft, 0, {20, 622, 140, 25}, kDarkGrey, "Main Menu",
           &POS::RoundRectangle9_MouseUp);
    button(rows, "RoundRectangle12", 38, kLeft, 0, {170, 622, 170, 25}, kRed, "Cancel Transaction",
           &POS::RoundRectangle12_MouseUp);
    // Hidden, and without an action, so showing it would not make it respond. Its place from 350
    // to 470 stays empty in the row.
    button(rows, "RoundRectangle13", 39, kLeft, 0, {350, 622, 120, 25}, kDarkGrey, "New Operator", nullptr, false);
    button(rows, "crect1", 40, kLeft, 0, {480, 622, 140, 25}, platform::hexColor(0x0099CC), "Batch Import",
           &POS::crect1_MouseUp);
    button(rows, "RoundRectangle8", 42, kLeft, 0, {630, 622, 161, 25}, kPurple, "Finish Transaction",
           &POS::RoundRectangle8_MouseUp);
    // Needs TabPanel1 in the list already, since the group box, the placard and "OK" name it as
    // parent.
    receiptSettingsPage(rows);
    return rows;
}

}  // namespace ambrel::ui

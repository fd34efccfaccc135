// The controls of the thermal printer window, in creation order: the page panel before its
// pages' controls, the hidden group before its members; positions in window coordinates.

#include "ui/thermal/ComboBox.h"
#include "ui/thermal/ThermalWin.h"

namespace ambrel::ui {

namespace {

using platform::Align;
using platform::ControlSpec;
using platform::Event;
using platform::FontSpec;
using platform::on;
namespace kinds = platform::kinds;

// Font of the setup page's captions and of those beside it; the label page's captions use the
// field font instead.
constexpr FontSpec kCaptionFont{.family = "Arial", .size = 10, .bold = true};
constexpr FontSpec kFieldFont{.size = 12};
constexpr platform::ParentRef kPanel{"TabPanel1"};
// Pages count from 0 and the panel has three, so page 1 exists but holds no control.
// PushButton2_Action() switches between the same two pages with the numbers 0 and 2 written out; a
// change here has to be made there too.
constexpr int kSetupPage = 0;
constexpr int kLabelPage = 2;
// The option lists whose rows are words ("Thermal Transfer", "Continuous paper").
constexpr int kWordListWidth = 170;

// The top passed in is that of the control beside the caption. The 2 added below centres the 16
// high text on a 20 high list: for a row at 176 the list covers 176 to 196 and the caption 178 to
// 194. A negative page places the caption on the window itself instead of on the panel.
ControlSpec caption(std::string_view name, int left, int top, int width, std::string_view text, int page = kSetupPage,
                    bool visible = true) {
    // The initialisers must keep the order in which ControlSpec declares its members, or the code
    // does not compile.
    return {.kind = kinds::StaticText,
            .name = name,
            .parent = page < 0 ? platform::ParentRef{} : kPanel,
            .page = page < 0 ? platform::kNoPage : page,
            .left = left,
            .top = top + 2,
            .width = width,
            .height = 16,
            .visible = visible,
            .text = text,
            .font = kCaptionFont,
            .align = Align::Right};
}

// A caption of the label page, in the fields' own font.
ControlSpec labelPageCaption(std::string_view name, int top, std::string_view text) {
    // The top is used as given, unlike in caption(), so callers add the offset themselves:
    // "Barcode 1:" is at 101 for a field at 99. The right edge, 30 + 120 = 150, leaves 5 before
    // the fields at 155.
    return {.kind = kinds::StaticText,
            .name = name,
            .parent = kPanel,
            .page = kLabelPage,
            .left = 30,
            .top = top,
            .width = 120,
            .height = 18,
            .text = text,
            .font = kFieldFont,
            .align = Align::Right};
}

// The spec carries no rows. They come when the window opens, from fillLists(), or from fillPorts()
// for the print queue, and both find the list by the name given here.
ControlSpec list(std::string_view name, int left, int top, int width, std::vector<platform::EventBinding> events = {},
                 platform::ParentRef parent = kPanel, bool visible = true) {
    // Only a direct child of the panel gets a page. A list inside Canvas1 names none, as Canvas1
    // itself stands on the setup page, and a list with an empty parent belongs to the window.
    const bool onPanel = parent.name == kPanel.name;
    return {.kind = ComboBox::kKind,
            .name = name,
            .parent = parent,
            .page = onPanel ? kSetupPage : platform::kNoPage,
            .left = left,
            .top = top,
            .width = width,
            .height = 20,
            .visible = visible,
            .font = kFieldFont,
            .events = std::move(events)};
}

// The text is the value the field shows until the settings file supplies another, so for a saved
// field it is also the default of a first run.
ControlSpec field(std::string_view name, int left, int top, int width, std::string_view text, int page = kSetupPage,
                  FontSpec font = kFieldFont, std::vector<platform::EventBinding> events = {}) {
    return {.kind = kinds::EditField,
            .name = name,
            .parent = page < 0 ? platform::ParentRef{} : kPanel,
            .page = page < 0 ? platform::kNoPage : page,
            .left = left,
            .top = top,
            .width = width,
            .height = 22,
            .text = text,
            .font = font,
            .events = std::move(events)};
}

// Each button has exactly one handler, for its action. Settings come last, so a caller that needs
// them, such as Print with "Default", has to spell out the page and the visibility as well.
ControlSpec button(std::string_view name, int left, int top, int width, std::string_view text,
                   platform::EventBinding action, int page = kSetupPage, bool visible = true,
                   std::vector<platform::Setting> settings = {}) {
    return {.kind = kinds::PushButton,
            .name = name,
            .parent = page < 0 ? platform::ParentRef{} : kPanel,
            .page = page < 0 ? platform::kNoPage : page,
            .left = left,
            .top = top,
            .width = width,
            .height = 22,
            .visible = visible,
            .text = text,
            .font = {.family = "Arial", .size = 12},
            .settings = std::move(settings),
            .events = {std::move(action)}};
}

// A printer option: its caption and its list, in the left (0) or the right (1) column.
struct OptionList {
    // The name of the caption control; the wording it shows is in text.
    std::string_view caption;
    std::string_view text;
    // The name of the list control. The settings code looks controls up by name, so renaming one
    // here alone would break that lookup.
    std::string_view list;
    // Any value other than 1 is laid out as the left column.
    int column;
    int top;
    // The width of the list alone; the caption's width follows from the column.
    int width;
    // Only a row of the list: a printer language has a code for each of its rows and none for
    // anything else typed.
    bool rowsOnly = false;
};
// The place of an option comes from its column and top, not from its position in the table, which
// only sets the creation order. Rows are 22 apart for lists 20 high, with 2 more before the first
// word list. A short list in the left column ends at 110 + 80 = 190, before the right captions at
// 196. A word list ends at 110 + 170 = 280, so nothing can stand in the right column beside it.
constexpr OptionList kOptionLists[] = {
    {"StaticText16", "Print speed", "prspeed", 0, 176, 80, true},
    {"StaticText20", "Density", "density", 1, 176, 80},
    {"StaticText14", "Labels per cut", "cutter", 0, 198, 80},
    {"StaticText21", "Orientation", "orientation", 1, 198, 80},
    {"StaticText12", "Peeler Feed", "peeler", 0, 220, 80},
    {"StaticText22", "Resolution", "resolution", 1, 220, 80},
    {"StaticText27", "Gap/Black Width", "Gap", 0, 242, 80},
    {"StaticText18", "Stock Type", "sensing", 0, 266, kWordListWidth},
    {"StaticText19", "Print Mode", "type", 0, 288, kWordListWidth},
    {"StaticText23", "Paper sensing", "DMsens", 0, 310, kWordListWidth},
};

}  // namespace

// Builds the list in three steps: the print controls, the printer options from the table, then the
// sizes, the label page and what lies outside the visible area. The vector is made anew at each
// call.
std::vector<ControlSpec> thermalWinRows() {
    const FontSpec arial12{.family = "Arial", .size = 12};
    // What the compact window shows must end above its height of 165. PopupArrow2 covers 150 to
    // 160 and has to stay there, since it is what opens the options; these start at 176. The two
    // labelnum fields share a name and differ by index, which settings() uses to tell the first
    // label from the last. The serial lists sit in the hidden Canvas1, yet they are filled and
    // looked up like the others.
    std::vector<ControlSpec> rows = {
        {.kind = kinds::PagePanel,
         .name = "TabPanel1",
         .left = 13,
         .top = 8,
         .width = 371,
         .height = 421,
         .settings = {{"PanelCount", 3}, {"Value", 0}}},
        // The print: copies, label range, print and close.
        caption("StaticText33", 20, 13, 150, "Number Of Copies To Print"),
        field("copies", 176, 13, 80, "1", kSetupPage, kFieldFont, {on<Event::KeyDown>(&ThermalWin::copies_KeyDown)}),
        button("PushButton10", 275, 13, 90, "Print", on<Event::Action>(&ThermalWin::PushButton10_Action), kSetupPage,
               true, {{"Default", true}}),
        {.kind = kinds::PopupArrow,
         .name = "PopupArrow1",
         .parent = kPanel,
         .page = kSetupPage,
         .left = 371,
         .top = 16,
         .width = 10,
         .height = 10,
         .helpTag = "Minimise Window",
         .settings = {{"Facing", 3}},
         .events = {on<Event::MouseDown>(&ThermalWin::PopupArrow1_MouseDown),
                    on<Event::MouseUp>(&ThermalWin::PopupArrow1_MouseUp)}},
        caption("StaticText9", 20, 43, 90, "From Label"),
        {.kind = kinds::EditField,
         .name = "labelnum",
         .index = 0,
         .parent = kPanel,
         .page = kSetupPage,
         .left = 115,
         .top = 43,
         .width = 51,
         .height = 22,
         .text = "1",
         .font = kFieldFont,
         .events = {on<Event::KeyDown>(&ThermalWin::labelnum_KeyDown)}},
        caption("StaticText10", 168, 43, 28, "To"),
        {.kind = kinds::EditField,
         .name = "labelnum",
         .index = 1,
         .parent = kPanel,
         .page = kSetupPage,
         .left = 200,
         .top = 43,
         .width = 51,
         .height = 22,
         .text = "1",
         .font = kFieldFont,
         .events = {on<Event::KeyDown>(&ThermalWin::labelnum_KeyDown)}},
        button("PushButton11", 275, 45, 90, "Close", on<Event::Action>(&ThermalWin::PushButton11_Action), kSetupPage,
               true, {{"Cancel", true}}),
        // The print queue.
        caption("StaticText4", 20, 78, 90, "Choose Port"),
        list("port", 115, 78, 162, {on<Event::Change>(&ThermalWin::port_Change)}),
        // The serial line, kept but never shown.
        {.kind = kinds::Canvas,
         .name = "Canvas1",
         .parent = kPanel,
         .page = kSetupPage,
         .left = 20,
         .top = 109,
         .width = 357,
         .height = 33,
         .visible = false},
        caption("StaticText5", 24, 116, 50, "Settings", -1, false),
        list("speed", 80, 116, 87, {on<Event::Change>(&ThermalWin::speed_Change)}, {"Canvas1"}),
        list("bits", 170, 116, 54, {on<Event::Change>(&ThermalWin::bits_Change)}, {"Canvas1"}),
        list("parity", 227, 116, 56, {on<Event::Change>(&ThermalWin::parity_Change)}, {"Canvas1"}),
        list("stop", 286, 116, 77, {on<Event::Change>(&ThermalWin::stop_Change)}, {"Canvas1"}),
        {.kind = kinds::Separator,
         .name = "Separator1",
         .parent = kPanel,
         .page = kSetupPage,
         .left = 49,
         .top = 152,
         .width = 287,
         .height = 4},
        {.kind = kinds::PopupArrow,
         .name = "PopupArrow2",
         .parent = kPanel,
         .page = kSetupPage,
         .left = 340,
         .top = 150,
         .width = 10,
         .height = 10,
         .helpTag = "Show Options",
         .settings = {{"Facing", 2}},
         .events = {on<Event::MouseDown>(&ThermalWin::PopupArrow2_MouseDown),
                    on<Event::MouseUp>(&ThermalWin::PopupArrow2_MouseUp)}},
    };
    // The printer options: the lists of short values in two columns, the three whose rows are
    // words each on a row of its own, wide enough for its longest row.
    for (const OptionList& option : kOptionLists) {
        // The left caption ends at 20 + 85 = 105 for a list at 110, the right one at 196 + 84 =
        // 280 for a list at 286.
        const bool right = option.column == 1;
        rows.push_back(caption(option.caption, right ? 196 : 20, option.top, right ? 84 : 85, option.text));
        std::vector<platform::EventBinding> events;
        // The other options need no change handler, because their texts are read from the controls
        // when a print or a save asks for them.
        if (option.list == "sensing") events.push_back(on<Event::Change>(&ThermalWin::sensing_Change));
        rows.push_back(list(option.list, right ? 286 : 110, option.top, option.width, std::move(events)));
        // rows.back() is the list only because it was added last, so this must stay directly after
        // that push_back(). With typing turned off, applyPrefs() reports a stored value that is
        // not one of the rows.
        if (option.rowsOnly) rows.back().settings = {{"Editable", false}};
    }
    // Controls from 405 rightwards are out of sight only because the window is 397 wide. Several
    // of them are not marked invisible, among them the make list, so a wider window would show
    // them. They cannot simply be dropped: make, for one, is read while the settings load.
    // Canvas22 also starts out there but moves to the left edge when it opens. The two name lines
    // at the bottom end at 469, just inside the expanded height of 473.
    rows.insert(
        rows.end(),
        {
            caption("StaticText31", 20, 340, 85, "Label Width"),
            field("width1", 110, 340, 49, "76", kSetupPage, arial12),
            caption("StaticText29", 160, 340, 24, "mm"),
            caption("StaticText25", 196, 340, 84, "Label Length"),
            field("FeedLength", 286, 340, 49, "52", kSetupPage, arial12),
            caption("StaticText30", 336, 340, 24, "mm"),
            caption("StaticText17", 20, 372, 85, "Send to", kSetupPage, false),
            list("logit", 110, 372, 120, {}, kPanel, false),
            button("testconnect", 286, 372, 96, "Test", on<Event::Action>(&ThermalWin::testconnect_Action)),
            button("PushButton9", 286, 400, 96, "Save Settings", on<Event::Action>(&ThermalWin::PushButton9_Action),
                   kSetupPage, false),
            // The label page, which no control of the window shows.
            labelPageCaption("StaticText7", 101, "Barcode 1:"),
            field("EditField5", 155, 99, 201, "+J003A04102310020010", kLabelPage),
            labelPageCaption("StaticText8", 133, "Barcode 2:"),
            field("EditField6", 155, 131, 201, "+$5916300Q", kLabelPage),
            labelPageCaption("StaticText28", 164, "Number of Copies:"),
            field("EditField7", 155, 162, 157, "1", kLabelPage),
            button("PushButton8", 155, 205, 120, "Print Labels", on<Event::Action>(&ThermalWin::PushButton8_Action),
                   kLabelPage),
            // Under the panel, shown with the options.
            {.kind = kinds::StaticText,
             .name = "StaticText3",
             .left = 20,
             .top = 435,
             .width = 200,
             .height = 14,
             .text = "Orvandel",
             .font = {.family = "Arial", .size = 10}},
            {.kind = kinds::StaticText,
             .name = "StaticText2",
             .left = 20,
             .top = 447,
             .width = 220,
             .height = 22,
             .text = "Thermal Spooler",
             .font = {.family = "Arial", .size = 18, .bold = true}},
            // Beyond the window's right edge: kept, read and saved, never seen.
            caption("StaticText15", 405, 20, 80, "Printer", -1),
            list("make", 490, 20, 150, {on<Event::Change>(&ThermalWin::make_Change)}, {}),
            caption("StaticText24", 405, 50, 80, "Font selection", -1, false),
            list("defaultfont", 490, 50, 80, {}, {}, false),
            caption("StaticText13", 405, 80, 80, "Media darkness", -1, false),
            list("medadj", 490, 80, 80, {}, {}, false),
            caption("StaticText26", 405, 110, 80, "Adjust ( + / - )", -1),
            field("adjust", 490, 110, 60, "0", -1, {.family = "Helvetica", .size = 10}),
            {.kind = kinds::StaticText,
             .name = "StaticText11",
             .left = 405,
             .top = 140,
             .width = 300,
             .height = 16,
             .text = "Send a pause after commands are sent to the printer",
             .font = kCaptionFont},
            list("Pauselength", 710, 140, 50, {}, {}),
            button("PushButton5", 405, 180, 60, "2", on<Event::Action>(&ThermalWin::PushButton5_Action), -1, false),
            button("PushButton4", 470, 180, 60, "1", on<Event::Action>(&ThermalWin::PushButton4_Action), -1, false),
            button("PushButton6", 535, 180, 80, "Header", on<Event::Action>(&ThermalWin::PushButton6_Action), -1,
                   false),
            {.kind = kinds::Canvas,
             .name = "Canvas22",
             .left = 405,
             .top = 2,
             .width = 16,
             .height = 16,
             .events = {on<Event::Open>(&ThermalWin::Canvas22_Open)}},
            button("PushButton2", 284, 473, 100, "Label Layer", on<Event::Action>(&ThermalWin::PushButton2_Action), -1,
                   false),
        });
    return rows;
}

}  // namespace ambrel::ui

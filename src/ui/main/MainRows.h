#pragma once

#include "platform/widgets/ControlSpec.h"
#include "ui/common/BoxKind.h"

#include <initializer_list>
#include <string_view>
#include <vector>

// What the main window's tables share: a row builder that names each value of a control, the
// bindings that hand each event to its named handler, and the looks that repeat.
namespace ambrel::ui::rows {

using platform::Align;
using platform::ControlSpec;
using platform::Event;
using platform::EventBinding;
using platform::FontSpec;
using platform::ParentRef;
using platform::Rgb;
using platform::Setting;
using platform::SettingValue;

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kButtonGrey{109, 109, 109};
inline constexpr Rgb kFrameGrey{0x93, 0x93, 0x93};

inline constexpr ParentRef kPages{"TabPanel1"};

// The handlers of a control's events, each named after the control and the event
// ("Itemfield" with KeyDown: "Itemfield_KeyDown"), looked up in MainHandlers when it runs.
std::vector<EventBinding> handlers(std::string_view control, std::initializer_list<Event> events);
// An event that a control kind of the system raises by name ("DateMade").
EventBinding customHandler(std::string_view control, std::string_view event);

inline constexpr FontSpec arial(int size) { return {.family = "Arial", .size = size}; }
inline constexpr FontSpec arialBold(int size) { return {.family = "Arial", .size = size, .bold = true}; }
inline constexpr FontSpec helveticaBold(int size) { return {.family = "Helvetica", .size = size, .bold = true}; }
inline constexpr FontSpec systemFont(int size) { return {.family = "System", .size = size}; }

// One control of a table, each of its values named in turn:
//
//   label("transactionid").in({"Canvas10", 0}).at(42, 291, 182, 14).text("Label:").font(arialBold(12))
//
// Positions are window coordinates, whatever the parent. Handlers given by on() are named after
// the control, so that a row cannot bind a name that its control does not have.
class Row {
public:
    Row(std::string_view kind, std::string_view name, int index = platform::kNoIndex);

    Row& in(ParentRef parent, int page = platform::kNoPage);
    Row& at(int left, int top, int width, int height);
    Row& hidden();
    Row& disabled();
    Row& text(std::string_view text);
    Row& font(FontSpec font);
    Row& align(Align align);
    Row& colour(Rgb colour);
    Row& multiline();  // an edit field of several lines, a label that wraps
    Row& help(std::string_view tag);
    Row& tab(int order);
    Row& set(std::string_view key, SettingValue value);
    Row& set(std::initializer_list<Setting> settings);
    Row& on(std::initializer_list<Event> events);
    Row& on(EventBinding binding);

    operator ControlSpec() const& { return control_; }
    operator ControlSpec() && { return std::move(control_); }

private:
    ControlSpec control_;
};

Row canvas(std::string_view name, int index = platform::kNoIndex);
Row label(std::string_view name, int index = platform::kNoIndex);
Row field(std::string_view name, int index = platform::kNoIndex);
Row listBox(std::string_view name);
Row popupMenu(std::string_view name);

// A Box button's own settings.
struct BoxLook {
    Rgb back = kButtonGrey;  // the caption's colour
    Rgb fore = kBlack;       // the frame's colour
    int popup = 0;           // 1 draws the drop-down arrow
    int line = 1;            // 0 none, 1 rounded frame, 2 rule along the top
    int lineSize = 0;
    int rollover = 1;
};
std::vector<Setting> boxSettings(const BoxLook& look);
// A member of a Box button array (Box2 to Box5), with its MouseDown and MouseUp handlers.
Row box(std::string_view array, int index, const BoxLook& look = {});

// A titled section frame (RectBox); every frame of the main window has linesize 3. An empty title
// draws no title bar.
Row titledFrame(std::string_view name, std::string_view title, Rgb colour);

// A month calendar (CalBlock) whose seven colours the table sets to black, so that the
// calendar's own colours take over when it opens.
Row calendar(int index);

// The wizards' steps (report and import wizard): the header band filled in the wizard's colour,
// without border, and its caption in white Arial 18 bold; texts in black Arial 12 bold; popup
// menus in the system font 12 with no rows; two-column lists in the system font 12 without heading
// or grid lines, one row at a time; the bevel buttons, small bevel, push buttons that take no focus.
Row stepBand(std::string_view name, Rgb fill);
Row stepHeading(int index);
Row stepText(int index);
Row stepPopup(std::string_view name);
struct StepListLook {
    bool scrollBar = true;     // a vertical scroll bar of its own while the rows do not fit
    bool dragReorder = false;  // the operator drags rows up and down into another order
};
Row stepList(std::string_view name, std::string_view widths, const StepListLook& look);
Row stepButton(int index, std::string_view caption);

// A vertical scroll bar from 0 to maximum, stepping 1 by the arrows and 20 by the page, that reports
// its value when the thumb is let go and takes the keyboard focus.
Row scrollBar(std::string_view name, int maximum);

// A record page's list: Arial 10 under a heading row, bordered without focus ring, scroll bars
// shown while needed, rows 15 high, one row at a time, columns the operator can resize.
struct RecordListColumns {
    int count = 1;
    std::string_view widths;    // pixels, joined by commas; columns without a width share what is left
    std::string_view headings;  // joined by tab
    int gridLines = 0;          // the grid-line setting of both directions
};
Row recordList(std::string_view name, const RecordListColumns& columns);

// A record page's picture: takes the focus, with its click and paint handlers.
Row pictureCanvas(std::string_view name);

}  // namespace ambrel::ui::rows

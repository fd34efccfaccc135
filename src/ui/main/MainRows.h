#pragma once

#include "platform/widgets/ControlSpec.h"
#include "ui/common/BoxKind.h"

#include <initializer_list>
#include <string_view>
#include <vector>

// What the main window's tables share: a row builder that reads like a line of a page's
// description, the bindings that hand each event to its named handler, and the looks that repeat.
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

// One control of a table, built as its line in the page's description reads:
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

    const ControlSpec& spec() const { return spec_; }
    operator ControlSpec() const& { return spec_; }
    operator ControlSpec() && { return std::move(spec_); }

private:
    ControlSpec spec_;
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

// A month calendar (CalBlock) whose seven colours the layout gives as black, so that the
// calendar's own colours take over when it opens.
Row calendar(int index);

// A bevel button of a wizard's step: small bevel, push button, no focus, with its Action handler.
Row stepButton(int index, std::string_view caption);

// A wizard's step header: a band filled in the wizard's colour, without border.
Row stepBand(std::string_view name, Rgb fill);

}  // namespace ambrel::ui::rows

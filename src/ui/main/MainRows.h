#pragma once

#include "platform/widgets/ControlSpec.h"
#include "ui/common/BoxKind.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

// What the main window's tables share: the bindings that hand each event to its named
// handler, the kinds of the system's own controls and the looks that repeat.
namespace ambrel::ui::rows {

using platform::ControlSpec;
using platform::Event;
using platform::EventBinding;
using platform::ParentRef;
using platform::Rgb;
using platform::Setting;

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kButtonGrey{109, 109, 109};
inline constexpr Rgb kFrameGrey{0x93, 0x93, 0x93};

inline constexpr ParentRef kPages{"TabPanel1"};

// The handlers of a control's events, each named after the control and the event
// ("Itemfield" with KeyDown: "Itemfield_KeyDown"), looked up in MainHandlers when it runs.
std::vector<EventBinding> handlers(std::string_view control, std::initializer_list<Event> events);
// An event that a control kind of the system raises by name ("DateMade").
EventBinding customHandler(std::string_view control, std::string_view event);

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

// A titled section frame (RectBox); every frame of the main window has linesize 3.
ControlSpec frame(std::string_view name, int page, int left, int top, int width, int height, std::string_view title,
                  Rgb colour);

// The look of the ScreenText members: Arial 12 bold, with the sizes, faces and colours of the
// members that differ.
platform::FontSpec screenTextFont(int index);
std::optional<Rgb> screenTextColour(int index);
ControlSpec screenText(int index, ParentRef parent, int page);

// The seven colours of a calendar as the layouts write them: all black, default colours taking
// over at Open.
std::vector<Setting> calendarSettings();

}  // namespace ambrel::ui::rows

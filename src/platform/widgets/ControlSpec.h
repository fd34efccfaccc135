#pragma once

#include "platform/widgets/Events.h"

#include <QColor>

#include <optional>
#include <string_view>
#include <variant>
#include <vector>

// A window's controls are declared as a table of rows, one per control, in creation order, with
// designated initializers so that each row names every value it sets:
//
//   const std::vector<ControlSpec> kBookingPage = {
//       {.kind = kinds::Canvas, .name = "Canvas4", .parent = {"TabPanel1"}, .page = 1,
//        .left = 11, .top = 71, .width = 924, .height = 263},
//       {.kind = kinds::EditField, .name = "userid", .parent = {"RoundRectangle12"},
//        .left = 132, .top = 109, .width = 150, .height = 20, .font = {.family = "Arial", .size = 10},
//        .helpTag = "Scan or type the ID here then press return",
//        .events = {on<Event::TextChange>(&Main::userid_TextChange), on<Event::KeyDown>(&Main::userid_KeyDown)}},
//       {.kind = kinds::StaticText, .name = "ScreenText", .index = 0, ...},
//   };
//
// Texts are the system's own and stay exactly as given; every string_view must outlive the window
// build (string literals).
namespace ambrel::platform {

// A colour as red, green and blue from 0 to 255; hexColor(0x939393) for "#939393".
struct Rgb {
    int red = 0, green = 0, blue = 0;
    QColor color() const { return QColor(red, green, blue); }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
constexpr Rgb hexColor(unsigned rgb) {
    return Rgb{static_cast<int>((rgb >> 16) & 0xff), static_cast<int>((rgb >> 8) & 0xff), static_cast<int>(rgb & 0xff)};
}

// Point sizes are used as pixel sizes (the tables assume a 72-dpi screen); size 0 is the default
// size, 12. "System" is the platform's own font.
struct FontSpec {
    std::string_view family = "System";
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class Align { Default, Left, Center, Right };

// The control that contains another, by name and, for an array member, index. Empty: the window.
struct ParentRef {
    std::string_view name;
    int index = kNoIndex;
};

inline constexpr int kNoPage = -1;

// A kind's own setting: {"LimitText", 50}, {"ReadOnly", true}, {"ColumnWidths", "100,340,90,100%"},
// {"BackColor", Rgb{109, 109, 109}}. Each kind documents the keys it understands, and every kind
// takes "AcceptFocus" (bool: a click or Tab gives it the keyboard focus); any other key fails the
// window's build.
using SettingValue = std::variant<bool, int, std::string_view, Rgb>;
struct Setting {
    std::string_view key;
    SettingValue value;
};

// The kinds the platform registers; other libraries add theirs (see ControlKinds.h).
namespace kinds {
inline constexpr std::string_view Canvas = "Canvas", StaticText = "StaticText", EditField = "EditField",
                                  PushButton = "PushButton", BevelButton = "BevelButton", CheckBox = "CheckBox",
                                  PopupMenu = "PopupMenu", ListBox = "Listbox", PagePanel = "PagePanel",
                                  TabPanel = "TabPanel", Rectangle = "Rectangle", RoundRectangle = "RoundRectangle",
                                  Separator = "Separator", PopupArrow = "PopupArrow", ScrollBar = "ScrollBar",
                                  ProgressBar = "ProgressBar", ContextualMenu = "ContextualMenu", GroupBox = "GroupBox",
                                  Placard = "Placard";
}

struct ControlSpec {
    std::string_view kind;
    std::string_view name;
    int index = kNoIndex;   // member of the control array `name`, or kNoIndex
    ParentRef parent;       // the containing control; the window when empty
    int page = kNoPage;     // 0-based page of a page or tab panel parent
    int left = 0, top = 0;  // window coordinates, whatever the parent
    int width = 0, height = 0;
    bool visible = true;  // a member of a hidden container is hidden all the same
    bool enabled = true;
    std::string_view text;  // caption or text; lines joined by "\r"
    FontSpec font;
    Align align = Align::Default;
    std::optional<Rgb> textColor;  // the kind's default (black) when empty
    bool multiline = false;        // edit fields: several lines; static texts: wrap
    std::string_view helpTag;
    int tabOrder = -1;  // place among the focusable children of the parent; -1 creation order
    std::vector<Setting> settings;
    std::vector<EventBinding> events;
};

// Frame kinds by the numbers the window attributes use.
enum class FrameKind {
    Document = 0,
    MovableModal = 1,
    ModalDialog = 2,
    Floating = 3,
    PlainBox = 4,
    ShadowedBox = 5,
    Rounded = 6,
    GlobalFloating = 7,
    Sheet = 8,  // shown as a dialog window of its own
    Textured = 9,
};

enum class Placement {
    Default = 0,
    ParentWindow = 1,  // centred over the active window
    MainScreen = 2,    // centred on the main screen
    ParentWindowScreen = 3,
};

// A window's attributes. Sizes are those of the content area, in pixels. The defaults are those of
// most of the program's windows (a fixed size, no title-bar buttons, shown on opening), so that a
// window's attributes state only what differs.
struct WindowSpec {
    std::string_view name;  // the window's class name, for messages ("main", "ListWindow")
    std::string_view title;
    int width = 300, height = 300;
    int minWidth = 64, minHeight = 64;
    int maxWidth = 32000, maxHeight = 32000;
    FrameKind frame = FrameKind::Document;
    Placement placement = Placement::Default;
    std::optional<Rgb> background;  // the platform's colour when empty
    bool closeButton = false;
    bool minimizeButton = false;
    bool maximizeButton = false;
    bool resizable = false;
    bool visible = true;  // shown as soon as its Open event has run
};

}  // namespace ambrel::platform

/*
 * Builds the ControlSpec rows from which the settings window's controls are made. Each builder
 * starts from placed, which fills in identity, parent and position, and then adds the look its
 * kind needs. Event handlers are attached here too, by array name for fields and pop-ups and to
 * every button. controlGroups gathers the finished tables in creation order.
 */
#include "ui/settings/SettingsRows.h"

#include "ui/common/BoxKind.h"
#include "ui/settings/settings.h"

namespace ambrel::ui::settingsrows {

namespace {

using platform::Event;
using platform::on;

constexpr platform::Rgb kBlack{0, 0, 0};
constexpr platform::Rgb kButtonGrey{109, 109, 109};

// Everything not named here keeps ControlSpec's own default until a builder sets it.
ControlSpec placed(std::string_view kind, std::string_view name, int index, Place place, Box box) {
    return {.kind = kind,
            .name = name,
            .index = index,
            .parent = place.parent,
            .page = place.page,
            .left = box.left,
            .top = box.top,
            .width = box.width,
            .height = box.height};
}

}  // namespace

ControlSpec caption(std::string_view name, int index, Place place, Box box, std::string_view text,
                    const TextLook& look) {
    ControlSpec row = placed(platform::kinds::StaticText, name, index, place, box);
    row.visible = look.visible;
    row.enabled = look.enabled;
    row.text = text;
    row.font = {.family = "Arial", .size = look.size, .bold = look.bold};
    row.align = look.align;
    row.textColor = kBlack;
    row.multiline = look.multiline;
    return row;
}

// The optional settings are added only when the look asks for them: a limit of 20 adds LimitText
// 20, while 0 adds no entry and leaves the typing unlimited.
ControlSpec field(std::string_view name, int index, Place place, Box box, const FieldLook& look) {
    ControlSpec row = placed(platform::kinds::EditField, name, index, place, box);
    row.visible = look.visible;
    row.text = look.text;
    row.font = {.family = "Arial", .size = look.size};
    row.textColor = kBlack;
    row.multiline = look.multiline;
    row.helpTag = look.helpTag;
    row.tabOrder = look.tabOrder;
    if (look.limit > 0) row.settings.push_back({"LimitText", look.limit});
    if (look.password) row.settings.push_back({"Password", true});
    if (look.acceptTabs) row.settings.push_back({"AcceptTabs", true});
    if (look.multiline) row.settings.push_back({"ScrollbarVertical", true});
    // The handler depends on the exact array name; a field under another name gets no KeyDown
    // handler from here.
    if (name == "mainprefs") row.events = {on<Event::KeyDown>(&settings::mainprefs_KeyDown)};
    return row;
}

ControlSpec check(std::string_view name, int index, Place place, Box box, std::string_view text,
                  const CheckLook& look) {
    ControlSpec row = placed(platform::kinds::CheckBox, name, index, place, box);
    row.visible = look.visible;
    row.text = text;
    row.font = {.family = "Arial", .size = look.size, .bold = true};
    row.helpTag = look.helpTag;
    row.tabOrder = look.tabOrder;
    return row;
}

// Only prefpop rows report Open and Change to the window, so a list with another name needs its
// events set by its caller.
ControlSpec popup(std::string_view name, int index, Place place, Box box, const PopupLook& look) {
    ControlSpec row = placed(platform::kinds::PopupMenu, name, index, place, box);
    row.visible = look.visible;
    row.enabled = look.enabled;
    row.font = {.family = "System", .size = 12};
    if (name == "prefpop") {
        row.events = {on<Event::Open>(&settings::prefpop_Open), on<Event::Change>(&settings::prefpop_Change)};
    }
    return row;
}

// The name is fixed to Box2, so the index alone tells buttons apart and decides which action
// pressed and released run. Two rows with the same index would share one action.
ControlSpec button(int index, Place place, Box box, std::string_view text, const ButtonLook& look) {
    ControlSpec row = placed(kBoxKind, "Box2", index, place, box);
    row.visible = look.visible;
    row.text = text;
    row.settings = {{"BackColor", kButtonGrey}, {"ForeColor", kBlack}, {"Popup", look.popup},
                    {"Line", look.line},        {"LineSize", 0},       {"Rollover", 1}};
    row.events = {on<Event::MouseDown>(&settings::Box2_MouseDown), on<Event::MouseUp>(&settings::Box2_MouseUp)};
    return row;
}

// frameRows stays first because it holds the page panel that the page rows name as their parent.
std::vector<Rows> controlGroups() {
    return {frameRows(),
            serialNumberPageRows(),
            defaultSettingsPageRows(),
            organisationPageRows(),
            passwordsPageRows(),
            personalitiesPageRows(),
            mobilePageRows(),
            databasePageRows(),
            wizardPageRows(),
            internetPageRows(),
            hiddenRows()};
}

}  // namespace ambrel::ui::settingsrows

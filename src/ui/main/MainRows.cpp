#include "ui/main/MainRows.h"

#include "ui/main/MainHandlers.h"
#include "ui/main/main.h"

#include <string>

namespace ambrel::ui::rows {

namespace {

EventBinding forward(std::string_view event, std::string handler) {
    return EventBinding{
        .event = event,
        .call =
            [handler = std::move(handler)](platform::Window& window, platform::EventArgs& args) {
                return MainHandlers::call(handler, static_cast<main&>(window), args);
            },
        .fitsWindow = [](const platform::Window& window) { return dynamic_cast<const main*>(&window) != nullptr; },
    };
}

}  // namespace

std::vector<EventBinding> handlers(std::string_view control, std::initializer_list<Event> events) {
    std::vector<EventBinding> bindings;
    bindings.reserve(events.size());
    for (const Event event : events) {
        const std::string_view name = platform::eventName(event);
        bindings.push_back(forward(name, std::string(control) + '_' + std::string(name)));
    }
    return bindings;
}

EventBinding customHandler(std::string_view control, std::string_view event) {
    return forward(event, std::string(control) + '_' + std::string(event));
}

std::vector<Setting> boxSettings(const BoxLook& look) {
    return {{"BackColor", look.back}, {"ForeColor", look.fore},    {"Popup", look.popup},
            {"Line", look.line},      {"LineSize", look.lineSize}, {"Rollover", look.rollover}};
}

ControlSpec frame(std::string_view name, int page, int left, int top, int width, int height, std::string_view title,
                  Rgb colour) {
    return {.kind = "RectBox",
            .name = name,
            .parent = kPages,
            .page = page,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .settings = {{"title", title}, {"colour", colour}, {"linesize", 3}}};
}

platform::FontSpec screenTextFont(int index) {
    auto among = [index](std::initializer_list<int> members) {
        for (const int member : members) {
            if (member == index) return true;
        }
        return false;
    };
    int size = 12;
    if (among({0, 1, 2, 3, 5, 6, 7, 8, 9, 14, 15, 24, 25, 26, 44, 45})) size = 10;
    if (among({19, 20})) size = 14;
    if (among({84, 85, 86, 87, 89, 92, 93})) size = 18;
    const bool helvetica = index == 7 || index == 8;
    return {.family = helvetica ? "Helvetica" : "Arial", .size = size, .bold = index < 28 || index > 35};
}

std::optional<Rgb> screenTextColour(int index) {
    const bool white = index == 78 || (index >= 84 && index <= 87) || index == 89 || index == 92 || index == 93;
    return white ? Rgb{255, 255, 255} : kBlack;
}

ControlSpec screenText(int index, ParentRef parent, int page) {
    return {.kind = platform::kinds::StaticText,
            .name = "ScreenText",
            .index = index,
            .parent = parent,
            .page = page,
            .font = screenTextFont(index),
            .align = index == 3 ? platform::Align::Right : platform::Align::Default,
            .textColor = screenTextColour(index)};
}

std::vector<Setting> calendarSettings() {
    std::vector<Setting> settings;
    for (const char* colour :
         {"titlecolor", "topbar", "bottomback", "wendcolor", "breaklines", "borderlines", "axarrows"}) {
        settings.push_back({colour, kBlack});
    }
    return settings;
}

}  // namespace ambrel::ui::rows

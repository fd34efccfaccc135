#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 8, the money-box menu: the user buttons, the credit and withdrawal entries and the user
// search field.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 8;

ControlSpec panel(std::string_view name) {
    return {.kind = kinds::RoundRectangle, .name = name, .parent = kPages, .page = kPage};
}

ControlSpec button(int index, std::string_view caption) {
    return {.kind = kBoxKind,
            .name = "Box3",
            .index = index,
            .parent = kPages,
            .page = kPage,
            .text = caption,
            .settings = boxSettings({.popup = index == 7 ? 1 : 0}),
            .events = handlers("Box3", {Event::MouseDown, Event::MouseUp})};
}

ControlSpec field(std::string_view name, std::vector<EventBinding> events) {
    return {.kind = kinds::EditField,
            .name = name,
            .parent = kPages,
            .page = kPage,
            .font = {.family = "Arial", .size = 12},
            .events = std::move(events)};
}

}  // namespace

Rows moneyBoxPageRows() {
    Rows rows = {panel("RoundRectangle1")};
    // One framed group of user buttons, a second of the others.
    for (const auto& [index, caption] : {std::pair<int, std::string_view>{7, "User"},
                                         {13, "New User"},
                                         {9, "User Reports"},
                                         {15, "Admin Reports"},
                                         {8, "Preferences"},
                                         {14, "Import"},
                                         {11, "Quit"}}) {
        rows.push_back(button(index, caption));
    }
    rows.push_back(panel("RoundRectangle6"));
    rows.push_back(panel("RoundRectangle3"));
    rows.push_back(field("EditField1", handlers("EditField1", {Event::KeyDown})));
    rows.push_back(field("EditField2", handlers("EditField2", {Event::KeyDown})));
    for (int index = 17; index <= 23; ++index) rows.push_back(screenText(index, kPages, kPage));
    rows.push_back(panel("RoundRectangle4"));
    rows.push_back(field("EditField5", handlers("EditField5", {Event::TextChange, Event::KeyDown})));
    rows.push_back(field("EditField6", handlers("EditField6", {Event::TextChange, Event::KeyDown})));
    rows.push_back(panel("RoundRectangle5"));
    rows.push_back(field("EditField7", handlers("EditField7", {Event::GotFocus, Event::KeyDown})));
    return rows;
}

}  // namespace ambrel::ui

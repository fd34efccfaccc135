#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 3, the record list: the list and its count, the layout buttons and the export button, the
// prompt fields of a report list and the banner of the default-list mode.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 3;

ControlSpec listButton(int index, std::string_view caption = {}) {
    // Popup on 5, 6 (the layout menus) and 22 (the export menu); no rollover on 24 to 26.
    const bool popup = index == 5 || index == 6 || index == 22;
    return {.kind = kBoxKind,
            .name = "Box4",
            .index = index,
            .parent = kPages,
            .page = kPage,
            .visible = index != 7,
            .text = caption,
            .settings = boxSettings({.popup = popup ? 1 : 0, .rollover = index >= 24 && index <= 26 ? 0 : 1}),
            .events = handlers("Box4", {Event::MouseDown, Event::MouseUp})};
}

}  // namespace

Rows recordListPageRows() {
    Rows rows;
    for (const int index : {5, 6, 7}) rows.push_back(listButton(index));
    rows.push_back(listButton(22, "Export File"));
    for (const int index : {23, 24, 25, 26}) rows.push_back(listButton(index));
    rows.push_back(frame("RoundRectangle17", kPage, 22, 76, 913, 466, "Current Records", platform::hexColor(0xFF6600)));
    for (int index = 10; index <= 12; ++index) {
        rows.push_back({.kind = kinds::StaticText,
                        .name = "startlabel",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .visible = false,
                        .font = {.family = "Arial", .size = 10, .bold = true},
                        .align = platform::Align::Right,
                        .textColor = kBlack});
    }
    for (int index = 5; index <= 7; ++index) {
        rows.push_back({.kind = kinds::EditField,
                        .name = "labstart",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .visible = false,
                        .text = "1",
                        .font = {.family = "Arial", .size = 10},
                        .events = handlers("labstart", {Event::TextChange, Event::KeyDown})});
    }
    rows.push_back({.kind = kinds::StaticText,
                    .name = "layoutname",
                    .parent = kPages,
                    .page = kPage,
                    .font = {.family = "Arial", .size = 10, .bold = true}});
    rows.push_back({.kind = kinds::StaticText,
                    .name = "countfiel",
                    .parent = kPages,
                    .page = kPage,
                    .font = {.family = "Arial", .size = 10, .bold = true}});
    rows.push_back(screenText(4, kPages, kPage));
    // Top 135 and height 389 until a report list with prompt fields moves it down.
    rows.push_back({.kind = kinds::ListBox,
                    .name = "ListBox1",
                    .parent = kPages,
                    .page = kPage,
                    .top = 135,
                    .height = 389,
                    .events = handlers("ListBox1", {Event::KeyDown, Event::CellBackgroundPaint, Event::DoubleClick})});
    rows.push_back({.kind = kinds::Canvas,
                    .name = "listlabels",
                    .parent = kPages,
                    .page = kPage,
                    .visible = false,
                    .events = handlers("listlabels", {Event::MouseDown, Event::Paint})});
    return rows;
}

}  // namespace ambrel::ui

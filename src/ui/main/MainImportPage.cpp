#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 6, the CSV import wizard: three steps in the panel PagePanel2 with their headers, the file
// and field lists, the field-map options and the step buttons.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 6;
constexpr ParentRef kSteps{"PagePanel2"};

struct Member {
    int index;
    int step;
};

ControlSpec onPage(std::string_view kind, std::string_view name, std::vector<EventBinding> events = {}) {
    return {.kind = kind, .name = name, .parent = kPages, .page = kPage, .events = std::move(events)};
}

}  // namespace

Rows importPageRows() {
    Rows rows = {
        frame("RoundRectangle31", kPage, 16, 76, 911, 510, "Importing A File", kFrameGrey),
        {.kind = kinds::PagePanel,
         .name = "PagePanel2",
         .parent = kPages,
         .page = kPage,
         .settings = {{"PanelCount", 3}, {"Value", 0}}},
        onPage(kinds::PopupMenu, "PopupMenu1", handlers("PopupMenu1", {Event::Open, Event::Change})),
    };
    // The step texts, and 89, 92 and 93 the headers of steps 0, 1 and 2.
    const Member texts[] = {{41, 0}, {42, 0}, {10, 1}, {11, 1}, {12, 1}, {13, 1},
                            {16, 2}, {43, 2}, {47, 2}, {89, 0}, {92, 1}, {93, 2}};
    for (const Member& text : texts) rows.push_back(screenText(text.index, kSteps, text.step));
    for (const Member& button : {Member{19, 0}, Member{20, 1}, Member{21, 1}}) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box4",
                        .index = button.index,
                        .parent = kSteps,
                        .page = button.step,
                        .settings = boxSettings({.popup = 0}),
                        .events = handlers("Box4", {Event::MouseDown, Event::MouseUp})});
    }
    rows.push_back(onPage(kinds::StaticText, "impofilename"));
    rows.push_back(onPage(kinds::PopupMenu, "PopupMenu10"));
    rows.push_back(onPage(kinds::CheckBox, "CheckBox8"));
    rows.push_back(onPage(kinds::CheckBox, "CheckBox5"));
    rows.push_back(onPage(kinds::PopupMenu, "PopupMenu2", handlers("PopupMenu2", {Event::Open})));
    rows.push_back(onPage(kinds::PopupMenu, "PopupMenu3", handlers("PopupMenu3", {Event::Open})));
    rows.push_back(onPage(kinds::ListBox, "ListBox8"));
    rows.push_back(onPage(kinds::ListBox, "ListBox5"));
    rows.push_back(onPage(kinds::ScrollBar, "ScrollBar1", handlers("ScrollBar1", {Event::ValueChanged})));
    rows.push_back(onPage(kinds::Rectangle, "Rectangle24"));
    const Member buttons[] = {{11, 0}, {14, 0}, {12, 1}, {15, 1}, {16, 1}, {13, 2}, {17, 2}, {18, 2}};
    for (const Member& button : buttons) {
        rows.push_back({.kind = kinds::BevelButton,
                        .name = "BevelButton1",
                        .index = button.index,
                        .parent = kSteps,
                        .page = button.step,
                        .font = {.family = "System", .size = 12},
                        .events = handlers("BevelButton1", {Event::Action})});
    }
    rows.push_back(onPage(kinds::Rectangle, "Rectangle25"));
    rows.push_back(onPage(kinds::Rectangle, "Rectangle26"));
    rows.push_back(onPage(kinds::StaticText, "irecnum"));
    return rows;
}

}  // namespace ambrel::ui

#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 12, the report wizard: four steps in the panel PagePanel1, each with its header, the field
// mapping lists, the page geometry fields and the step buttons.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 12;
constexpr ParentRef kSteps{"PagePanel1"};

struct Member {
    int index;
    int step;
};

}  // namespace

Rows reportWizardPageRows() {
    Rows rows = {
        screenText(78, kPages, kPage),
        frame("RoundRectangle19", kPage, 19, 82, 916, 498,
              "Create Reports - Labels - Data For Export - With This Wizard", platform::hexColor(0x000099)),
        {.kind = kinds::PagePanel,
         .name = "PagePanel1",
         .parent = kPages,
         .page = kPage,
         .settings = {{"PanelCount", 4}, {"Value", 0}}},
    };

    // The step texts and, 84 to 87, the headers of steps 0 to 3.
    std::vector<Member> texts = {{51, 0}, {80, 0}, {48, 1}, {49, 1}, {50, 1}, {55, 3}, {60, 3}};
    for (const int index : {52, 53, 54, 56, 57, 58, 59, 61, 62, 63, 64, 65, 66}) texts.push_back({index, 2});
    for (int step = 0; step < 4; ++step) texts.push_back({84 + step, step});
    for (const Member& text : texts) rows.push_back(screenText(text.index, kSteps, text.step));

    for (const int index : {27, 28}) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box4",
                        .index = index,
                        .parent = kSteps,
                        .page = 1,
                        .settings = boxSettings({.popup = 0}),
                        .events = handlers("Box4", {Event::MouseDown, Event::MouseUp})});
    }
    rows.push_back({.kind = kinds::ListBox, .name = "ListBox6", .parent = kPages, .page = kPage});
    rows.push_back({.kind = kinds::PopupMenu,
                    .name = "PopupMenu4",
                    .parent = kPages,
                    .page = kPage,
                    .events = handlers("PopupMenu4", {Event::Change})});
    rows.push_back({.kind = kinds::ListBox, .name = "ListBox7", .parent = kPages, .page = kPage});

    // Page width and height, margins, rows, columns and sizes on step 2; the title and the
    // selection's value on step 3.
    const struct {
        int index;
        std::string_view text;
    } geometry[] = {{0, "10"}, {1, "10"},  {2, "20"},  {3, "1"},   {4, ""},   {5, ""},
                    {6, "10"}, {7, "210"}, {8, "210"}, {9, "297"}, {10, "10"}};
    for (const auto& field : geometry) {
        rows.push_back({.kind = kinds::EditField,
                        .name = "reportedit",
                        .index = field.index,
                        .parent = kSteps,
                        .page = field.index == 4 || field.index == 5 ? 3 : 2,
                        .text = field.text,
                        .font = {.family = "System", .size = 12}});
    }
    for (const std::string_view name : {"PopupMenu5", "PopupMenu9", "PopupMenu8", "PopupMenu7"}) {
        rows.push_back({.kind = kinds::PopupMenu,
                        .name = name,
                        .parent = kPages,
                        .page = kPage,
                        .events = handlers(name, {Event::Open})});
    }
    rows.push_back({.kind = kinds::PopupMenu, .name = "PopupMenu6", .parent = kPages, .page = kPage});
    for (const std::string_view name : {"Rectangle12", "Rectangle13", "Rectangle14", "Rectangle15"}) {
        rows.push_back({.kind = kinds::Rectangle, .name = name, .parent = kPages, .page = kPage});
    }
    const Member buttons[] = {{0, 3}, {1, 3}, {2, 3}, {3, 2}, {4, 2}, {5, 2}, {6, 1}, {7, 1}, {8, 1}, {9, 0}, {10, 0}};
    for (const Member& button : buttons) {
        rows.push_back({.kind = kinds::BevelButton,
                        .name = "BevelButton1",
                        .index = button.index,
                        .parent = kSteps,
                        .page = button.step,
                        .text = button.index == 0 ? "Cancel" : "",
                        .font = {.family = "System", .size = 12},
                        .events = handlers("BevelButton1", {Event::Action})});
    }
    return rows;
}

}  // namespace ambrel::ui

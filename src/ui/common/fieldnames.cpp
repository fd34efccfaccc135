/*
 * Builds a sheet of fixed design from control specifications: a list of three columns and two flat
 * buttons under it. The constructor adds the controls, the list's open event sets the column
 * types, and a mouse-up on either button closes the window.
 */
#include "ui/common/fieldnames.h"

#include "platform/widgets/ListBox.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/BoxKind.h"

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::Rgb;

const platform::WindowSpec kFieldNamesSpec = {
    .name = "fieldnames",
    .title = "Edit Field Names",
    .width = 718,
    .height = 431,
    .frame = platform::FrameKind::Sheet,
};

// Both buttons bear the name "Box2" and differ in index, place and caption, so that one handler
// serves them. The mouse-down handler only answers true; the work is done at mouse-up.
ControlSpec button(int index, int left, std::string_view caption) {
    return {.kind = kBoxKind,
            .name = "Box2",
            .index = index,
            .left = left,
            .top = 385,
            .width = 60,
            .height = 16,
            .text = caption,
            .settings = {{"BackColor", Rgb{109, 109, 109}},
                         {"ForeColor", Rgb{0, 0, 0}},
                         {"Popup", 0},
                         {"Line", 1},
                         {"LineSize", 0},
                         {"Rollover", 1}},
            .events = {platform::on<Event::MouseDown>([](int, int) { return true; }),
                       platform::on<Event::MouseUp>(&fieldnames::Box2_MouseUp)}};
}

// The column count, the widths and the tab-separated headings describe the same three columns and
// have to be changed together. The widths add up to 600 of the list's 604.
std::vector<ControlSpec> fieldNamesControls() {
    return {
        {.kind = platform::kinds::ListBox,
         .name = "ListBox1",
         .left = 57,
         .top = 35,
         .width = 604,
         .height = 324,
         .font = {.family = "System", .size = 12},
         .tabOrder = 0,
         .settings = {{"ColumnCount", 3},
                      {"ColumnWidths", "200,200,200"},
                      {"HasHeading", true},
                      {"Headings", "Current Field Name\t New Field Name\tPopup List"},
                      {"SelectionType", 0},
                      {"RequiresSelection", false},
                      {"EnableDrag", false},
                      {"Hierarchical", false},
                      {"ColumnsResizable", false},
                      {"ScrollBarVertical", true},
                      {"ScrollBarHorizontal", false},
                      {"Border", true},
                      {"SortedColumn", -1}},
         .events = {platform::on<Event::Open>(&fieldnames::ListBox1_Open)}},
        button(0, 541, "Cancel"),
        button(1, 620, "OK"),
    };
}

}  // namespace

fieldnames::fieldnames() : Window(kFieldNamesSpec) { addControls(fieldNamesControls()); }

fieldnames& fieldnames::instance() { return platform::instance<fieldnames>(); }

void fieldnames::ListBox1_Open() {
    // Column numbers start at 0 and follow the headings: current name, new name, popup list. Only
    // column 1 takes typed text.
    auto* list = control<platform::ListBox>(u"ListBox1");
    list->setColumnType(0, platform::ListBox::CheckBox);
    list->setColumnType(1, platform::ListBox::Editable);
    list->setColumnType(2, platform::ListBox::CheckBox);
}

// The button's index is the first argument and stays unnamed, because 0 and 1 take the same path.
void fieldnames::Box2_MouseUp(int, int, int) { close(); }

}  // namespace ambrel::ui

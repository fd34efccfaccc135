#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 3, the record list: the list ListBox1 in the frame "Current Records", above it the layout in
// use, the record count and the layout buttons, below it the export, delete and paging buttons.
// Three filter rows (hidden until a layout asks for them) lie over the top of the list, and the
// banner of the default-list mode, created after the bottom buttons, covers them while it shows.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kRecordListPage = 3;
constexpr ParentRef kRecordListFrame{"RoundRectangle17"};

// The paging buttons do not light up under the pointer.
Row recordListButton(int index, std::string_view caption, BoxLook look) {
    return std::move(box("Box4", index, look).text(caption));
}
Row filterCaption(int index, std::string_view caption) {
    return std::move(label("startlabel", index).text(caption).font(arialBold(10)).align(Align::Right).hidden());
}
Row filterValue(int index) {
    return std::move(
        field("labstart", index).text("1").font(arial(10)).hidden().on({Event::TextChange, Event::KeyDown}));
}

}  // namespace

Rows recordListPageRows() {
    return {
        recordListButton(22, "Export File", {.popup = 1}).in(kPages, kRecordListPage).at(48, 560, 74, 16),
        recordListButton(23, "Delete", {.popup = 0}).in(kPages, kRecordListPage).at(153, 560, 74, 16),
        recordListButton(24, "First 200", {.popup = 0, .rollover = 0}).in(kPages, kRecordListPage).at(659, 560, 74, 16),
        recordListButton(25, "Previous 200", {.popup = 0, .rollover = 0})
            .in(kPages, kRecordListPage)
            .at(745, 560, 85, 16),
        recordListButton(26, "Next 200", {.popup = 0, .rollover = 0}).in(kPages, kRecordListPage).at(840, 560, 74, 16),

        titledFrame("RoundRectangle17", "Current Records", platform::hexColor(0xff6600))
            .in(kPages, kRecordListPage)
            .at(22, 76, 913, 466),
        filterCaption(12, "Custom3:").in(kRecordListFrame).at(39, 183, 123, 20),
        filterValue(7).in(kRecordListFrame).at(172, 182, 156, 20).tab(0),
        filterValue(6).in(kRecordListFrame).at(172, 156, 156, 20).tab(1),
        filterCaption(11, "Custom2:").in(kRecordListFrame).at(39, 158, 123, 20),
        label("layoutname")
            .in(kRecordListFrame)
            .at(240, 105, 235, 18)
            .font(arialBold(10))
            .colour(platform::hexColor(0x666666)),
        recordListButton(7, "Set List", {.popup = 0}).in({"layoutname"}).at(379, 106, 93, 16).hidden(),
        filterValue(5).in(kRecordListFrame).at(172, 130, 156, 20).tab(2),
        filterCaption(10, "Custom1:").in(kRecordListFrame).at(39, 132, 123, 20),
        label("countfiel").in(kRecordListFrame).at(552, 104, 201, 20).font(arialBold(12)).align(Align::Right),
        label("ScreenText", 4)
            .in(kRecordListFrame)
            .at(753, 106, 170, 17)
            .text("Double-click to view record")
            .font(arialBold(12))
            .align(Align::Right),
        recordListButton(6, "Choose Layout", {.popup = 1}).in(kPages, kRecordListPage).at(138, 105, 93, 16),
        recordListButton(5, "Layout Groups", {.popup = 1}).in(kPages, kRecordListPage).at(39, 105, 93, 16),
        // The heading row's first twelve cells hold one blank each.
        listBox("ListBox1")
            .in(kPages, kRecordListPage)
            .at(37, 135, 886, 389)
            .font(arial(11))
            .set({{"ColumnCount", 30},
                  {"ColumnWidths", "100,340,90,100,195,100%"},
                  {"HasHeading", true},
                  {"Headings", " \t \t \t \t \t \t \t \t \t \t \t "},
                  {"SortedColumn", -1},
                  {"DefaultRowHeight", 20},
                  {"SelectionType", 1},
                  {"RequiresSelection", false},
                  {"ColumnsResizable", true},
                  {"EnableDrag", false},
                  {"EnableDragReorder", false},
                  {"Hierarchical", false},
                  {"ScrollBarVertical", true},
                  {"ScrollBarHorizontal", false},
                  {"Border", true},
                  {"UseFocusRing", true},
                  {"GridLinesHorizontal", 1},
                  {"GridLinesVertical", 1}})
            .on({Event::KeyDown, Event::CellBackgroundPaint, Event::DoubleClick}),
        canvas("listlabels")
            .in(kPages, kRecordListPage)
            .at(30, 554, 905, 28)
            .hidden()
            .on({Event::MouseDown, Event::Paint}),
    };
}

}  // namespace ambrel::ui

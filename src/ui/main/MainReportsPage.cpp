/*
 * Builds the table of controls for the reports page; the rows only describe, and the bound event
 * names lead to the handlers that do the work. Local helpers give the labels, entry fields,
 * buttons and find boxes of the page their common look, and chained calls in the table place them
 * or override it. Several arrays continue on the record list page, so the indices of startlabel,
 * labstart and Box4 must stay distinct across both.
 */
#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 2, reports and labels: inside one titled frame the layout group (type and layout buttons),
// the options group (three filter rows, hidden until a layout asks for them), the two-panel
// marginc (print margins; label start position and repeat count), the controls group, the preview
// canvas with its scroll bar, the banner along the bottom and the calendar of the filter dates.
// Some controls that lie inside a group on screen belong to the outer frame, as laid out.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kReportsPage = 2;
constexpr ParentRef kOuter{"RoundRectangle13"};
constexpr ParentRef kMargins{"marginc"};
// The panel opens on this page through its Value setting. The start fields, the repeat count and
// the Print button are on the other page, out of view until the value changes.
constexpr int kMarginFields = 0;  // marginc pages: the print margins first
constexpr int kStartFields = 1;

Row startlabel(int index, std::string_view caption) {
    // Right alignment is only the starting point: a later align call replaces it, as the two
    // numbered captions for choosing a layout do with Left.
    return std::move(label("startlabel", index).text(caption).font(arialBold(10)).align(Align::Right));
}
Row reportsEntry(std::string_view name, int index, std::string_view text) {
    return std::move(field(name, index).text(text).font(arial(10)));
}
Row labstart(int index, std::string_view text) {
    // Elements 0 and 1 are the label start position, 2 to 4 the filter values. One pair of
    // handlers serves them all, since handler names carry no index.
    return std::move(reportsEntry("labstart", index, text).on({Event::TextChange, Event::KeyDown}));
}
Row reportsButton(int index, std::string_view caption) {
    return std::move(box("Box4", index, {.popup = 1}).text(caption));
}
Row findButton(int index) {
    // A find box is 21 wide and placed at 407, so it ends at 428 where its filter field begins.
    // Find box 0 goes with field 2, 1 with 3 and 2 with 4. The caption, box and field of a filter
    // row are hidden one by one, so showing a row means showing all three.
    return std::move(Row("findbox", "reportfind", index).hidden().on({Event::Paint, Event::MouseDown, Event::MouseUp}));
}

}  // namespace

// Element 0 of Margins is the top margin and element 1 the left one, the reverse of the tab order.
// The frame RoundRectangle16 comes before marginc, which shares its spot, so that the panel lies
// on it. The calendar is last for the same reason: placed at 313, 209 and 271 by 154 in size, it
// reaches over the lower edge of the options group and the preview canvas.
Rows reportsPageRows() {
    return {
        Row(platform::kinds::Separator, "Separator2").in(kPages, kReportsPage).at(37, 222, 739, 2),
        titledFrame("RoundRectangle13", "Reporting - Labels - Cards - Data Export", platform::hexColor(0x000099))
            .in(kPages, kReportsPage)
            .at(12, 74, 923, 506),
        canvas("Canvas6")
            .in(kOuter)
            .at(30, 228, 868, 301)
            .on({Event::MouseDrag, Event::MouseUp, Event::MouseDown, Event::Paint}),

        titledFrame("RoundRectangle14", "Layout", kFrameGrey).in(kOuter).at(23, 108, 260, 111),
        label("StaticText22")
            .in({"RoundRectangle14"})
            .at(37, 195, 229, 13)
            .font(arialBold(10))
            .colour(platform::hexColor(0x6d6d6d))
            .multiline(),
        startlabel(9, "2. Then Choose Layout >").in({"RoundRectangle14"}).at(36, 166, 123, 20).align(Align::Left),
        startlabel(6, "1. Choose Layout Type >").in(kOuter).at(36, 139, 123, 20).align(Align::Left),
        reportsButton(4, "Choose Layout").in(kOuter).at(166, 166, 100, 16),
        reportsButton(3, " Choose Type").in(kOuter).at(166, 139, 100, 16),

        titledFrame("RoundRectangle15", "Options", kFrameGrey).in(kOuter).at(290, 107, 303, 111),
        findButton(0).in({"RoundRectangle15"}).at(407, 141, 21, 20),
        findButton(1).in({"RoundRectangle15"}).at(407, 164, 21, 20),
        labstart(3, "").in({"RoundRectangle15"}).at(428, 164, 156, 20).hidden(),
        findButton(2).in({"RoundRectangle15"}).at(407, 188, 21, 20),
        labstart(4, "").in(kOuter).at(428, 188, 156, 20).hidden(),
        startlabel(4, "Custom3:").in(kOuter).at(296, 188, 107, 20).hidden(),
        startlabel(3, "Custom2:").in(kOuter).at(296, 165, 107, 20).hidden(),
        labstart(2, "").in(kOuter).at(428, 141, 156, 20).hidden(),
        startlabel(2, "Custom1:").in(kOuter).at(296, 142, 107, 20).hidden(),

        titledFrame("RoundRectangle16", "", kFrameGrey).in(kOuter).at(605, 106, 184, 111),
        Row(platform::kinds::PagePanel, "marginc")
            .in(kOuter)
            .at(605, 106, 184, 112)
            .set({{"PanelCount", 2}, {"Value", kMarginFields}}),
        // Tabbing goes from the left margin to the top margin.
        reportsEntry("Margins", 0, "0").in(kMargins, kMarginFields).at(724, 127, 48, 21).tab(1).on({Event::TextChange}),
        reportsEntry("Margins", 1, "0").in(kMargins, kMarginFields).at(724, 151, 48, 21).tab(0).on({Event::TextChange}),
        startlabel(7, "Left Margin:").in(kMargins, kMarginFields).at(640, 151, 69, 22),
        startlabel(8, "Top Margin:").in(kMargins, kMarginFields).at(640, 128, 69, 20),
        startlabel(5, "Repeat Each:").in(kMargins, kStartFields).at(632, 162, 87, 22),
        reportsEntry("repeatlabel", platform::kNoIndex, "1")
            .in(kMargins, kStartFields)
            .at(728, 163, 48, 20)
            .tab(2)
            .on({Event::TextChange}),
        labstart(1, "1").in(kMargins, kStartFields).at(727, 140, 48, 20).tab(1),
        startlabel(1, "Down:").in(kMargins, kStartFields).at(676, 138, 43, 24),
        labstart(0, "1").in(kMargins, kStartFields).at(728, 117, 48, 20).tab(0),
        startlabel(0, "Start at Item Across:").in(kMargins, kStartFields).at(614, 118, 106, 20),
        reportsButton(2, "Print").in(kMargins, kStartFields).at(695, 191, 86, 16),

        scrollBar("ScrollBar2", 300).in(kOuter).at(905, 228, 16, 301),
        titledFrame("RoundRectangle18", "Controls", kFrameGrey).in(kOuter).at(809, 108, 116, 110),
        reportsButton(1, "View/Export").in({"RoundRectangle18"}).at(824, 161, 86, 16),
        reportsButton(0, "Edit").in({"RoundRectangle18"}).at(824, 186, 86, 16),
        canvas("Canvas5")
            .in(kOuter)
            .at(34, 541, 885, 28)
            .set("EraseBackground", false)
            .on({Event::MouseDown, Event::Paint}),
        calendar(1).in(kOuter).at(313, 209, 271, 154).hidden(),
    };
}

}  // namespace ambrel::ui

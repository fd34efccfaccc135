#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 2, reports and labels: the layout canvas and its caption line, the layout, options and
// controls groups, the margin and start-position fields (the two pages of marginc), the three
// report filter fields with their find buttons, and the calendar of the filter dates.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 2;
constexpr ParentRef kMargins{"marginc"};
constexpr int kMarginFields = 0;  // marginc pages
constexpr int kStartFields = 1;

ControlSpec startlabel(int index, ParentRef parent, int page, std::string_view caption, bool visible = true) {
    return {.kind = kinds::StaticText,
            .name = "startlabel",
            .index = index,
            .parent = parent,
            .page = page,
            .visible = visible,
            .text = caption,
            .font = {.family = "Arial", .size = 10, .bold = true},
            .align = index == 6 || index == 9 ? platform::Align::Left : platform::Align::Right,
            .textColor = kBlack};
}

ControlSpec labstart(int index, ParentRef parent, int page, std::string_view text, bool visible) {
    return {.kind = kinds::EditField,
            .name = "labstart",
            .index = index,
            .parent = parent,
            .page = page,
            .visible = visible,
            .text = text,
            .font = {.family = "Arial", .size = 10},
            .events = handlers("labstart", {Event::TextChange, Event::KeyDown})};
}

}  // namespace

Rows reportsPageRows() {
    Rows rows = {
        {.kind = kinds::Separator, .name = "Separator2", .parent = kPages, .page = kPage},
        frame("RoundRectangle13", kPage, 12, 74, 923, 506, "Reporting - Labels - Cards - Data Export",
              platform::hexColor(0x000099)),
        {.kind = kinds::Canvas,
         .name = "Canvas6",
         .parent = kPages,
         .page = kPage,
         .events = handlers("Canvas6", {Event::MouseDrag, Event::MouseUp, Event::MouseDown, Event::Paint})},
        frame("RoundRectangle14", kPage, 23, 108, 260, 111, "Layout", kFrameGrey),
        {.kind = kinds::StaticText,
         .name = "StaticText22",
         .parent = kPages,
         .page = kPage,
         .font = {.family = "Arial", .size = 10, .bold = true}},
        frame("RoundRectangle15", kPage, 290, 107, 303, 111, "Options", kFrameGrey),
        frame("RoundRectangle16", kPage, 605, 106, 184, 111, "", kFrameGrey),
        {.kind = kinds::PagePanel,
         .name = "marginc",
         .parent = kPages,
         .page = kPage,
         .settings = {{"PanelCount", 2}, {"Value", kMarginFields}}},
    };

    rows.push_back(startlabel(0, kMargins, kStartFields, "Start at Item Across:"));
    rows.push_back(startlabel(1, kMargins, kStartFields, "Down:"));
    rows.push_back(startlabel(2, kPages, kPage, "Custom1:", false));
    rows.push_back(startlabel(3, kPages, kPage, "Custom2:", false));
    rows.push_back(startlabel(4, kPages, kPage, "Custom3:", false));
    rows.push_back(startlabel(5, kMargins, kStartFields, ""));
    rows.push_back(startlabel(6, kPages, kPage, ""));
    rows.push_back(startlabel(7, kMargins, kMarginFields, "Left Margin:"));
    rows.push_back(startlabel(8, kMargins, kMarginFields, "Top Margin:"));
    rows.push_back(startlabel(9, kPages, kPage, ""));

    for (int index = 0; index <= 4; ++index) {
        const bool inMargins = index == 2;
        rows.push_back({.kind = kBoxKind,
                        .name = "Box4",
                        .index = index,
                        .parent = inMargins ? kMargins : kPages,
                        .page = inMargins ? kStartFields : kPage,
                        .settings = boxSettings({.popup = 1}),
                        .events = handlers("Box4", {Event::MouseDown, Event::MouseUp})});
    }

    // The find buttons beside the filter fields labstart 2 to 4; the window draws them.
    const int findTops[] = {141, 164, 188};
    for (int index = 0; index <= 2; ++index) {
        rows.push_back({.kind = "findbox",
                        .name = "reportfind",
                        .index = index,
                        .parent = {"RoundRectangle15"},
                        .left = 407,
                        .top = findTops[index],
                        .width = 21,
                        .height = 20,
                        .visible = false,
                        .events = handlers("reportfind", {Event::Paint, Event::MouseDown, Event::MouseUp})});
    }

    rows.push_back(labstart(0, kMargins, kStartFields, "1", true));
    rows.push_back(labstart(1, kMargins, kStartFields, "1", true));
    for (int index = 2; index <= 4; ++index) rows.push_back(labstart(index, kPages, kPage, "", false));

    for (const int index : {0, 1}) {
        rows.push_back({.kind = kinds::EditField,
                        .name = "Margins",
                        .index = index,
                        .parent = kMargins,
                        .page = kMarginFields,
                        .text = "0",
                        .font = {.family = "Arial", .size = 10},
                        .events = handlers("Margins", {Event::TextChange})});
    }
    rows.push_back({.kind = kinds::EditField,
                    .name = "repeatlabel",
                    .parent = kMargins,
                    .page = kStartFields,
                    .text = "1",
                    .font = {.family = "Arial", .size = 10},
                    .events = handlers("repeatlabel", {Event::TextChange})});
    rows.push_back({.kind = kinds::ScrollBar,
                    .name = "ScrollBar2",
                    .parent = kPages,
                    .page = kPage,
                    .events = handlers("ScrollBar2", {Event::ValueChanged})});
    rows.push_back(frame("RoundRectangle18", kPage, 809, 108, 116, 110, "Controls", kFrameGrey));
    rows.push_back({.kind = kinds::Canvas,
                    .name = "Canvas5",
                    .parent = kPages,
                    .page = kPage,
                    .events = handlers("Canvas5", {Event::MouseDown, Event::Paint})});
    rows.push_back({.kind = "CalBlock",
                    .name = "CalBlock1",
                    .index = 1,
                    .parent = {"RoundRectangle13"},
                    .left = 313,
                    .top = 209,
                    .width = 271,
                    .height = 154,
                    .visible = false,
                    .settings = calendarSettings(),
                    .events = {customHandler("CalBlock1", "DateMade")}});
    return rows;
}

}  // namespace ambrel::ui

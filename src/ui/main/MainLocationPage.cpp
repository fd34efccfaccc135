#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 7, the location record: its fields (member 75 + N of Userfield shows locations column
// locfieldN) with their captions, the items at the location, its picture and buttons.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 7;

}  // namespace

Rows locationPageRows() {
    Rows rows = {
        frame("RoundRectangle26", kPage, 20, 74, 911, 510, "Current Record", kFrameGrey),
        frame("RoundRectangle24", kPage, 487, 105, 413, 428, "", kFrameGrey),
    };
    for (const int index : {14, 25, 45}) rows.push_back(screenText(index, kPages, kPage));
    for (const int index : {14, 15}) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box2",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .visible = index != 15,
                        .text = index == 15 ? "Photograph" : "",
                        .settings = boxSettings({.popup = 0}),
                        .events = handlers("Box2", {Event::MouseDown, Event::MouseUp})});
    }
    rows.push_back({.kind = kinds::Canvas,
                    .name = "Canvas12",
                    .parent = kPages,
                    .page = kPage,
                    .events = handlers("Canvas12", {Event::MouseDown, Event::MouseUp, Event::Paint})});
    rows.push_back(
        {.kind = kinds::ListBox,
         .name = "ListBox3",
         .parent = kPages,
         .page = kPage,
         .events = handlers("ListBox3", {Event::CellBackgroundPaint, Event::CellTextPaint, Event::DoubleClick})});
    rows.push_back(frame("RoundRectangle25", kPage, 67, 106, 391, 428, "Main Data", kFrameGrey));
    for (int index = 75; index <= 92; ++index) {
        rows.push_back({.kind = kinds::StaticText,
                        .name = "Fieldlabel",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .font = {.family = "Arial", .size = 10, .bold = true},
                        .align = platform::Align::Right,
                        .textColor = kBlack,
                        .events = handlers("Fieldlabel",
                                           {Event::MouseDown, Event::MouseUp, Event::MouseExit, Event::MouseEnter})});
    }
    for (int index = 75; index <= 92; ++index) {
        rows.push_back({.kind = kinds::EditField,
                        .name = "Userfield",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .font = {.family = "Arial", .size = 10},
                        .settings = {{"LimitText", index == 92 ? 150 : 50}},
                        .events = handlers("Userfield", {Event::MouseUp, Event::MouseDown, Event::GotFocus,
                                                         Event::LostFocus, Event::TextChange, Event::KeyDown})});
    }
    for (const int index : {8, 9, 10}) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box4",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .settings = boxSettings({.popup = 0}),
                        .events = handlers("Box4", {Event::MouseDown, Event::MouseUp})});
    }
    rows.push_back({.kind = kinds::Canvas,
                    .name = "locationlabels",
                    .parent = kPages,
                    .page = kPage,
                    .visible = false,
                    .events = handlers("locationlabels", {Event::MouseDown, Event::Paint})});
    return rows;
}

}  // namespace ambrel::ui

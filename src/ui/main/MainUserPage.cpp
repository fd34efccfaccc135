#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 5, the user record: its fields (member N of Userfield shows users column userfieldN) with
// their captions, the user's loans, picture and buttons, and the last-change line copycat9.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 5;

}  // namespace

Rows userPageRows() {
    Rows rows = {
        {.kind = kinds::StaticText,
         .name = "copycat9",
         .parent = kPages,
         .page = kPage,
         .left = 446,
         .top = 119,
         .width = 324,
         .height = 16,
         .font = {.family = "Arial", .size = 10, .bold = true},
         .align = platform::Align::Left,
         .textColor = kBlack},
        frame("RoundRectangle29", kPage, 16, 70, 911, 510, "Current Record", kFrameGrey),
        {.kind = kinds::Canvas,
         .name = "userlabels",
         .parent = kPages,
         .page = kPage,
         .visible = false,
         .events = handlers("userlabels", {Event::MouseDown, Event::Paint})},
    };
    for (const int index : {11, 12, 13}) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box4",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .settings = boxSettings({.popup = 0}),
                        .events = handlers("Box4", {Event::MouseDown, Event::MouseUp})});
    }
    rows.push_back(frame("RoundRectangle28", kPage, 46, 103, 373, 422, "Main Data", kFrameGrey));
    for (int index = 0; index <= 24; ++index) {
        if (index == 6 || index == 7 || index == 10 || (index >= 21 && index <= 23)) continue;  // window level
        rows.push_back({.kind = kinds::EditField,
                        .name = "Userfield",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .font = {.family = "Arial", .size = 10},
                        .settings = {{"LimitText", index == 20 ? 1023 : 50}},
                        .events = handlers("Userfield", {Event::MouseUp, Event::MouseDown, Event::GotFocus,
                                                         Event::LostFocus, Event::TextChange, Event::KeyDown})});
    }
    for (int index = 9; index <= 28; ++index) {
        if (index == 27) continue;  // at window level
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
    rows.push_back(frame("RoundRectangle27", kPage, 431, 103, 467, 422, "", kFrameGrey));
    rows.push_back(
        {.kind = kinds::ListBox,
         .name = "ListBox4",
         .parent = kPages,
         .page = kPage,
         .events = handlers("ListBox4", {Event::CellBackgroundPaint, Event::CellTextPaint, Event::DoubleClick})});
    for (const int index : {9, 24, 44}) rows.push_back(screenText(index, kPages, kPage));
    for (const int index : {9, 13}) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box2",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .visible = index != 9,
                        .text = index == 9 ? "Photograph" : "",
                        .settings = boxSettings({.popup = 0}),
                        .events = handlers("Box2", {Event::MouseDown, Event::MouseUp})});
    }
    rows.push_back({.kind = kinds::Canvas,
                    .name = "Canvas11",
                    .parent = kPages,
                    .page = kPage,
                    .events = handlers("Canvas11", {Event::MouseDown, Event::MouseUp, Event::Paint})});
    return rows;
}

}  // namespace ambrel::ui

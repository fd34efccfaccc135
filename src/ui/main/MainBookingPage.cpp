#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 1, the booking page: the user and item entry with their pickers, the due-back and quantity
// rows, the status and comment lines, the user's picture and the calendar of the due-back date.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 1;

ControlSpec canvas(std::string_view name, std::vector<EventBinding> events, bool visible = true) {
    return {.kind = kinds::Canvas,
            .name = name,
            .parent = kPages,
            .page = kPage,
            .visible = visible,
            .events = std::move(events)};
}

ControlSpec label(std::string_view name) {
    return {.kind = kinds::StaticText,
            .name = name,
            .parent = kPages,
            .page = kPage,
            .font = {.family = "Arial", .size = 10, .bold = true},
            .textColor = kBlack};
}

ControlSpec field(std::string_view name, std::vector<EventBinding> events) {
    return {.kind = kinds::EditField,
            .name = name,
            .parent = kPages,
            .page = kPage,
            .font = {.family = "Arial", .size = 12},
            .events = std::move(events)};
}

ControlSpec copycat(int index) {
    ControlSpec row = label("copycat");
    row.index = index;
    return row;
}

}  // namespace

Rows bookingPageRows() {
    Rows rows = {
        // The booking frame; its bottom (71 + 263) is the window's height on this page.
        {.kind = kinds::Canvas,
         .name = "Canvas4",
         .parent = kPages,
         .page = kPage,
         .left = 11,
         .top = 71,
         .width = 924,
         .height = 263},
        frame("RoundRectangle12", kPage, 19, 76, 910, 251, "Allocation and Circulation", platform::hexColor(0x009900)),
    };
    for (const int index : {0, 1}) {
        ControlSpec member = canvas("Canvas10", handlers("Canvas10", {Event::MouseDown, Event::Paint}));
        member.index = index;
        rows.push_back(std::move(member));
    }
    rows.push_back(label("transactionid"));
    rows.push_back(canvas("due", {}, false));
    for (const int index : {0, 1, 2, 3}) rows.push_back(screenText(index, kPages, kPage));
    rows.push_back(field("dueback", handlers("dueback", {Event::KeyDown})));
    rows.push_back(canvas("Canvas15", handlers("Canvas15", {Event::Paint, Event::MouseDown, Event::MouseUp})));
    rows.push_back(canvas("bookquancan", {}, false));
    rows.push_back(field("BookQuantity", handlers("BookQuantity", {Event::KeyDown})));
    rows.push_back(label("StaticText18"));
    rows.push_back(canvas("Canvas13", handlers("Canvas13", {Event::Paint})));
    for (const int index : {0, 3}) rows.push_back(copycat(index));
    rows.push_back(field("userid", handlers("userid", {Event::TextChange, Event::KeyDown})));
    rows.push_back(field("itemid", handlers("itemid", {Event::TextChange, Event::KeyDown})));
    rows.push_back(label("comment1"));
    rows.push_back(label("ItemStatus"));
    rows.push_back(label("comment"));
    rows.push_back(canvas("Canvas3", handlers("Canvas3", {Event::Paint, Event::MouseDown, Event::MouseUp})));
    rows.push_back(canvas("Canvas14", handlers("Canvas14", {Event::Paint, Event::MouseDown, Event::MouseUp})));
    rows.push_back({.kind = "CalBlock",
                    .name = "CalBlock1",
                    .index = 0,
                    .parent = {"RoundRectangle12"},
                    .left = 292,
                    .top = 95,
                    .width = 271,
                    .height = 154,
                    .visible = false,
                    .settings = calendarSettings(),
                    .events = {customHandler("CalBlock1", "DateMade")}});
    for (const int index : {2, 4}) rows.push_back(copycat(index));
    return rows;
}

}  // namespace ambrel::ui

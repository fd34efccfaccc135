#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 4, the item record: the record's frame and its main data fields with their captions and
// value-list arrows, and the detail panel (DetailPanel: details, status, depreciation) with the
// history list, the picture and the section buttons.
namespace ambrel::ui {

using namespace rows;
namespace kinds = platform::kinds;

namespace {

constexpr int kPage = 4;
constexpr ParentRef kDetails{"DetailPanel"};

// Where a member stands: on the page, or on a page of DetailPanel.
struct Place {
    ParentRef parent;
    int page;
};
Place onPage() { return {kPages, kPage}; }
Place inDetails(int page) { return {kDetails, page}; }

Place itemfieldPlace(int index) {
    if (index == 15 || index == 29 || index == 31 || index == 32 || index == 35) return inDetails(1);
    if (index == 33 || index == 34) return inDetails(2);
    return onPage();
}

Place fieldlabelPlace(int index) {
    if ((index >= 29 && index <= 32) || index == 35) return inDetails(1);
    if (index == 33 || index == 34) return inDetails(2);
    return onPage();
}

int itemfieldLimit(int index) {
    if (index >= 19 && index <= 25) return 150;
    if (index == 8 || index == 36) return 1023;
    if (index == 15) return 0;
    return 50;
}

ControlSpec itemfield(int index) {
    const Place place = itemfieldPlace(index);
    ControlSpec row{
        .kind = kinds::EditField,
        .name = "Itemfield",
        .index = index,
        .parent = place.parent,
        .page = place.page,
        .visible = index != 8,
        .font = {.family = "Arial", .size = 10},
        .settings = {{"LimitText", itemfieldLimit(index)}},
        .events = handlers("Itemfield", {Event::LostFocus, Event::TextChange, Event::GotFocus, Event::KeyDown,
                                         Event::ContextualMenuAction, Event::ConstructContextualMenu})};
    if (index == 0) row.helpTag = "To lookup a barcode via the internet scan the barcode and click iLookup";
    return row;
}

ControlSpec fieldlabel(int index) {
    const Place place = fieldlabelPlace(index);
    return {.kind = kinds::StaticText,
            .name = "Fieldlabel",
            .index = index,
            .parent = place.parent,
            .page = place.page,
            .font = {.family = "Arial", .size = 10, .bold = true},
            .align = platform::Align::Right,
            .textColor = kBlack,
            .events = handlers("Fieldlabel", {Event::MouseDown, Event::MouseUp, Event::MouseExit, Event::MouseEnter})};
}

ControlSpec sectionButton(int index, std::string_view caption, std::string_view helpTag) {
    return {.kind = kBoxKind,
            .name = "Box5",
            .index = index,
            .parent = {"RoundRectangle20"},
            .text = caption,
            .helpTag = helpTag,
            .settings = boxSettings({.popup = index == 1 ? 1 : 0}),
            .events = handlers("Box5", {Event::MouseDown, Event::MouseUp})};
}

}  // namespace

Rows itemPageRows() {
    Rows rows = {
        frame("RoundRectangle20", kPage, 19, 77, 911, 510, "Current Record", kFrameGrey),
        {.kind = "RectBox",
         .name = "RoundRectangle21",
         .parent = {"RoundRectangle20"},
         .left = 436,
         .top = 103,
         .width = 468,
         .height = 436,
         .settings = {{"title", ""}, {"colour", kFrameGrey}, {"linesize", 3}}},
    };
    ControlSpec details = sectionButton(4, "Details", "Click to show picture and units in stock etc.");
    details.left = 459;
    details.top = 115;
    details.width = 74;
    details.height = 16;
    rows.push_back(std::move(details));
    rows.push_back(sectionButton(3, "Status", "Click to show item status."));
    rows.push_back(sectionButton(1, "History", ""));
    rows.push_back(sectionButton(2, "Depreciation", ""));

    rows.push_back(
        {.kind = kinds::ListBox,
         .name = "ListBox2",
         .parent = kPages,
         .page = kPage,
         .events = handlers("ListBox2", {Event::HeaderPressed, Event::CellBackgroundPaint, Event::DoubleClick})});
    rows.push_back({.kind = kinds::Canvas,
                    .name = "itemlabels",
                    .parent = kPages,
                    .page = kPage,
                    .visible = false,
                    .events = handlers("itemlabels", {Event::MouseDown, Event::Paint})});
    for (const int index : {14, 15, 16, 17, 30}) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box4",
                        .index = index,
                        .parent = kPages,
                        .page = kPage,
                        .text = index == 17 ? "iLookup" : (index == 30 ? "Print" : ""),
                        .settings = boxSettings({.popup = index == 17 || index == 30 ? 1 : 0}),
                        .events = handlers("Box4", {Event::MouseDown, Event::MouseUp})});
    }
    rows.push_back(frame("RoundRectangle22", kPage, 46, 103, 378, 436, "Main Data", kFrameGrey));
    rows.push_back({.kind = kinds::PagePanel,
                    .name = "DetailPanel",
                    .parent = kPages,
                    .page = kPage,
                    .settings = {{"PanelCount", 3}, {"Value", 0}}});

    for (int index = 0; index <= 36; ++index) {
        if (index == 7 || (index >= 9 && index <= 14) || index == 17 || index == 18 || (index >= 26 && index <= 28) ||
            index == 30) {
            continue;  // hidden holders at window level
        }
        rows.push_back(itemfield(index));
    }
    for (int index = 0; index <= 8; ++index) rows.push_back(fieldlabel(index));
    for (int index = 29; index <= 35; ++index) rows.push_back(fieldlabel(index));
    for (int index = 119; index <= 125; ++index) rows.push_back(fieldlabel(index));

    // The value-list arrows beside the item fields, shown by the record pages' code.
    for (int index = 0; index <= 15; ++index) {
        const Place place = index == 15 ? inDetails(1) : onPage();
        rows.push_back({.kind = kinds::PopupArrow,
                        .name = "PopupArrow1",
                        .index = index,
                        .parent = place.parent,
                        .page = place.page,
                        .visible = false,
                        .settings = {{"Facing", 3}},
                        .events = handlers("PopupArrow1", {Event::MouseDown})});
    }
    rows.push_back({.kind = kinds::StaticText,
                    .name = "itemcover",
                    .index = 3,
                    .parent = kPages,
                    .page = kPage,
                    .font = {.family = "Arial", .size = 10},
                    .align = platform::Align::Right,
                    .events = handlers("itemcover", {Event::MouseDown})});
    rows.push_back({.kind = kinds::StaticText,
                    .name = "depvalues",
                    .parent = kPages,
                    .page = kPage,
                    .font = {.family = "Arial", .size = 10}});
    for (const int index : {7, 8, 26}) rows.push_back(screenText(index, kDetails, 0));
    for (const int index : {5, 15}) rows.push_back(screenText(index, kDetails, 1));
    rows.push_back(screenText(6, kDetails, 2));

    for (const int index : {7, 11, 12}) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box2",
                        .index = index,
                        .parent = kDetails,
                        .page = 1,
                        .visible = index != 12,
                        .text = index == 7 ? "View" : (index == 12 ? "Photograph" : ""),
                        .settings = boxSettings({.popup = 0}),
                        .events = handlers("Box2", {Event::MouseDown, Event::MouseUp})});
    }
    rows.push_back({.kind = kinds::PopupArrow,
                    .name = "PopupArrow2",
                    .parent = kPages,
                    .page = kPage,
                    .events = handlers("PopupArrow2", {Event::MouseDown, Event::MouseUp})});
    rows.push_back({.kind = kinds::Canvas,
                    .name = "Canvas8",
                    .parent = kPages,
                    .page = kPage,
                    .events = handlers("Canvas8", {Event::MouseDown, Event::MouseUp, Event::Paint})});
    for (int index = 5; index <= 10; ++index) {
        const bool status = index >= 9;
        rows.push_back({.kind = kinds::StaticText,
                        .name = "copycat",
                        .index = index,
                        .parent = kDetails,
                        .page = 0,
                        .font = {.family = "Arial", .size = status ? 12 : 10, .bold = true},
                        .textColor = status ? Rgb{255, 0, 0} : kBlack});
    }
    for (const std::string_view name : {"datesearchstart", "datesearchend"}) {
        rows.push_back({.kind = kinds::EditField,
                        .name = name,
                        .parent = kPages,
                        .page = kPage,
                        .font = {.family = "Arial", .size = 10},
                        .events = handlers(name, {Event::KeyDown})});
    }
    rows.push_back({.kind = kinds::StaticText,
                    .name = "historytag",
                    .parent = kPages,
                    .page = kPage,
                    .font = {.family = "Arial", .size = 10, .bold = true}});
    return rows;
}

}  // namespace ambrel::ui

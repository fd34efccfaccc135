#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

#include <algorithm>
#include <iterator>

// Page 7, the location record: the grid of its eighteen fields in "Main Data" (member 75 + N of
// Userfield shows locations column locfieldN, captioned by the Fieldlabel member of the same
// number), the picture with its buttons, the creation date and the items kept at the location in
// the right-hand frame, and the New, Update and Delete buttons under the banner of the field-name
// edit mode, which lies above "New" and below the other two.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kLocationPage = 7;
constexpr ParentRef kLocationRight{"RoundRectangle24"};
constexpr ParentRef kLocationGrid{"RoundRectangle25"};

Row locationFrame(std::string_view name, std::string_view title) {
    return std::move(titledFrame(name, title, kFrameGrey).tab(0));
}
Row locationText(int index, std::string_view caption, Align align) {
    return std::move(label("ScreenText", index).text(caption).font(arialBold(10)).align(align));
}
Row locationButton(std::string_view array, int index, std::string_view caption) {
    return std::move(box(array, index, {.popup = 0}).text(caption));
}

// One line of the grid: caption at left 104, 75 by 13, right-aligned, "11" until the preference
// store names it; field at left 189, 245 wide, of several lines with a focus ring but for 75.
// The field's tab index puts the fields in the order 90 … 76, 91, 75; their key handler steps
// down the grid from 75 to 92 instead.
struct LocationGridLine {
    int member, captionTop, fieldTop, fieldHeight, limit, fieldTab;
};

// clang-format off
constexpr LocationGridLine kLocationGridLines[] = {
    // member caption top  field top  height  limit  tab
    {75,      138,         133,       18,     50,    35},
    {76,      156,         154,       18,     50,    33},
    {77,      174,         174,       18,     50,    32},
    {78,      195,         195,       18,     50,    31},
    {79,      215,         215,       18,     50,    30},
    {80,      236,         235,       18,     50,    29},
    {81,      256,         254,       18,     50,    28},
    {82,      276,         275,       18,     50,    27},
    {83,      299,         298,       18,     50,    26},
    {84,      318,         318,       18,     50,    25},
    {85,      339,         338,       18,     50,    24},
    {86,      358,         357,       18,     50,    23},
    {87,      378,         377,       18,     50,    21},
    {88,      398,         397,       18,     50,    20},
    {89,      418,         417,       18,     50,    19},
    {90,      438,         437,       18,     50,    18},
    {91,      459,         457,       18,     50,    34},
    {92,      480,         478,       37,     150,   22},
};
// clang-format on

const LocationGridLine& locationGridLine(int member) {
    return *std::find_if(std::begin(kLocationGridLines), std::end(kLocationGridLines),
                         [member](const LocationGridLine& line) { return line.member == member; });
}

Row locationGridCaption(int member, int tab) {
    return std::move(label("Fieldlabel", member)
                         .in(kLocationGrid)
                         .at(104, locationGridLine(member).captionTop, 75, 13)
                         .text("11")
                         .font(arialBold(10))
                         .align(Align::Right)
                         .tab(tab)
                         .on({Event::MouseDown, Event::MouseUp, Event::MouseExit, Event::MouseEnter}));
}

Row locationGridField(int member) {
    const LocationGridLine& line = locationGridLine(member);
    Row row = field("Userfield", member);
    row.in(kLocationGrid)
        .at(189, line.fieldTop, 245, line.fieldHeight)
        .font(arial(10))
        .colour(kBlack)
        .set({{"Border", true}, {"ReadOnly", false}, {"AcceptTabs", false}, {"ScrollbarHorizontal", false}})
        .set({{"LimitText", line.limit}, {"UseFocusRing", member != 75}})
        .tab(line.fieldTab)
        .on({Event::MouseUp, Event::MouseDown, Event::GotFocus, Event::LostFocus, Event::TextChange, Event::KeyDown});
    if (member != 75) row.multiline();
    if (member == 92) row.set("ScrollbarVertical", true);
    return row;
}

}  // namespace

Rows locationPageRows() {
    Rows rows = {
        locationFrame("RoundRectangle26", "Current Record").in(kPages, kLocationPage).at(20, 74, 911, 510),
        locationFrame("RoundRectangle24", "").in(kPages, kLocationPage).at(487, 105, 413, 428),
        locationText(25, "Created:", Align::Center).in(kLocationRight).at(698, 144, 154, 16).tab(0),
        locationButton("Box2", 15, "Photograph").in(kLocationRight).at(613, 193, 80, 16).hidden().tab(1),
        locationButton("Box2", 14, "Remove").in(kLocationRight).at(613, 216, 80, 16).tab(2),
        locationText(45, "Image", Align::Left).in(kLocationRight).at(615, 144, 77, 14).multiline().tab(3),
        pictureCanvas("Canvas12").in(kLocationRight).at(521, 141, 87, 92).tab(4),
        locationText(14, "Items currently allocated to this location", Align::Left)
            .in(kLocationRight)
            .at(512, 267, 349, 16)
            .tab(5),
        // Dates whole with their four-digit years, and the rest wide enough for "Dispatch Note".
        recordList("ListBox3", {.count = 6,
                                .widths = "62,40,54,52,62",
                                .headings = "Booked\tTime \tItem ID\tDesc\tDue Back\tDispatch Note",
                                .gridLines = 1})
            .in(kLocationRight)
            .at(512, 292, 350, 212)
            .tab(6)
            .on({Event::CellBackgroundPaint, Event::CellTextPaint, Event::DoubleClick}),
        locationFrame("RoundRectangle25", "Main Data").in(kPages, kLocationPage).at(67, 106, 391, 428),
    };

    const int captions[] = {76, 90, 89, 88, 87, 92, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 91, 75};
    for (int order = 0; order < static_cast<int>(std::size(captions)); ++order) {
        rows.push_back(locationGridCaption(captions[order], order));
    }
    for (const int member : {90, 89, 88, 87, 92, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77, 76, 91, 75}) {
        rows.push_back(locationGridField(member));
    }

    const Rows bottomBar = {
        locationButton("Box4", 8, "New").in(kPages, kLocationPage).at(826, 548, 74, 16).tab(40),
        canvas("locationlabels")
            .in(kPages, kLocationPage)
            .at(32, 542, 886, 28)
            .hidden()
            .set({{"DoubleBuffer", false}, {"EraseBackground", true}})
            .tab(41)
            .on({Event::MouseDown, Event::Paint}),
        locationButton("Box4", 10, "Update").in(kPages, kLocationPage).at(741, 548, 74, 16).tab(39),
        locationButton("Box4", 9, "Delete").in(kPages, kLocationPage).at(656, 548, 74, 16).tab(38),
    };
    rows.insert(rows.end(), bottomBar.begin(), bottomBar.end());
    return rows;
}

}  // namespace ambrel::ui

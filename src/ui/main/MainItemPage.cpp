#include "data/schema/ItemColumns.h"
#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

#include <algorithm>
#include <iterator>

// Page 4, the item record: the frame "Current Record" with, on the left, the grid of captioned
// fields in "Main Data" (member N of Itemfield holds items column itemfieldN) and, on the right,
// the tab buttons, the three-page detail panel (status and history, stock, depreciation) and the
// history list; along the bottom the record buttons and the banner of the field-name edit mode.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kItemPage = 4;
constexpr ParentRef kItemRecord{"RoundRectangle20"};
constexpr ParentRef kItemGrid{"RoundRectangle22"};
constexpr ParentRef kDetails{"DetailPanel"};
constexpr int kStatusPage = 0, kStockPage = 1, kDepreciationPage = 2;  // pages of DetailPanel

// The grid's fields and captions, and the fields and captions of the detail panel, share the
// handlers of their arrays.
Row itemfield(int index) {
    return std::move(field("Itemfield", index)
                         .font(arial(10))
                         .colour(kBlack)
                         .set({{"Border", true}, {"ReadOnly", false}, {"AcceptTabs", false}})
                         .on({Event::LostFocus, Event::TextChange, Event::GotFocus, Event::KeyDown,
                              Event::ContextualMenuAction, Event::ConstructContextualMenu}));
}
Row itemFieldlabel(int index, std::string_view caption) {
    return std::move(label("Fieldlabel", index)
                         .text(caption)
                         .font(arialBold(10))
                         .align(Align::Right)
                         .on({Event::MouseDown, Event::MouseUp, Event::MouseExit, Event::MouseEnter}));
}
Row valueListArrow(int index) {
    return std::move(
        Row(platform::kinds::PopupArrow, "PopupArrow1", index).hidden().set("Facing", 3).on({Event::MouseDown}));
}
Row itemButton(std::string_view array, int index, std::string_view caption, int popup = 0) {
    return std::move(box(array, index, {.popup = popup}).text(caption));
}

// One line of the field grid: the field, its caption on the left and, on every line but the
// first, the pick-list arrow on the right. Fields stand at left 145, 245 wide; captions at left 62,
// 75 by 13; arrows at left 397. Arrow k serves value list k + 1.
enum Lines { kOneLine, kSeveralLines, kScrolledLines };
constexpr int kNoArrow = -1;
struct ItemGridLine {
    int field, top, height;
    Lines lines;
    int limit, tab;
    int caption, captionTop;
    std::string_view captionText;
    int captionTab;
    int arrow, arrowTop, arrowTab;
};

// clang-format off
constexpr ItemGridLine kItemGridLines[] = {
    // field top height lines          limit tab   caption top  text        tab   arrow     top  tab
    {0,   154, 18, kOneLine,        50,   0,    0,   159, "11",       9,    kNoArrow, 0,   0},
    {1,   173, 18, kSeveralLines,   50,   1,    1,   177, "11",       10,   0,        179, 33},
    {2,   193, 18, kSeveralLines,   50,   2,    2,   196, "11",       11,   1,        198, 34},
    {3,   212, 18, kSeveralLines,   50,   3,    3,   215, "11",       12,   2,        217, 35},
    {4,   232, 18, kSeveralLines,   50,   4,    4,   233, "11",       13,   3,        238, 36},
    {5,   251, 18, kSeveralLines,   50,   5,    5,   252, "11",       14,   4,        257, 37},
    {6,   271, 18, kSeveralLines,   50,   6,    6,   272, "11",       15,   5,        277, 38},
    {16,  292, 18, kSeveralLines,   50,   8,    8,   295, "11",       17,   6,        297, 39},
    {36,  315, 41, kScrolledLines,  1023, 18,   7,   320, "11",       16,   7,        317, 40},
    {19,  361, 18, kSeveralLines,   150,  19,   119, 361, "Custom 1", 23,   8,        366, 41},
    {20,  382, 18, kSeveralLines,   150,  20,   120, 382, "Custom 2", 24,   9,        388, 42},
    {21,  403, 18, kSeveralLines,   150,  21,   121, 403, "Custom 3", 25,   10,       407, 43},
    {22,  424, 18, kSeveralLines,   150,  22,   122, 424, "Custom 4", 26,   11,       429, 44},
    {23,  446, 18, kSeveralLines,   150,  30,   123, 445, "Custom 5", 27,   12,       451, 45},
    {24,  467, 18, kSeveralLines,   150,  31,   124, 466, "Custom 6", 28,   13,       472, 46},
    {25,  487, 18, kSeveralLines,   150,  32,   125, 487, "Custom 7", 29,   14,       492, 47},
};
// clang-format on

const ItemGridLine& itemGridLine(int member, int ItemGridLine::*which) {
    return *std::find_if(std::begin(kItemGridLines), std::end(kItemGridLines),
                         [&](const ItemGridLine& line) { return line.*which == member; });
}

Row itemGridField(int index) {
    const ItemGridLine& line = itemGridLine(index, &ItemGridLine::field);
    Row row = itemfield(index);
    row.in(kItemGrid).at(145, line.top, 245, line.height).set("LimitText", line.limit).tab(line.tab);
    if (line.lines != kOneLine) row.multiline();
    if (line.lines == kScrolledLines) row.set("ScrollbarVertical", true);
    if (index == 0) row.help("To lookup a barcode via the internet scan the barcode and click iLookup");
    return row;
}

Row itemGridCaption(int index) {
    const ItemGridLine& line = itemGridLine(index, &ItemGridLine::caption);
    return std::move(
        itemFieldlabel(index, line.captionText).in(kItemGrid).at(62, line.captionTop, 75, 13).tab(line.captionTab));
}

Row gridArrow(int index) {
    const ItemGridLine& line = itemGridLine(index, &ItemGridLine::arrow);
    return std::move(valueListArrow(index).in(kItemGrid).at(397, line.arrowTop, 10, 10).tab(line.arrowTab));
}

// Detail panel: labels are Arial 10 bold, black, left, one line; fields are one line of at most 50
// characters; Box buttons are grey without drop-down marker.
Row detailLabel(std::string_view name, int index = platform::kNoIndex) {
    return std::move(label(name, index).font(arialBold(10)).align(Align::Left));
}
Row detailField(int index) { return std::move(itemfield(index).set({{"LimitText", 50}, {"ScrollbarVertical", true}})); }
Row detailCaption(int index, std::string_view caption) { return itemFieldlabel(index, caption); }
// The history list's date range.
Row dateField(std::string_view name) {
    return std::move(field(name)
                         .font(arial(10))
                         .colour(kBlack)
                         .set({{"LimitText", 30}, {"ScrollbarVertical", true}})
                         .on({Event::KeyDown}));
}

}  // namespace

Rows itemPageRows() {
    Rows rows = {
        // The frame and the first tab button come with the front pages.
        titledFrame("RoundRectangle20", "Current Record", kFrameGrey).in(kPages, kItemPage).at(19, 77, 911, 510),
        titledFrame("RoundRectangle21", "", kFrameGrey).in(kItemRecord).at(436, 103, 468, 436),
        itemButton("Box5", 4, "Details")
            .in(kItemRecord)
            .at(459, 115, 74, 16)
            .help("Click to show picture and units in stock etc."),

        // Tabs, list and record buttons.
        itemButton("Box5", 3, "Status").in(kItemRecord).at(543, 115, 74, 16).help("Click to show item status.").tab(1),
        itemButton("Box5", 1, "History", 1).in(kItemRecord).at(626, 115, 74, 16).tab(3),
        itemButton("Box5", 2, "Depreciation").in(kItemRecord).at(709, 115, 74, 16).tab(2),
        // The first two columns hold dates (booked, due back) with their four-digit years.
        recordList("ListBox2", {.count = 8,
                                .widths = "62,62,54,110,50,40,40",
                                .headings = "Date\tTime\tUser ID\tName\tStatus\t \t ",
                                .gridLines = 1})
            .in(kItemRecord)
            .at(449, 282, 421, 242)
            .tab(37)
            .on({Event::HeaderPressed, Event::CellBackgroundPaint, Event::DoubleClick}),
        // The item's label print is at hand whenever the page shows an item; the banner of the
        // caption edit mode, made after it, lies over it while that mode lasts.
        itemButton("Box4", 30, "Print", 1).in(kItemRecord).at(62, 557, 74, 16).tab(38),
        // It ends before the page's bottom buttons, which would stand over it.
        canvas("itemlabels")
            .in(kItemRecord)
            .at(35, 550, 522, 28)
            .hidden()
            .tab(38)
            .set({{"DoubleBuffer", false}, {"EraseBackground", true}})
            .on({Event::MouseDown, Event::Paint}),
        itemButton("Box4", 14, "New").in(kItemRecord).at(820, 557, 74, 16).tab(39),
        itemButton("Box4", 15, "Update").in(kItemRecord).at(737, 557, 74, 16).tab(40),
        itemButton("Box4", 16, "Delete").in(kItemRecord).at(651, 557, 74, 16).tab(41),
        itemButton("Box4", 17, "iLookup", 1).in(kItemRecord).at(565, 557, 74, 16).tab(42),
        titledFrame("RoundRectangle22", "Main Data", kFrameGrey).in(kItemRecord).at(46, 103, 378, 436).tab(0),
    };

    // The grid, in the order the window creates it; Itemfield 8 lies hidden under Itemfield 36.
    for (const int index : {0, 1, 2, 3, 4, 5, 6}) rows.push_back(itemGridField(index));
    rows.push_back(itemfield(8)
                       .in(kItemGrid)
                       .at(141, 315, 155, 41)
                       .hidden()
                       .multiline()
                       .set({{"LimitText", 1023}, {"ScrollbarVertical", true}})
                       .tab(7));
    rows.push_back(itemGridField(16));
    for (int index = 0; index <= 8; ++index) rows.push_back(itemGridCaption(index));
    for (const int index : {36, 19, 20, 21, 22}) rows.push_back(itemGridField(index));
    for (int index = 119; index <= 125; ++index) rows.push_back(itemGridCaption(index));
    for (const int index : {23, 24, 25}) rows.push_back(itemGridField(index));
    for (int index = 0; index <= 14; ++index) rows.push_back(gridArrow(index));
    rows.push_back(label("itemcover", 3)
                       .in(kPages, kItemPage)
                       .at(692, 254, 84, 15)
                       .font(arial(10))
                       .align(Align::Right)
                       .tab(42)
                       .on({Event::MouseDown}));

    // The detail panel, created last: its pages lie above the cover's upper rows.
    const Rows panel = {
        Row(platform::kinds::PagePanel, "DetailPanel")
            .in(kPages, kItemPage)
            .at(449, 143, 435, 124)
            .tab(59)
            .set({{"PanelCount", 3}, {"Value", kStatusPage}}),
        detailField(33).in(kDetails, kDepreciationPage).at(735, 160, 123, 16).tab(0),
        detailCaption(33, "Depreciation Rates").in(kDetails, kDepreciationPage).at(628, 162, 101, 13).tab(1),
        detailField(34).in(kDetails, kDepreciationPage).at(554, 160, 69, 18).tab(2),
        detailCaption(34, "Purchase Date").in(kDetails, kDepreciationPage).at(471, 163, 75, 13).tab(3),
        detailLabel("depvalues").in(kDetails, kDepreciationPage).at(558, 186, 261, 71).multiline().tab(4),
        detailLabel("ScreenText", 6)
            .in(kDetails, kDepreciationPage)
            .at(454, 183, 92, 19)
            .text("Yearly Values")
            .align(Align::Right)
            .tab(5),
        detailLabel("ScreenText", 5).in(kDetails, kStockPage).at(565, 157, 49, 14).text("Image").multiline().tab(1),
        detailField(databaseutils::kItemStock.position).in(kDetails, kStockPage).at(705, 151, 78, 18).tab(2),
        detailCaption(databaseutils::kItemStock.position, "Units In Stock")
            .in(kDetails, kStockPage)
            .at(622, 154, 75, 13)
            .tab(3),
        detailField(31).in(kDetails, kStockPage).at(705, 195, 78, 18).tab(4),
        detailCaption(31, "Price").in(kDetails, kStockPage).at(622, 198, 75, 13).tab(5),
        detailField(32).in(kDetails, kStockPage).at(705, 217, 78, 18).tab(6),
        detailCaption(32, "Cost").in(kDetails, kStockPage).at(622, 220, 75, 13).tab(7),
        detailField(databaseutils::kItemLocation.position).in(kDetails, kStockPage).at(705, 240, 78, 17).tab(8),
        detailCaption(databaseutils::kItemLocation.position, "Location")
            .in(kDetails, kStockPage)
            .at(635, 243, 60, 13)
            .tab(9),
        itemButton("Box2", 7, "View").in(kDetails, kStockPage).at(807, 241, 54, 16).tab(10),
        itemButton("Box2", 11, "Remove").in(kDetails, kStockPage).at(555, 229, 80, 16).tab(11),
        // Laid out on a fifth page that the panel does not have; it stands beside the location field.
        valueListArrow(15).in(kDetails, kStockPage).at(791, 236, 10, 10).tab(18),
        Row(platform::kinds::PopupArrow, "PopupArrow2")
            .in(kDetails, kStockPage)
            .at(788, 243, 10, 10)
            .set("Facing", 3)
            .tab(12)
            .on({Event::MouseDown, Event::MouseUp}),
        detailLabel("ScreenText", 15)
            .in(kDetails, kStockPage)
            .at(457, 250, 187, 14)
            .text("Current Users and Allocation")
            .multiline()
            .tab(13),
        detailCaption(30, "Reorder Level").in(kDetails, kStockPage).at(621, 175, 75, 13).tab(14),
        // No length limit, no focus ring, no scroll bar; drawn second from the top, tabbed last.
        itemfield(15).in(kDetails, kStockPage).at(705, 173, 78, 18).set("UseFocusRing", false).tab(15),
        pictureCanvas("Canvas8").in(kDetails, kStockPage).at(462, 154, 87, 92).tab(0),
        itemButton("Box2", 12, "Photograph").in(kDetails, kStockPage).at(555, 206, 80, 16).hidden().tab(16),
        detailLabel("ScreenText", 26).in(kDetails, kStatusPage).at(673, 207, 178, 16).text("Created:").tab(11),
        detailLabel("copycat", 5).in(kDetails, kStatusPage).at(458, 171, 212, 21).tab(10),
        detailLabel("copycat", 10)
            .in(kDetails, kStatusPage)
            .at(673, 181, 207, 19)
            .font(arialBold(12))
            .colour(kRed)
            .tab(9),
        detailLabel("ScreenText", 8)
            .in(kDetails, kStatusPage)
            .at(563, 243, 101, 13)
            .text("Records Between")
            .font(helveticaBold(10))
            .align(Align::Right)
            .tab(8),
        detailLabel("ScreenText", 7)
            .in(kDetails, kStatusPage)
            .at(752, 246, 31, 11)
            .text("and")
            .font(helveticaBold(10))
            .align(Align::Center)
            .tab(7),
        dateField("datesearchstart").in(kDetails, kStatusPage).at(671, 241, 77, 18).tab(6),
        dateField("datesearchend").in(kDetails, kStatusPage).at(784, 241, 77, 18).tab(5),
        detailLabel("historytag")
            .in(kDetails, kStatusPage)
            .at(462, 243, 112, 14)
            .text("History")
            .font(helveticaBold(10))
            .tab(4),
        detailLabel("copycat", 9)
            .in(kDetails, kStatusPage)
            .at(673, 156, 207, 19)
            .font(arialBold(12))
            .colour(kRed)
            .tab(3),
        detailLabel("copycat", 8).in(kDetails, kStatusPage).at(457, 159, 212, 16).tab(2),
        detailLabel("copycat", 7).in(kDetails, kStatusPage).at(458, 190, 212, 17).tab(1),
        detailLabel("copycat", 6).in(kDetails, kStatusPage).at(459, 206, 212, 18).tab(0),
    };
    rows.insert(rows.end(), panel.begin(), panel.end());
    return rows;
}

}  // namespace ambrel::ui

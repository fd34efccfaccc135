#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 5, the user record: the frame "Current Record" with the grid of the user's fields in "Main
// Data" (member N of Userfield shows users column userfieldN), beside it the untitled frame with
// the user's picture and buttons, the deposit held, the creation date and the items the user holds,
// and along the bottom the New, Update and Delete buttons above the banner of the field-name edit
// mode. The line of the record's last change, copycat9, comes with the front pages.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kUserPage = 5;
constexpr ParentRef kUserRecord{"RoundRectangle29"};
constexpr ParentRef kUserGrid{"RoundRectangle28"};
constexpr ParentRef kUserRight{"RoundRectangle27"};

Row userButton(std::string_view array, int index, std::string_view caption) {
    return std::move(box(array, index, {.popup = 0}).text(caption));
}
// Fields: bordered, black on white, Arial 10, at most 50 characters, no scroll bars; all but
// Userfield 0 of several lines.
Row userfield(int index) {
    return std::move(field("Userfield", index)
                         .font(arial(10))
                         .colour(kBlack)
                         .set({{"Border", true},
                               {"ReadOnly", false},
                               {"AcceptTabs", false},
                               {"LimitText", 50},
                               {"UseFocusRing", true},
                               {"ScrollbarVertical", false},
                               {"ScrollbarHorizontal", false}})
                         .on({Event::MouseUp, Event::MouseDown, Event::GotFocus, Event::LostFocus, Event::TextChange,
                              Event::KeyDown}));
}
Row userGridField(int index, int top, int tab) {
    return std::move(userfield(index).in(kUserGrid).at(156, top, 245, 18).multiline().tab(tab));
}
// Captions: 75 by 13, right-aligned, Arial 10 bold; "11" until the user field names are applied.
Row userFieldlabel(int index, std::string_view caption) {
    return std::move(label("Fieldlabel", index)
                         .text(caption)
                         .font(arialBold(10))
                         .align(Align::Right)
                         .on({Event::MouseDown, Event::MouseUp, Event::MouseExit, Event::MouseEnter}));
}
Row userGridCaption(int index, int top, int tab) {
    return std::move(userFieldlabel(index, "11").in(kUserGrid).at(74, top, 75, 13).tab(tab));
}
Row userText(int index, std::string_view caption) {
    return std::move(label("ScreenText", index).text(caption).font(arialBold(10)).align(Align::Left));
}
Row userFrame(std::string_view name, std::string_view title) {
    return std::move(titledFrame(name, title, kFrameGrey).set({{"DoubleBuffer", false}, {"EraseBackground", true}}));
}

}  // namespace

Rows userPageRows() {
    return {
        label("copycat9").in(kPages, kUserPage).at(446, 119, 324, 16).font(arialBold(10)).align(Align::Left),

        // The frame, the banner and "New", which lies above the banner.
        userFrame("RoundRectangle29", "Current Record").in(kPages, kUserPage).at(16, 70, 911, 510).tab(0),
        canvas("userlabels")
            .in(kUserRecord)
            .at(33, 536, 882, 28)
            .hidden()
            .set({{"DoubleBuffer", false}, {"EraseBackground", true}})
            .tab(0)
            .on({Event::MouseDown, Event::Paint}),
        userButton("Box4", 11, "New").in(kUserRecord).at(824, 542, 74, 16).tab(1),

        userButton("Box4", 12, "Update").in(kUserRecord).at(739, 542, 74, 16).tab(2),
        userButton("Box4", 13, "Delete").in(kUserRecord).at(653, 542, 74, 16).tab(3),
        userFrame("RoundRectangle28", "Main Data").in(kUserRecord).at(46, 103, 373, 422).tab(0),
        userfield(0).in(kUserGrid).at(156, 129, 245, 18).tab(0).set("UseFocusRing", false),
        userGridCaption(10, 152, 1),   // Userfield 1
        userGridCaption(25, 434, 2),   // 18
        userGridCaption(24, 414, 3),   // 17
        userGridCaption(23, 394, 4),   // 16
        userGridCaption(22, 374, 5),   // 15
        userGridCaption(21, 476, 6),   // 20
        userGridCaption(20, 354, 7),   // 14
        userGridCaption(19, 335, 8),   // 13
        userGridCaption(18, 314, 9),   // 12
        userGridCaption(17, 295, 10),  // 11
        userGridCaption(16, 272, 11),  // 9
        userGridCaption(15, 252, 12),  // 8
        userGridCaption(14, 232, 13),  // 5
        userGridCaption(13, 211, 14),  // 4
        userGridCaption(12, 191, 15),  // 3
        userGridCaption(11, 170, 16),  // 2
        userGridCaption(26, 455, 17),  // 19
        userGridCaption(9, 134, 18),   // 0
        userGridField(18, 433, 19),
        userGridField(17, 413, 20),
        userGridField(16, 393, 21),
        userGridField(15, 373, 22),
        userfield(20)
            .in(kUserGrid)
            .at(156, 474, 245, 37)
            .multiline()
            .tab(23)
            .set({{"ScrollbarVertical", true}, {"LimitText", 1023}}),
        userGridField(14, 353, 24),
        userGridField(13, 334, 25),
        userGridField(12, 314, 26),
        userGridField(11, 293, 27),
        userGridField(9, 271, 28),
        userGridField(8, 250, 29),
        userGridField(5, 231, 30),
        userGridField(4, 211, 31),
        userGridField(3, 191, 32),
        userGridField(2, 170, 33),
        userGridField(1, 150, 34),
        userGridField(19, 453, 35),

        userFrame("RoundRectangle27", "").in(kPages, kUserPage).at(431, 103, 467, 422).tab(0),
        // Wide enough for a date with its four-digit year; the transaction number takes the rest.
        recordList("ListBox4", {.count = 6,
                                .widths = "62,40,54,112,62",
                                .headings = "Date \tTime \tItem ID\tDesc\tDue Back\tTransaction",
                                .gridLines = 0})
            .in(kUserRight)
            .at(460, 281, 409, 213)
            .tab(0)
            .on({Event::CellBackgroundPaint, Event::CellTextPaint, Event::DoubleClick}),
        userText(24, "Created:").in(kUserRight).at(690, 215, 167, 16).tab(1),
        userFieldlabel(28, "Deposit Held").in(kUserRight).at(675, 140, 75, 13).tab(2),
        userfield(24).in(kUserRight).at(757, 138, 88, 18).multiline().tab(3),
        userButton("Box2", 9, "Photograph").in(kUserRight).at(555, 190, 80, 16).hidden().tab(4),
        userButton("Box2", 13, "Remove").in(kUserRight).at(555, 213, 80, 16).tab(5),
        userText(44, "Image").in(kUserRight).at(557, 141, 77, 14).multiline().tab(6),
        pictureCanvas("Canvas11").in(kUserRight).at(463, 138, 87, 92).tab(7),
        userText(9, "Items currently on loan to this person").in(kUserRight).at(460, 254, 206, 16).tab(8),
    };
}

}  // namespace ambrel::ui

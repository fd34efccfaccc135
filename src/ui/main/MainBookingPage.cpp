#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 1, the booking page: one titled frame on a container canvas, whose bottom (71 + 263) is the
// window's height on this page. In it the user and item entry with their pickers, the due-back and
// quantity rows (hidden until a booking mode or a lookup shows them), the status and comment lines,
// the user's picture, the instruction panel, the transaction strip and the due-back calendar.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kBookingPage = 1;
constexpr ParentRef kBookingFrame{"RoundRectangle12"};
constexpr ParentRef kDue{"due"};
constexpr ParentRef kQuantity{"bookquancan"};

// Every label of the page is bold Arial; an edit field is Arial 10, plain, black on white.
Row bookingCaption(int index) { return std::move(label("ScreenText", index).font(arialBold(10)).align(Align::Right)); }
Row boldLabel(std::string_view name, int size, int index = platform::kNoIndex) {
    return std::move(label(name, index).font(arialBold(size)));
}
Row bookingEntry(std::string_view name) { return std::move(field(name).font(arial(10))); }
// The instruction panel and the strip under the transaction line paint themselves whole.
Row panel(int index) {
    return std::move(canvas("Canvas10", index).set("EraseBackground", false).on({Event::MouseDown, Event::Paint}));
}

}  // namespace

Rows bookingPageRows() {
    return {
        canvas("Canvas4").in(kPages, kBookingPage).at(11, 71, 924, 263),
        titledFrame("RoundRectangle12", "Allocation and Circulation", platform::hexColor(0x009900))
            .in({"Canvas4"})
            .at(19, 76, 910, 251),
        panel(1).in(kBookingFrame).at(668, 107, 237, 165),
        panel(0).in(kBookingFrame).at(32, 284, 881, 28),
        boldLabel("transactionid", 12)
            .in({"Canvas10", 0})
            .at(42, 291, 182, 14)
            .text("Label:")
            .colour(kWhite)
            .align(Align::Left),

        canvas("due").in(kBookingFrame).at(25, 236, 420, 29).hidden(),
        bookingCaption(3).in(kDue).at(30, 242, 76, 15).text("Due Back"),
        bookingEntry("dueback")
            .in(kDue)
            .at(132, 239, 150, 20)
            .help("Press return to book in or out with this date")
            .on({Event::KeyDown}),
        canvas("Canvas15").in(kDue).at(111, 239, 21, 20).on({Event::Paint, Event::MouseDown, Event::MouseUp}),

        canvas("bookquancan").in(kBookingFrame).at(40, 198, 405, 29).hidden(),
        bookingCaption(2).in(kQuantity).at(46, 204, 75, 15).text("Quantity"),
        bookingEntry("BookQuantity")
            .in(kQuantity)
            .at(131, 201, 150, 20)
            .help("Enter the -quantity to book out or the quantity to book in")
            .on({Event::KeyDown}),
        boldLabel("StaticText18", 10).in(kQuantity).at(292, 204, 145, 16).align(Align::Right),

        canvas("Canvas13").in(kBookingFrame).at(465, 105, 87, 92).set("AcceptFocus", true).on({Event::Paint}),
        boldLabel("copycat", 10, 3).in(kBookingFrame).at(136, 182, 309, 15).align(Align::Left).multiline(),
        boldLabel("copycat", 10, 0).in(kBookingFrame).at(293, 112, 145, 41).align(Align::Left).multiline(),
        bookingEntry("userid")
            .in(kBookingFrame)
            .at(132, 109, 150, 20)
            .help("Scan or type the ID here then press return")
            .on({Event::TextChange, Event::KeyDown}),
        bookingCaption(0).in(kBookingFrame).at(25, 111, 80, 15).text("User ID"),
        bookingEntry("itemid")
            .in(kBookingFrame)
            .at(131, 155, 150, 20)
            .help("Scan or type the Item ID here then press return")
            .on({Event::TextChange, Event::KeyDown}),
        bookingCaption(1).in(kBookingFrame).at(24, 159, 80, 15).text("Item ID"),
        boldLabel("comment1", 12).in(kBookingFrame).at(478, 204, 173, 23).colour(kRed).align(Align::Center).multiline(),
        boldLabel("ItemStatus", 10).in(kBookingFrame).at(292, 158, 164, 15).colour(kRed).align(Align::Center),
        boldLabel("comment", 12).in(kBookingFrame).at(470, 243, 173, 22).colour(kRed).align(Align::Center).multiline(),
        canvas("Canvas3").in(kBookingFrame).at(111, 109, 21, 20).on({Event::Paint, Event::MouseDown, Event::MouseUp}),
        canvas("Canvas14").in(kBookingFrame).at(111, 155, 21, 20).on({Event::Paint, Event::MouseDown, Event::MouseUp}),
        calendar(0).in(kBookingFrame).at(292, 95, 271, 154).hidden(),

        // Below the frame, outside the window while this page shows; they are only ever cleared.
        boldLabel("copycat", 10, 2).in(kPages, kBookingPage).at(222, 346, 145, 15).align(Align::Left),
        boldLabel("copycat", 10, 4).in(kPages, kBookingPage).at(82, 412, 145, 15).align(Align::Left),
    };
}

}  // namespace ambrel::ui

#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 0, the home menu: a column of grey rollover buttons, each with a one-line hint beside it,
// grouped in five coloured titled frames (booking, the record databases, reporting, system
// management, quitting). The frames draw only their outline and title bar, so the hints and
// buttons that lie within them stay visible whether they were created before or after the frame.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kHomePage = 0;

// Every button of the page: grey caption, black frame, 16 high; popup draws the drop-down marker.
Row homeButton(int index, int popup) { return box("Box3", index, {.popup = popup}); }
// Every hint: Arial 12, plain, black, left-aligned.
Row hint(int index) { return std::move(label("ScreenText", index).font(arial(12)).align(Align::Left)); }

}  // namespace

Rows homePageRows() {
    const Rgb green = platform::hexColor(0x009900), orange = platform::hexColor(0xff6600),
              darkBlue = platform::hexColor(0x000099), red = platform::hexColor(0xff0033),
              purple = platform::hexColor(0x9933cc);
    return {
        titledFrame("RoundRectangle7", "Allocation - Circulation - Sales", green)
            .in(kPages, kHomePage)
            .at(36, 76, 882, 55)
            .set("EraseBackground", false),
        homeButton(0, 1).in(kPages, kHomePage).at(53, 103, 95, 16).text("Book In/Out"),
        hint(28)
            .in(kPages, kHomePage)
            .at(228, 100, 550, 22)
            .text("Click here to book items in and out, or change an items location"),
        titledFrame("RoundRectangle8", "Database Management", orange).in(kPages, kHomePage).at(36, 140, 882, 124),
        hint(32)
            .in(kPages, kHomePage)
            .at(227, 232, 550, 21)
            .text("Click here to view location details, what is where, or add a location"),
        hint(31)
            .in(kPages, kHomePage)
            .at(228, 199, 550, 21)
            .text("Click here to view people's details, who has what, or add a user"),
        hint(30)
            .in(kPages, kHomePage)
            .at(228, 165, 550, 22)
            .text("Click here to view item details, what is where, or add an item"),
        titledFrame("RoundRectangle9", "Reporting - Labels - Cards - Data Export", darkBlue)
            .in(kPages, kHomePage)
            .at(37, 270, 882, 82)
            .set("EraseBackground", false),
        hint(29)
            .in({"RoundRectangle9"})
            .at(228, 296, 624, 22)
            .text("Click here to choose popular reports ie the overdue  register"),
        homeButton(22, 1).in(kPages, kHomePage).at(53, 298, 95, 16).text("Popular"),
        homeButton(3, 0).in(kPages, kHomePage).at(53, 324, 95, 16).text("Reports/Labels"),
        hint(34)
            .in(kPages, kHomePage)
            .at(228, 322, 550, 21)
            .text("Click here to view and print reports or print barcode and other labels and barcoded cards"),
        hint(35)
            .in(kPages, kHomePage)
            .at(227, 388, 550, 16)
            .text("Click here to import data from a csv file, or syncronise data with a mobile device, (ie Quenby III)")
            .multiline(),
        titledFrame("RoundRectangle11", "", purple).in(kPages, kHomePage).at(36, 529, 882, 43),
        homeButton(21, 0).in(kPages, kHomePage).at(52, 543, 95, 16).text("Quit"),
        homeButton(10, 1).in(kPages, kHomePage).at(53, 234, 95, 16).text("Locations"),
        homeButton(1, 1).in(kPages, kHomePage).at(53, 201, 95, 16).text("Users"),
        homeButton(2, 1).in(kPages, kHomePage).at(53, 168, 95, 16).text("Items"),
        homeButton(37, 0).in(kPages, kHomePage).at(153, 168, 50, 16).text("New"),
        homeButton(38, 0).in(kPages, kHomePage).at(153, 201, 50, 16).text("New"),
        homeButton(39, 0).in(kPages, kHomePage).at(153, 234, 50, 16).text("New"),
        titledFrame("RoundRectangle10", "System Management", red).in(kPages, kHomePage).at(36, 362, 882, 80),
        hint(33)
            .in({"RoundRectangle10"})
            .at(227, 414, 700, 16)
            .text("Click here to set serial numbers, change network settings, choose field names and other preferences")
            .multiline(),
        homeButton(5, 1).in({"RoundRectangle10"}).at(54, 415, 95, 16).text("Preferences"),
        homeButton(6, 1).in({"RoundRectangle10"}).at(53, 388, 95, 16).text("Import"),
    };
}

}  // namespace ambrel::ui

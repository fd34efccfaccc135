#include "ui/main/MainRows.h"
#include "ui/main/MainTables.h"

// Page 0, the home menu: its button groups in titled frames, with a hint line beside each button
// that opens a menu.
namespace ambrel::ui {

using namespace rows;

namespace {

constexpr int kPage = 0;

struct HomeButton {
    int index;
    std::string_view caption;
};

// Popup is 1 on the buttons that open a drop-down menu.
bool opensMenu(int index) { return index <= 2 || (index >= 5 && index <= 7) || index == 10 || index == 22; }

}  // namespace

Rows homePageRows() {
    Rows rows = {frame("RoundRectangle7", kPage, 36, 76, 882, 55, "Allocation - Circulation - Sales",
                       platform::hexColor(0x009900))};
    const HomeButton buttons[] = {{0, "Book In/Out"},    {2, "Items"},      {37, "New"},        {1, "Users"},
                                  {38, "New"},           {10, "Locations"}, {39, "New"},        {22, "Popular"},
                                  {3, "Reports/Labels"}, {6, "Import"},     {5, "Preferences"}, {21, "Quit"}};
    for (const HomeButton& button : buttons) {
        rows.push_back({.kind = kBoxKind,
                        .name = "Box3",
                        .index = button.index,
                        .parent = kPages,
                        .page = kPage,
                        .text = button.caption,
                        .settings = boxSettings({.popup = opensMenu(button.index) ? 1 : 0}),
                        .events = handlers("Box3", {Event::MouseDown, Event::MouseUp})});
    }
    // The hint lines beside buttons 0, 2, 1, 10, 22, 3, 6 and 5.
    for (const int index : {28, 30, 31, 32, 29, 34, 35, 33}) rows.push_back(screenText(index, kPages, kPage));
    rows.push_back(
        frame("RoundRectangle8", kPage, 36, 140, 882, 124, "Database Management", platform::hexColor(0xFF6600)));
    rows.push_back(frame("RoundRectangle9", kPage, 37, 270, 882, 82, "Reporting - Labels - Cards - Data Export",
                         platform::hexColor(0x000099)));
    rows.push_back(frame("RoundRectangle11", kPage, 36, 529, 882, 43, "", platform::hexColor(0x9933CC)));
    rows.push_back(
        frame("RoundRectangle10", kPage, 36, 362, 882, 80, "System Management", platform::hexColor(0xFF0033)));
    return rows;
}

}  // namespace ambrel::ui

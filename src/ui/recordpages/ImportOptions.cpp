/*
 * Registers the handlers that fill three import menus, step through the import lines and keep two
 * lists scrolled alike. The menu rows are prepared once at registration and copied into each
 * handler, which adds them when its menu's Open event arrives. The scroll bar drives the lists in
 * one direction: nothing here moves the bar when a list is scrolled by itself.
 */
#include "ui/recordpages/ImportOptions.h"

#include "platform/widgets/Control.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/ScrollBar.h"
#include "ui/main/Box4Bar.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainWindow.h"

#include <QStringList>

#include <string>

namespace ambrel::ui::recordpages {

namespace {

// The rows of each option menu, in order; the first is chosen.
QStringList zeroFillRows() {
    // After the first row, row n stands for n + 1 digits: row 1 is "To 2 Digits" and row 9 is "To
    // 10 Digits".
    QStringList rows{QStringLiteral("Import As Is")};
    for (int digits = 2; digits <= 10; ++digits) rows << QStringLiteral("To %1 Digits").arg(digits);
    return rows;
}

// Adds to whatever rows the menu already has, so it must run once for each menu; a second Open
// would double the rows.
void fill(MainWindow& window, const std::string& menu, const QStringList& rows) {
    auto* popup = window.control<platform::PopupMenu>(QString::fromStdString(menu));
    if (popup == nullptr) return;
    for (const QString& row : rows) popup->addRow(row);
    popup->setListIndex(0);
}

void scrollMappingLists(MainWindow& window) {
    const auto* bar = window.control<platform::ScrollBar>(u"ScrollBar1");
    if (bar == nullptr) return;
    for (const QStringView list : {u"ListBox8", u"ListBox5"}) {
        if (auto* box = window.control<platform::ListBox>(list)) box->setScrollPosition(bar->value());
    }
}

}  // namespace

void registerImportOptionHandlers() {
    const std::pair<std::string, QStringList> menus[] = {
        {"PopupMenu1", {QStringLiteral("CSV - Comma Seperated"), QStringLiteral("Tab Seperated")}},
        {"PopupMenu2",
         {QStringLiteral("Don't convert date format"), QStringLiteral("UK dd/mm/yy -> US mm/dd/yy dates"),
          QStringLiteral("US mm/dd/yy -> UK dd/mm/yy dates")}},
        {"PopupMenu3", zeroFillRows()},
    };
    for (const auto& [menu, rows] : menus) {
        // The name and rows are captured by value because the menus array is gone by the time the
        // event fires.
        MainHandlers::set(menu + "_Open", [menu, rows](MainWindow& window, platform::EventArgs&) {
            fill(window, menu, rows);
            return false;
        });
    }
    MainHandlers::set("Box1_MouseDown", [](MainWindow&, platform::EventArgs&) { return true; });
    // Hides the hover control, when there is one, before moving back one import line.
    MainHandlers::set("Box1_MouseUp", [](MainWindow& window, platform::EventArgs&) {
        if (platform::Control* hover = window.control(u"hover")) hover->setVisible(false);
        stepImportLine(window, -1);
        return false;
    });
    MainHandlers::set("ScrollBar1_ValueChanged", [](MainWindow& window, platform::EventArgs&) {
        scrollMappingLists(window);
        return false;
    });
}

}  // namespace ambrel::ui::recordpages

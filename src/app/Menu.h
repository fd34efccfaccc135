#pragma once

#include <QKeySequence>
#include <QString>

#include <string_view>
#include <vector>

class QAction;
class QMenuBar;

namespace ambrel::app {

// The menu bar: File, Edit, Navigation, Search and Help, built item by item from one table on
// first use and kept for the life of the program. Its one QMenuBar serves as the main window's
// menu bar; every menu and item is a child found by its name (QAction objectName), so that the
// captions can be rewritten from the record titles and the handlers bound by name.
class Menu {
public:
    enum class Role { Item, Quit, About };

    struct Row {
        std::string_view menu;  // the menu's name; a row with an empty item is the menu's title
        std::string_view item;
        std::string_view text;
        std::string_view shortcut;  // as the layout gives it: "Cmd+Option+N"; empty for none
        Role role = Role::Item;
    };

    // The table in order: each menu's title row, then its items.
    static const std::vector<Row>& rows();

    // The one bar (built on the first call); a new one only after the window that held it was
    // deleted (tests).
    static QMenuBar& bar();
    static bool built();

    // The item of that name anywhere on the bar, or nullptr.
    static QAction* item(QStringView name);

    // The layout's shortcut text as a key sequence here: "Cmd" is Ctrl, "Option" is Alt, "Shift"
    // stays Shift, and a key without a modifier is taken with Ctrl, as the layout's framework
    // adds its command key to a bare key ("^" is Ctrl+^).
    static QKeySequence shortcutFor(std::string_view text);
};

}  // namespace ambrel::app

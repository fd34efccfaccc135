/*
 * Builds the menu bar from one table of rows and finds its items by name. The table is turned into
 * a QMenuBar on the first call that needs it, and a guarded pointer to that bar is the state the
 * lookups share. Row order matters: a title row opens a menu, and the item rows after it go into
 * that menu until the next title.
 */
#include "app/Menu.h"

#include "platform/widgets/WidgetHelpers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace ambrel::app {

namespace {

QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// QPointer turns null by itself when the bar is deleted, for instance along with the window that
// owns it. That is how bar() knows to build again instead of handing out a dead object.
QPointer<QMenuBar>& current() {
    static QPointer<QMenuBar> bar;
    return bar;
}

// The builders of the five menus, in the bar's order; each item gets its name, then its text, then
// its shortcut.
QMenuBar* build() {
    auto* bar = new QMenuBar();
    bar->setObjectName(QStringLiteral("Menu"));
    QMenu* menu = nullptr;
    for (const Menu::Row& row : Menu::rows()) {
        // A title row has to come before its items, because it sets the menu that the following
        // rows are added to.
        if (row.item.empty()) {
            menu = bar->addMenu(toQString(row.text));
            menu->setObjectName(toQString(row.menu));
            // The action that stands for the menu on the bar gets the same name, so item() can
            // find a menu's title as well as its entries.
            menu->menuAction()->setObjectName(toQString(row.menu));
            continue;
        }
        auto* item = new QAction(menu);
        item->setObjectName(toQString(row.item));
        platform::setMenuItemText(*item, toQString(row.text));
        if (!row.shortcut.empty()) item->setShortcut(Menu::shortcutFor(row.shortcut));
        // Qt uses these roles on macOS to move Quit and About into the application menu; elsewhere
        // the items stay where the table puts them.
        if (row.role == Menu::Role::Quit) item->setMenuRole(QAction::QuitRole);
        if (row.role == Menu::Role::About) item->setMenuRole(QAction::AboutRole);
        menu->addAction(item);
    }
    return bar;
}

}  // namespace

const std::vector<Menu::Row>& Menu::rows() {
    // The views point at string literals, so they stay valid for the whole run. Item names are
    // also the keys of menucommands::handlerFor(), so a renamed row needs the same change there.
    static const std::vector<Row> table = {
        {.menu = "UntitledMenu2", .text = "File"},
        {.menu = "UntitledMenu2", .item = "FileNew", .text = "New Item", .shortcut = "Cmd+N"},
        {.menu = "UntitledMenu2", .item = "FileUser", .text = "New User", .shortcut = "Cmd+Option+N"},
        {.menu = "UntitledMenu2", .item = "FilePrint", .text = "Print", .shortcut = "Cmd+P"},
        {.menu = "UntitledMenu2", .item = "FilePrintToThermalPrinter", .text = "Print To Thermal Printer"},
        {.menu = "UntitledMenu2", .item = "fileBackup", .text = "Backup Databases Now"},
        {.menu = "UntitledMenu2", .item = "f", .text = "-"},
        {.menu = "UntitledMenu2", .item = "fileQuit", .text = "Quit", .shortcut = "Cmd+Q", .role = Role::Quit},
        {.menu = "UntitledMenu1", .text = "Edit"},
        {.menu = "UntitledMenu1", .item = "EditCut", .text = "Cut", .shortcut = "Cmd+X"},
        {.menu = "UntitledMenu1", .item = "EditCopy", .text = "Copy", .shortcut = "Cmd+C"},
        {.menu = "UntitledMenu1", .item = "EditPaste", .text = "Paste", .shortcut = "Cmd+V"},
        {.menu = "UntitledMenu1", .item = "EditClear", .text = "Clear"},
        {.menu = "UntitledMenu0", .text = "Navigation"},
        {.menu = "UntitledMenu0", .item = "NavigationGotoMainMenu", .text = "Go to Main Menu", .shortcut = "Cmd+M"},
        {.menu = "UntitledMenu0", .item = "NavigationBookInOut", .text = "Book In-Out", .shortcut = "Cmd+B"},
        {.menu = "UntitledMenu0", .item = "NavBookout", .text = "-"},
        {.menu = "UntitledMenu0",
         .item = "NavigationListOverdueItems",
         .text = "List Overdue Items",
         .shortcut = "Cmd+O"},
        {.menu = "UntitledMenu0", .item = "NavigationItemDetails", .text = "Item Details", .shortcut = "Cmd+I"},
        {.menu = "UntitledMenu0", .item = "NavigationUserDetails", .text = "User Details", .shortcut = "Cmd+U"},
        {.menu = "UntitledMenu0", .item = "NavigationPreferences", .text = "Preferences", .shortcut = "Cmd+."},
        {.menu = "UntitledMenu0", .item = "NavigationReports", .text = "Reports", .shortcut = "Cmd+R"},
        {.menu = "UntitledMenu0", .item = "NavigationLocation", .text = "Location Details", .shortcut = "Cmd+L"},
        {.menu = "UntitledMenu0", .item = "NavigationSetLocation", .text = "Set Location", .shortcut = "Cmd+2"},
        {.menu = "FindMenu", .text = "Search"},
        {.menu = "FindMenu", .item = "SearchFindinUsers", .text = "Find in Users", .shortcut = "Cmd+F"},
        {.menu = "FindMenu", .item = "SearchFindinItems", .text = "Find in Items", .shortcut = "Cmd+G"},
        {.menu = "FindMenu",
         .item = "SearchShowNextSetOfRecords",
         .text = "Show Next Set Of Records",
         .shortcut = "Cmd+>"},
        {.menu = "FindMenu",
         .item = "SearchShowPreviousSetOfRecords",
         .text = "Show Previous Set Of Records",
         .shortcut = "Cmd+<"},
        {.menu = "FindMenu",
         .item = "SearchSearchforitemoninternet",
         .text = "Search for item details on internet",
         .shortcut = "Cmd+1"},
        {.menu = "HelpMenu", .text = "Help"},
        {.menu = "HelpMenu", .item = "HelpPDFmanual", .text = "View PDF manual"},
        {.menu = "HelpMenu", .item = "ViewQuickStart", .text = "View QuickStart Window"},
        {.menu = "HelpMenu", .item = "about", .text = "About Ambrel", .role = Role::About},
    };
    return table;
}

QMenuBar& Menu::bar() {
    if (current().isNull()) current() = build();
    return *current();
}

// Tells whether a bar exists without creating one, which bar() and item() would do.
bool Menu::built() { return !current().isNull(); }

// Builds the bar if need be, then searches all levels below it; the name must match in case too.
QAction* Menu::item(QStringView name) { return bar().findChild<QAction*>(name.toString()); }

QKeySequence Menu::shortcutFor(std::string_view text) {
    QString keys = toQString(text);
    if (keys.isEmpty()) return {};
    // The last "+" that follows a modifier separates it from the key; "Cmd+>" and "Cmd++" alike.
    QStringList parts;
    qsizetype start = 0;
    // Each part must have at least one character, which keeps a "+" that is itself the key.
    // "Cmd+Option+N" splits at 3 and 10 and leaves "N"; "Cmd++" splits at 3, then finds the next
    // "+" at 4, equal to start, so the loop ends and the key is "+".
    for (qsizetype at = keys.indexOf(u'+'); at > start; at = keys.indexOf(u'+', start)) {
        parts << keys.mid(start, at - start);
        start = at + 1;
    }
    const QString key = keys.mid(start);
    QStringList modifiers;
    // A part that is none of the three known words is dropped without notice.
    for (const QString& part : parts) {
        if (part == u"Cmd") {
            modifiers << QStringLiteral("Ctrl");
        } else if (part == u"Option") {
            modifiers << QStringLiteral("Alt");
        } else if (part == u"Shift") {
            modifiers << QStringLiteral("Shift");
        }
    }
    // Only a text with no known modifier gets Ctrl added; "Shift+N" stays Shift+N.
    if (modifiers.isEmpty()) modifiers << QStringLiteral("Ctrl");
    // PortableText reads the modifier names the same way in every language, so "Cmd+Option+N"
    // arrives here as "Ctrl+Alt+N". On macOS Qt takes this Ctrl as the Command key.
    return QKeySequence(modifiers.join(u'+') + u'+' + key, QKeySequence::PortableText);
}

}  // namespace ambrel::app

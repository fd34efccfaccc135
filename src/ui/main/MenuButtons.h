#pragma once

#include <QString>

namespace ambrel::ui {

class MainWindow;

// The buttons that move the operator around the main window: the home menu's and the money-box
// menu's (Box3), the navigation bar's and the record pages' picture buttons (Box2), and the hidden
// Menu button that every way home presses. A menu button fills the shared drop-down menu NavMenu
// on its press and pops it up; the other buttons act on their release.
namespace menubuttons {

// The import page set up for "items", "users" or "locations": title, target fields, and the
// name-order option shown for items and hidden for the others unless `option` is left alone.
enum class NameOrder { Show, Hide, Keep };
void importWizard(MainWindow& window, const QString& table, NameOrder option);

void registerHandlers();

}  // namespace menubuttons

}  // namespace ambrel::ui

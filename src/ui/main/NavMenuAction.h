#pragma once

namespace ambrel::ui {

class MainWindow;

// NavMenu_Action: the one dispatcher of every drop-down list of the main window. It reads which
// menu NavMenu holds (navlistchoice) when the row arrives, recognises the row by the menu's texts
// built again from the titles in force, and carries out what the row stands for.
namespace navmenuaction {

void registerHandlers();

// The internet lookup of the item on screen: the code in the item field that the setting
// "ilookupfield" names; nothing when it names no field.
void lookUpItemOnScreen(MainWindow& window);

}  // namespace navmenuaction

}  // namespace ambrel::ui

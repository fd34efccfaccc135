#pragma once

#include "labels/LayoutFiles.h"

#include <QList>
#include <QString>

namespace ambrel::ui {

class MainWindow;

// NavMenu_Action: the one dispatcher of every drop-down list of the main window. It reads which
// menu NavMenu holds (navlistchoice) when the row arrives, recognises the row by the menu's texts
// built again from the titles in force, and carries out what the row stands for.
namespace navmenuaction {

// What the drop-down lists keep while the main window lives.
struct NavMenuState {
    int navlistchoice = 0;  // the menu NavMenu shows
    QString setlistlayout;  // the list layout that "Set ... List" replaces; empty outside that mode
    // The layouts whose titles NavMenu lists, by row, so that a chosen title opens its own file
    // even where a layout's title is not its file's name.
    QList<parselabels::LayoutEntry> navlayouts;
};
// The main window's menu state; a new window starts with no menu.
NavMenuState& navMenuState(const MainWindow& window);

void registerHandlers();

// The internet lookup of the item on screen: the code in the item field that the setting
// "ilookupfield" names; nothing when it names no field.
void lookUpItemOnScreen(MainWindow& window);

}  // namespace navmenuaction

}  // namespace ambrel::ui

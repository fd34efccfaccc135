#pragma once

#include <QString>

namespace ambrel::ui {

class MainWindow;

// The Box4 buttons of the reports, record list, record pages and wizards. Pressing one of the
// ten menu buttons fills the window's drop-down NavMenu, notes which menu it is in navlistchoice
// and opens it (false); every other press does nothing (true). Releasing any button hides the
// caption marker hover, then carries out a direct button's command. Commands that change records
// first ask the one edit-right check.
bool Box4_MouseDown(MainWindow& window, int index);
void Box4_MouseUp(MainWindow& window, int index);
// Adds a row to NavMenu for each layout of the folder, shown by its title, and notes the layout of
// each row (ui::navmenuaction::NavMenuState::navlayouts), so that a chosen row opens its own file whatever its title.
void addLayoutRows(MainWindow& window, const QString& folder);

// The import wizard's preview one record back (step -1) or on (step 1), from the record shown;
// nothing while no import file is chosen.
void stepImportLine(MainWindow& window, int step);

}  // namespace ambrel::ui

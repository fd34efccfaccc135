#pragma once

namespace ambrel::ui {
class MainWindow;
}

// The commands of the record pages' buttons and of the Search menu's previous and next: main's
// buttonitems (item page, and the record list's commands) and buttonlayers (user and location
// pages). Each first saves the record on screen; a command that would replace that record stops
// when the save was refused, so that the edits stay on screen.
namespace ambrel::ui::recordpages {

void buttonitems(MainWindow& window, int command);
void buttonlayers(MainWindow& window, int command);

}  // namespace ambrel::ui::recordpages

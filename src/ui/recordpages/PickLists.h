#pragma once

namespace ambrel::ui {
class MainWindow;
}

// The value pick lists of the item page: fifteen arrows beside its fields open list N of the
// DataList folder as a menu (in label-editing mode the value-list editor on it), the chosen value
// replaces the field's text; two further arrows open the location picker.
namespace ambrel::ui::recordpages {

// What the pick lists keep while the main window lives.
struct PickListState {
    int popuplistchoice = 0;  // the value list popupdata shows, from 1
};
// The main window's pick-list state; a new window starts with none.
PickListState& pickListState(const MainWindow& window);

// Which arrows show, each time the item page is shown.
void enableparts(MainWindow& window);
// The menu popupdata filled with list popuplistchoice.
void popupdatafillitems(MainWindow& window);

// The value-list editor on the list of arrow arrowIndex (0-based: list arrowIndex + 1), beside
// the arrow; nothing when that arrow is hidden.
void openValueListEditor(MainWindow& window, int arrowIndex);

void registerPickListHandlers();

}  // namespace ambrel::ui::recordpages

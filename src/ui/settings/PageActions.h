#pragma once

namespace ambrel::ui {
class settings;
}

// The other buttons of the pages: the internet connection check, the main window's header picture
// and the import buttons of the page column.
namespace ambrel::ui::pageactions {

void checkInternetConnection();
// "Resize Database Images": the reduced copy of the item database, from the record number in the
// hidden field "From Record".
void resizePictures(settings& window);
// "Set" beside "Customise Header": the chosen file becomes "bgt.jpg" in the preferences folder and
// the main window's background at once.
void chooseHeaderPicture();
// "Import Items", "Import Users", "Import Locations" (topics 88, 98, 108): the main window's import
// page for that record type, with the window's settings kept; the window closes.
void openImportPage(settings& window, int topic);

}  // namespace ambrel::ui::pageactions

/*
 * Passes the main window and the menu bar to the shared caption routine, marked as start-up.
 */
#include "app/Captions.h"

#include "app/Menu.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/MainWindow.h"

#include <QMenuBar>

namespace ambrel::app {

void applyRecordTitles(ui::MainWindow& window) {
    ui::applyRecordWords(window, &Menu::bar(), navigation::CaptionOccasion::StartUp);
}

}  // namespace ambrel::app

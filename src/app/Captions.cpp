#include "app/Captions.h"

#include "app/Menu.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/main.h"

#include <QMenuBar>

namespace ambrel::app {

void applyRecordTitles(ui::main& window) {
    ui::applyRecordWords(window, Menu::bar(), navigation::CaptionOccasion::StartUp);
}

}  // namespace ambrel::app

#include "app/Assembly.h"

#include "app/App.h"
#include "app/BundlePictures.h"
#include "labels/LabelEngine.h"
#include "labels/LabelServices.h"
#include "platform/widgets/ScreenFit.h"
#include "platform/widgets/WindowStacking.h"
#include "ui/common/CommonControls.h"
#include "ui/main/BookingScreen.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/SharingServers.h"
#include "ui/recordpages/RecordPages.h"
#include "ui/reports/Reports.h"
#include "ui/settings/Showprefs.h"
#include "ui/thermal/ThermalWin.h"

#include <memory>

namespace ambrel::app {

void assembleProgram() {
    // Every window opens where the whole of it can be seen.
    platform::fitWindowsToScreen();
    // A window that waits for the operator opens above the busy windows and the palette.
    platform::keepQuestionsOnTop();
    // Printing reads the main window's fields; the upgrade export encodes ISBNs through it.
    parselabels::installLabelEngine();
    parselabels::LabelServices::current().window = std::make_shared<ui::MainLabelLink>();

    ui::registerCommonControls();
    // The thermal printer window's controls and the driver that takes thermal prints.
    ui::installThermalPrinting();

    App::instance().installServices();
    // The main window's navigation and booking screen, and its way to the settings window.
    ui::MainNavigation::install();
    ui::installBookingScreen();
    ui::installShowprefs();
    // The record pages' behaviour, with its calls of the booking engine and the lookup.
    ui::installRecordPages();
    // The reports page, the layout designer and the report wizard.
    ui::installReports();
    // The web booking server and the IP share, which the settings window switches on.
    ui::installSharingServers();
    ui::setPaletteIcons([](int kind) { return kind == 0 ? icbarcode() : kind == 1 ? icletter() : icline(); });
}

}  // namespace ambrel::app

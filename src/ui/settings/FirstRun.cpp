#include "ui/settings/FirstRun.h"

#include "core/Init.h"
#include "ui/settings/Showprefs.h"

namespace ambrel::ui {

void openFirstRunWizard() {
    init::firsttime = 1;
    showprefs(WelcomeTopic);
}

}  // namespace ambrel::ui

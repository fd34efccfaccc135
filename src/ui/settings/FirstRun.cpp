/*
 * Sets the first-time flag, then opens the settings at the welcome topic.
 */
#include "ui/settings/FirstRun.h"

#include "core/Init.h"
#include "ui/settings/Showprefs.h"

namespace ambrel::ui {

void openFirstRunWizard() {
    init::firsttime = true;
    showprefs(WelcomeTopic);
}

}  // namespace ambrel::ui

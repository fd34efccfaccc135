/*
 * Holds the one shared set of calls, created empty on first use.
 */
#include "ui/settings/SettingsCalls.h"

namespace ambrel::ui {

SettingsCalls& settingsCalls() {
    static SettingsCalls calls;
    return calls;
}

void resetSettingsCalls() { settingsCalls() = SettingsCalls(); }

}  // namespace ambrel::ui

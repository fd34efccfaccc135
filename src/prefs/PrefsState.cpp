/*
 * Clears what the preference code remembers between calls. The holder is emptied explicitly
 * because uninstalling the window only puts it back in use.
 */
#include "prefs/PrefsState.h"

#include "prefs/AccessPasswords.h"
#include "prefs/DamagedFiles.h"
#include "prefs/MainWindowState.h"
#include "prefs/SettingsFile.h"
#include "prefs/SettingsHooks.h"

namespace ambrel::init {

void resetPrefsState() {
    mainWindowHolder().clear();
    setMainWindowSettings(nullptr);
    resetSettingsHooks();
    detail::forgetKeptProxyPassword();
    detail::forgetToldDamage();
    detail::forgetDamagedPasswordFile();
}

}  // namespace ambrel::init

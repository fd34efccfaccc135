/*
 * Keeps one shared set of hooks, created on first use.
 */
#include "prefs/SettingsHooks.h"

namespace ambrel::init {

SettingsHooks& settingsHooks() {
    static SettingsHooks hooks;
    return hooks;
}

void resetSettingsHooks() { settingsHooks() = SettingsHooks(); }

}  // namespace ambrel::init

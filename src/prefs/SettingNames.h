#pragma once

#include "prefs/SettingsRecords.h"

#include <QStringList>

#include <vector>

// The names by which the operator knows the settings of the main settings file: the page of the
// Preferences that shows each and its caption there, and for the main window's own settings what
// they are on it.
namespace ambrel::init {

// One line for each page of the Preferences, in the order of its buttons ("Default Settings: Make
// Entry Screens Read Only, Backup location"), then one for the main window's settings, and the
// count of those that no window shows.
QStringList settingNames(const std::vector<const SettingsRecord*>& rows);

}  // namespace ambrel::init

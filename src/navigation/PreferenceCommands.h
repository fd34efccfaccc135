#pragma once

#include "core/RecordWords.h"

#include <QString>

// The main window's preference commands, by their texts. The Preferences menus, the settings
// window's menu and its personality choice build the texts here, and ui::MainWindow::dopreferences takes
// a text as the first command, in the order below, whose text equals it.
namespace ambrel::navigation {

// In the order in which a text is compared.
enum class PreferenceCommand {
    SetItemFieldNames,
    SetItemPopupLists,
    SetUserFieldNames,
    SetLocationFieldNames,
    DatabaseSettings,
    GeneralPreferences,
    SetDefaultItemList,
    SetDefaultLocationList,
    SetDefaultUserList,
    ResetDefaultOverdueList,
    ResetDefaultItemList,
    ResetDefaultLocationList,
    ResetDefaultUserList,
    ResetUserFieldNames,
    ResetLocationFieldNames,
    ResetItemFieldNames,
    None,
};

// The command's text with the titles given ("Set Item Field Names"); "" for None.
QString preferenceText(PreferenceCommand command, const init::RecordWords& words);
// The first command whose text equals this one under the program's text comparison; None when
// there is none.
PreferenceCommand preferenceCommand(const QString& text, const init::RecordWords& words);

// The kind of record a command is about.
enum class RecordKind { Items, Users, Locations, None };
RecordKind recordKindOf(PreferenceCommand command);

// The layout in "LabelTemplates" (and the personality's "DefaultLists") that a default-list reset
// replaces: "Item List", "Location List", "User List" or "Show Overdue Items"; "" for any other
// command.
QString defaultListFile(PreferenceCommand command);

}  // namespace ambrel::navigation

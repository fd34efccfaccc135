/*
 * Translates between preference commands and their texts, and tells which record kind and which
 * layout file a command concerns. A text is recognised by building the commands' texts again from
 * the titles given and comparing, so a text is found only if both sides use the same titles. The
 * functions hold no state; the enum's order decides which command wins when two texts are equal.
 */
#include "navigation/PreferenceCommands.h"

#include "labels/LayoutFiles.h"
#include "platform/Text.h"

namespace ambrel::navigation {

namespace {

using Command = PreferenceCommand;

// None stands last in the enum, so its value is the number of real commands, 16. A command placed
// after it would never be found by its text.
constexpr int kCommands = static_cast<int>(Command::None);

}  // namespace

QString preferenceText(PreferenceCommand command, const init::RecordWords& w) {
    switch (command) {
        case Command::SetItemFieldNames:
            return QStringLiteral("Set ") + w.I + QStringLiteral(" Field Names");
        case Command::SetItemPopupLists:
            return QStringLiteral("Set ") + w.I + QStringLiteral(" Popup Lists");
        case Command::SetUserFieldNames:
            return QStringLiteral("Set ") + w.U + QStringLiteral(" Field Names");
        case Command::SetLocationFieldNames:
            return QStringLiteral("Set ") + w.L + QStringLiteral(" Field Names");
        case Command::DatabaseSettings:
            return QStringLiteral("Database Settings");
        case Command::GeneralPreferences:
            return QStringLiteral("General Preferences");
        case Command::SetDefaultItemList:
            return QStringLiteral("Set Default ") + w.I + QStringLiteral(" List");
        case Command::SetDefaultLocationList:
            return QStringLiteral("Set Default ") + w.L + QStringLiteral(" List");
        case Command::SetDefaultUserList:
            return QStringLiteral("Set Default ") + w.U + QStringLiteral(" List");
        case Command::ResetDefaultOverdueList:
            return QStringLiteral("Reset Default Overdue List");
        case Command::ResetDefaultItemList:
            return QStringLiteral("Reset Default ") + w.I + QStringLiteral(" List");
        case Command::ResetDefaultLocationList:
            return QStringLiteral("Reset Default ") + w.L + QStringLiteral(" List");
        case Command::ResetDefaultUserList:
            return QStringLiteral("Reset Default ") + w.U + QStringLiteral(" List");
        case Command::ResetUserFieldNames:
            return QStringLiteral("Reset ") + w.U + QStringLiteral(" Field Names");
        case Command::ResetLocationFieldNames:
            return QStringLiteral("Reset ") + w.L + QStringLiteral(" Field Names");
        case Command::ResetItemFieldNames:
            return QStringLiteral("Reset ") + w.I + QStringLiteral(" Field Names");
        // Without a default case, a compiler can warn about a command added to the enum but not
        // given a text here.
        case Command::None:
            break;
    }
    return {};
}

// Equal titles make equal texts. With "Book" as both the item and the user title, "Set Book Field
// Names" gives SetItemFieldNames, and SetUserFieldNames cannot be reached by its text.
PreferenceCommand preferenceCommand(const QString& text, const init::RecordWords& words) {
    for (int at = 0; at < kCommands; ++at) {
        const auto command = static_cast<Command>(at);
        // The text is built anew for each comparison, so a change of titles needs no table to be
        // refreshed.
        if (platform::sameText(text, preferenceText(command, words))) return command;
    }
    return Command::None;
}

// The kind is the same for setting and resetting, so a caller that treats the two differently must
// look at the command itself.
RecordKind recordKindOf(PreferenceCommand command) {
    switch (command) {
        case Command::SetItemFieldNames:
        case Command::SetItemPopupLists:
        case Command::SetDefaultItemList:
        case Command::ResetDefaultItemList:
        case Command::ResetItemFieldNames:
            return RecordKind::Items;
        case Command::SetUserFieldNames:
        case Command::SetDefaultUserList:
        case Command::ResetDefaultUserList:
        case Command::ResetUserFieldNames:
            return RecordKind::Users;
        case Command::SetLocationFieldNames:
        case Command::SetDefaultLocationList:
        case Command::ResetDefaultLocationList:
        case Command::ResetLocationFieldNames:
            return RecordKind::Locations;
        // Takes in the two general settings commands, None and also ResetDefaultOverdueList, which
        // has a layout file but no record kind of its own.
        default:
            return RecordKind::None;
    }
}

QString defaultListFile(PreferenceCommand command) {
    // Fixed names, whatever the titles call the records.
    switch (command) {
        // The result is a file name, so it must not follow the titles: with items called "Book"
        // the menu reads "Reset Default Book List" while the file is still "Item List".
        case Command::ResetDefaultItemList:
            return parselabels::layouts::kItemList.toString();
        case Command::ResetDefaultLocationList:
            return parselabels::layouts::kLocationList.toString();
        case Command::ResetDefaultUserList:
            return parselabels::layouts::kUserList.toString();
        case Command::ResetDefaultOverdueList:
            return parselabels::layouts::kOverdueItems.toString();
        // The commands that set a default list end here too; only the resets have a file. Test for
        // an empty result before joining it to a folder, or the path names the folder itself.
        default:
            return {};
    }
}

}  // namespace ambrel::navigation

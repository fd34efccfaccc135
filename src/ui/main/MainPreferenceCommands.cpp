/*
 * Carries out the commands of the preferences menu. dopreferences turns the menu text into a
 * command and a record kind, then takes one of three ways: it opens the settings window, puts the
 * main window into a mode for setting captions or a default list, or copies a layout or the field
 * names from the personality in force. The modes first ask about a layout being edited and change
 * nothing if that is called off. The resets work at once and report mostly through the busy
 * window.
 */
#include "ui/main/MainPreferenceCommands.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "labels/LayoutFiles.h"
#include "navigation/PersonalityFiles.h"
#include "navigation/PreferenceCommands.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/EditModes.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/main/NavMenuAction.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace ambrel::ui::preferencecommands {

namespace {

using init::RecordWords;
using navigation::PreferenceCommand;
using navigation::RecordKind;

// Returns a reference into w, so w must outlive the result; dopreferences holds the words for the
// whole command. Kinds other than users and locations get the item title.
const QString& preferenceTitleOf(RecordKind kind, const init::RecordWords& w) {
    return kind == RecordKind::Users ? w.U : kind == RecordKind::Locations ? w.L : w.I;
}

// Run last by both modes, after the page has turned, so that no field is left holding the keyboard
// when the mode begins.
void clearFocus(MainWindow& window) {
    if (QWidget* focused = window.focusWidget()) focused->clearFocus();
}

void captionMode(MainWindow& window, RecordKind kind, const init::RecordWords& w) {
    if (!window.leaveLayoutEditing()) return;
    const auto [banner, page] = kind == RecordKind::Users       ? std::pair{u"userlabels", MainWindow::UserPage}
                                : kind == RecordKind::Locations ? std::pair{u"locationlabels", MainWindow::LocationPage}
                                                                : std::pair{u"itemlabels", MainWindow::ItemPage};
    // Another page's banner stays: each mode lasts until it is left.
    window.control(QStringView(banner))->setVisible(true);
    window.TabPanel1().setValue(page);
    // Written after the page has turned, because the page history records whichever title shows at
    // the change: the page left keeps its own title for the way back. With a user title of
    // "Member" this reads "Set Member Field Names".
    window.Toplabel().setText(QStringLiteral("Set ") + preferenceTitleOf(kind, w) + QStringLiteral(" Field Names"));
    clearFocus(window);
}

// Shows the banner and the button that sets the list, then turns to the record list. The kind
// chosen is kept twice: as words on the button for the operator, and as a layout name in the menu
// state for the code.
void defaultListMode(MainWindow& window, RecordKind kind, const init::RecordWords& w) {
    if (!window.leaveLayoutEditing()) return;
    platform::Control* setList = window.control(u"Box4", 7);
    window.control(u"listlabels")->setVisible(true);
    setList->setVisible(true);
    window.TabPanel1().setValue(MainWindow::RecordListPage);
    setList->setText(QStringLiteral("Set ") + preferenceTitleOf(kind, w) + QStringLiteral(" List"));
    // Kept as the layout it replaces: the caption follows the titles, which a personality changes.
    namespace layouts = parselabels::layouts;
    const QStringView layout = kind == RecordKind::Users       ? layouts::kUserList
                               : kind == RecordKind::Locations ? layouts::kLocationList
                                                               : layouts::kItemList;
    navmenuaction::navMenuState(window).setlistlayout = layout.toString();
    clearFocus(window);
}

// The personality in force; "Default" while none is chosen.
std::optional<QString> personalityFiles() {
    const QString name = init::prefsdictionary.text(QStringLiteral("personality"));
    return navigation::personalityFiles(name.isEmpty() ? QStringLiteral("Default") : name);
}

// The layout is read whole before it replaces the one in LabelTemplates, which is rewritten
// atomically: a copy that fails leaves the operator's layout as it was, and says why.
void resetDefaultList(const QString& file) {
    // Without a personality folder the source stays empty, which is no file either, so both cases
    // end in the message below and leave the layout alone.
    const std::optional<QString> files = personalityFiles();
    const QString source = files ? QDir(*files).filePath(QStringLiteral("DefaultLists/") + file) : QString();
    // Said in the busy window, not a box: applying a personality runs these commands too.
    if (!QFileInfo(source).isFile()) {
        databaseutils::busyMessage().showBriefly(
            QStringLiteral("The personality in use has no default layout \"%1\": the layout was kept.").arg(file));
        return;
    }
    const platform::Result<QByteArray> layout = platform::readBinaryFile(source);
    // A failed read is turned into a failed status with its own reason, so the one check below
    // covers reading and writing, and nothing is written unless the read succeeded.
    platform::Status replaced =
        layout ? platform::writeBinaryFile(QDir(parselabels::layoutsFolder()).filePath(file), *layout)
               : platform::Status::failure(layout.reason());
    if (!replaced) {
        platform::responder().message(platform::withCause(
            QStringLiteral("The layout \"%1\" was kept: the personality's copy could not be put in its place.")
                .arg(file),
            replaced.reason()));
        return;
    }
    databaseutils::busyMessage().showBriefly(QStringLiteral("The default layout \"%1\" is in place.").arg(file));
}

// Puts the personality's captions on the labels of one record page, then saves them. With no
// personality folder it returns without a word; with a folder but no readable fieldnames.fil it
// says that the names were kept. Labels that the file yields no caption for keep their present
// text.
void resetFieldNames(MainWindow& window, RecordKind kind) {
    const std::optional<QString> files = personalityFiles();
    if (!files) return;
    const std::optional<QString> text =
        navigation::readPersonalityFile(QDir(*files).filePath(QStringLiteral("fieldnames.fil")));
    if (!text) {
        databaseutils::busyMessage().showBriefly(
            QStringLiteral("The personality in use has no field names of its own: the field names were kept."));
        return;
    }
    const auto page = kind == RecordKind::Users       ? navigation::CaptionPage::Users
                      : kind == RecordKind::Locations ? navigation::CaptionPage::Locations
                                                      : navigation::CaptionPage::Items;
    for (const auto& [member, caption] : navigation::fieldCaptions(*text, page)) {
        // A caption whose member has no label in the window is passed over, and the rest are still
        // applied.
        if (platform::StaticText* label = window.Fieldlabel(member)) label->setText(caption);
    }
    // The captions last through a restart only in the settings file.
    editmodes::saveSettings();
}

}  // namespace

void dopreferences(MainWindow& window, const QString& text) {
    // Read once, so that the menu text is matched against the same titles that the modes then
    // write into their captions.
    const init::RecordWords words = init::RecordWords::inForce();
    const PreferenceCommand command = navigation::preferenceCommand(text, words);
    const RecordKind kind = navigation::recordKindOf(command);
    switch (command) {
        case PreferenceCommand::SetItemFieldNames:
        case PreferenceCommand::SetItemPopupLists:
        case PreferenceCommand::SetUserFieldNames:
        case PreferenceCommand::SetLocationFieldNames:
            return captionMode(window, kind, words);
        case PreferenceCommand::DatabaseSettings:
            // Recorded before showprefs is called, so the origin is already in place while the
            // settings window comes up.
            datastore::dbsctrl = datastore::DatabaseSettingsOrigin::Preferences;
            return MainServices::current().settings->showprefs(window, 7);
        case PreferenceCommand::GeneralPreferences:
            return MainServices::current().settings->showprefs(window, 0);
        case PreferenceCommand::SetDefaultItemList:
        case PreferenceCommand::SetDefaultLocationList:
        case PreferenceCommand::SetDefaultUserList:
            return defaultListMode(window, kind, words);
        // The file is chosen by the command and not by the record kind, because the overdue list
        // has a default layout too but is not a kind of record of its own.
        case PreferenceCommand::ResetDefaultOverdueList:
        case PreferenceCommand::ResetDefaultItemList:
        case PreferenceCommand::ResetDefaultLocationList:
        case PreferenceCommand::ResetDefaultUserList:
            return resetDefaultList(navigation::defaultListFile(command));
        case PreferenceCommand::ResetUserFieldNames:
        case PreferenceCommand::ResetLocationFieldNames:
        case PreferenceCommand::ResetItemFieldNames:
            return resetFieldNames(window, kind);
        case PreferenceCommand::None:
            return;
    }
}

}  // namespace ambrel::ui::preferencecommands

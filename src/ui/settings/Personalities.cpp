/*
 * Puts a chosen personality into force. Its name goes into the settings dictionary first, and the
 * three set functions then find their source folder through that entry and not through a
 * parameter. Value lists and the settings file are replaced only when the personality has them,
 * while layouts are merged. Once the files are in place the settings are loaded again and the
 * window is refilled. A command from the Other Options menu instead saves and closes the window
 * before the main window runs it.
 */
#include "ui/settings/Personalities.h"

#include "core/Init.h"
#include "navigation/NavigationMenus.h"
#include "navigation/PersonalityFiles.h"
#include "navigation/PreferenceCommands.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SettingsFile.h"
#include "ui/main/main.h"
#include "ui/settings/FolderTree.h"
#include "ui/settings/SettingsBindings.h"
#include "ui/settings/settings.h"

#include <QDir>
#include <QFileInfo>

namespace ambrel::ui::personalities {

namespace {

const QString kPersonalityKey = QStringLiteral("personality");

// The English folder of the personality that the setting "personality" names, or of the one
// given when the setting is empty.
std::optional<QString> englishFolder(const QString& whenNone = {}) {
    QString name = init::prefsdictionary.text(kPersonalityKey);
    if (name.isEmpty()) name = whenNone;
    // A result without a value makes the callers return before they touch a file.
    return navigation::personalityFiles(name);
}

// The reason is joined straight on to the text, so the text has to end with its own separator,
// such as a colon and a blank.
void report(const QString& what, const platform::Status& status) {
    if (!status.ok()) {
        platform::responder().message(what + status.reason());
    } else {
        platform::tell(status);
    }
}

}  // namespace

QStringList personalityNames() {
    return QDir(platform::appPath(u"Personalities")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList otherOptionsRows() {
    // The navigation bar's Preferences menu without its settings window rows.
    return navigation::menuRows(navigation::PreferencesList, navigation::Opener::NavigationBar, {},
                                init::RecordWords::inForce())
        .mid(3);
}

void apply(settings& window, const QString& name) {
    // Written before the rest because setdatalists, setpreferences and setlabeltemplates read the
    // name back from this entry.
    init::prefsdictionary.setValue(kPersonalityKey, name);
    window.mainprefs(2).setText(name);
    main& records = main::instance();
    records.setdatanames(name);
    // The commands are built from the titles the personality has just given.
    using C = navigation::PreferenceCommand;
    const init::RecordWords words = init::RecordWords::inForce();
    for (const C command :
         {C::ResetDefaultItemList, C::ResetDefaultUserList, C::ResetDefaultLocationList, C::ResetItemFieldNames,
          C::ResetUserFieldNames, C::ResetLocationFieldNames, C::ResetDefaultOverdueList}) {
        records.dopreferences(navigation::preferenceText(command, words));
    }
    setdatalists();
    setpreferences();
    setlabeltemplates();
    // Has to follow setpreferences, which may have replaced the settings file, and to precede
    // screenloadprefs, which shows what the dictionary holds.
    platform::tell(init::loadprefs());
    screenloadprefs();
}

// The controls are read before the window closes, and the setup state is set before the command so
// that it is in force while the main window carries the command out.
void runOtherOption(settings& window, const QString& command) {
    screensaveprefs();
    window.close();
    init::initialsetup = init::SetupState::CreateDatabases;
    main::instance().dopreferences(command);
}

void setdatalists() {
    const auto english = englishFolder();
    if (!english) return;
    const QString source = QDir(*english).filePath(QStringLiteral("DataList"));
    if (!QFileInfo(source).isDir()) return;
    report(QStringLiteral("The personality's value lists could not be put in place: "),
           folders::replaceFolderWithCopy(source, platform::appPath(u"DataList")));
}

void setpreferences() {
    const auto english = englishFolder();
    if (!english) return;
    const QString source = QDir(*english).filePath(QStringLiteral("Preferences/AMPrefs.prf"));
    if (!QFileInfo(source).isFile()) return;
    init::preffolder();
    report(QStringLiteral("The personality's settings could not be put in place: "),
           folders::replaceWithCopy(source, init::preffile(QStringLiteral("AMPrefs.prf"))));
}

// Copies into the folder instead of replacing it whole, as setdatalists does, so layouts under
// other names stay.
void setlabeltemplates() {
    const auto english = englishFolder(QStringLiteral("Default"));
    if (!english) return;
    report(QStringLiteral("The personality's layouts could not all be copied: "),
           folders::copyfolder3(QDir(*english).filePath(QStringLiteral("LabelTemplates")),
                                platform::appPath(u"LabelTemplates")));
}

}  // namespace ambrel::ui::personalities

#include "ui/settings/Personalities.h"

#include "core/Init.h"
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
    const auto folder = personalityFolder(name);
    if (!folder) return std::nullopt;
    return QDir(*folder).filePath(QStringLiteral("English"));
}

void report(const QString& what, const platform::Status& status) {
    if (!status.ok()) platform::responder().message(what + status.reason());
}

QString titled(const QString& title) { return platform::titleCase(title); }

}  // namespace

std::optional<QString> personalityFolder(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')) {
        return std::nullopt;
    }
    return QDir(platform::appPath(u"Personalities")).filePath(name);
}

QStringList personalityNames() {
    return QDir(platform::appPath(u"Personalities")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList otherOptionsRows() {
    const QString i = titled(init::data1title);
    const QString u = titled(init::data2title);
    const QString l = titled(init::data3title);
    const QString separator = QStringLiteral("-");
    return {
        QStringLiteral("Set ") + i + QStringLiteral(" Field Names"),
        QStringLiteral("Set ") + i + QStringLiteral(" Popup Lists"),
        QStringLiteral("Set ") + u + QStringLiteral(" Field Names"),
        QStringLiteral("Set ") + l + QStringLiteral(" Field Names"),
        separator,
        QStringLiteral("Set Default ") + i + QStringLiteral(" List"),
        QStringLiteral("Set Default ") + l + QStringLiteral(" List"),
        QStringLiteral("Set Default ") + u + QStringLiteral(" List"),
        separator,
        QStringLiteral("Reset Default ") + i + QStringLiteral(" List"),
        QStringLiteral("Reset Default ") + l + QStringLiteral(" List"),
        QStringLiteral("Reset Default ") + u + QStringLiteral(" List"),
        QStringLiteral("Reset Default Overdue List"),
        separator,
        QStringLiteral("Reset ") + u + QStringLiteral(" Field Names"),
        QStringLiteral("Reset ") + i + QStringLiteral(" Field Names"),
        QStringLiteral("Reset ") + l + QStringLiteral(" Field Names"),
    };
}

void apply(settings& window, const QString& name) {
    init::prefsdictionary.setValue(kPersonalityKey, name);
    window.mainprefs(2).setText(name);
    main& records = main::instance();
    records.setdatanames(name);
    // The commands are built from the titles the personality has just given.
    const QString i = titled(init::data1title);
    const QString u = titled(init::data2title);
    const QString l = titled(init::data3title);
    for (const QString& command : {QStringLiteral("Reset Default ") + i + QStringLiteral(" List"),
                                   QStringLiteral("Reset Default ") + u + QStringLiteral(" List"),
                                   QStringLiteral("Reset Default ") + l + QStringLiteral(" List"),
                                   QStringLiteral("Reset ") + i + QStringLiteral(" Field Names"),
                                   QStringLiteral("Reset ") + u + QStringLiteral(" Field Names"),
                                   QStringLiteral("Reset ") + l + QStringLiteral(" Field Names"),
                                   QStringLiteral("Reset Default Overdue List")}) {
        records.dopreferences(command);
    }
    setdatalists();
    setpreferences();
    setlabeltemplates();
    init::loadprefs();
    screenloadprefs();
}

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

void setlabeltemplates() {
    const auto english = englishFolder(QStringLiteral("Default"));
    if (!english) return;
    report(QStringLiteral("The personality's layouts could not all be copied: "),
           folders::copyfolder3(QDir(*english).filePath(QStringLiteral("LabelTemplates")),
                                platform::appPath(u"LabelTemplates")));
}

}  // namespace ambrel::ui::personalities

// The main settings file: whatever a file holds, a load, a save and a second load give the same
// settings; a damaged file is told, kept beside as it was and replaced by a whole one. A setting that the save had to
// shorten is named to the operator, and then holds what the file holds.
#include "FuzzSupport.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "core/ModuleState.h"
#include "platform/Responder.h"
#include "prefs/MainWindowState.h"
#include "prefs/PrefsState.h"
#include "prefs/SettingsDamage.h"
#include "prefs/SettingsFile.h"
#include "prefs/SettingsHooks.h"
#include "prefs/SettingsRecords.h"

#include <QDir>
#include <QFile>
#include <QStringList>

using namespace ambrel;
using namespace Qt::StringLiterals;

namespace {

// A setting as its readers take it: readers convert the value to the kind they need, so a key
// that a short file left unset reads as an empty one.
QString reading(const init::SettingsRecord& row) {
    switch (row.form) {
        case init::RecordForm::Flag:
            return init::prefsdictionary.boolean(row.key) ? QStringLiteral("true") : QStringLiteral("false");
        case init::RecordForm::Number:
        case init::RecordForm::NumberText:
        case init::RecordForm::Position:
            return QString::number(init::prefsdictionary.integer(row.key));
        case init::RecordForm::Text:
        case init::RecordForm::Escaped:
        case init::RecordForm::Secret:
        case init::RecordForm::Fixed:
            break;
    }
    return init::prefsdictionary.text(row.key);
}

// Every setting the file reaches, as text.
QStringList settings() {
    QStringList out;
    const init::MainWindowSettings& window = init::mainWindowSettings();
    for (const init::SettingsRecord& row : init::settingsRecords()) {
        const QString number = QString::number(row.number) + u'=';
        switch (row.slot) {
            case init::SettingSlot::Key:
                out.append(number + reading(row));
                break;
            case init::SettingSlot::IdPart:
                out.append(number + reading(row) + u'/' + *row.global);
                break;
            case init::SettingSlot::Caption:
                out.append(number + window.fieldlabel(row.member));
                break;
            case init::SettingSlot::Margin:
                out.append(number + window.margin(row.member));
                break;
            case init::SettingSlot::ProgName:
            case init::SettingSlot::UserSerialNum:
            case init::SettingSlot::ItemSerialNum:
            case init::SettingSlot::ItemOrder:
            case init::SettingSlot::UserOrder:
            case init::SettingSlot::Left:
            case init::SettingSlot::Top:
            case init::SettingSlot::Reserved:
                break;
        }
    }
    for (const init::SettingsPreset& preset : init::settingsPresets()) {
        out.append(preset.key + u'=' + init::prefsdictionary.text(preset.key));
    }
    out << u"progname="_s + init::progname << u"user="_s + window.currentuserserialnum()
        << u"item="_s + window.currentitemserialnum() << u"left="_s + QString::number(window.left())
        << u"top="_s + QString::number(window.top());
    return out;
}

QString differences(const QStringList& a, const QStringList& b) {
    QStringList out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i)) out << a.value(i) + QStringLiteral("  <>  ") + b.value(i);
    }
    return out.join(u'\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::startApplication();
    fuzzing::freshState();
    init::resetPrefsState();
    // The copies of earlier inputs' damaged files go: each input's copy takes the first name.
    QDir preferences(QDir(fuzzing::appFolder()).filePath(QStringLiteral("Preferences")));
    for (const QString& copy : preferences.entryList({QStringLiteral("AMPrefs.prf.damaged*")}, QDir::Files)) {
        preferences.remove(copy);
    }
    fuzzing::writeAppFile(QStringLiteral("Preferences/AMPrefs.prf"), fuzzing::bytes(data, size));

    const QByteArray input = fuzzing::bytes(data, size);
    const bool damaged = !init::inspectSettings(input).whole();
    platform::tell(init::loadprefs());
    fuzzing::check(fuzzing::messages().isEmpty() != damaged,
                   "a whole file loads without a message, and a damaged one is told", fuzzing::messages().join(u'\n'));
    if (damaged) {
        const QDir folder(fuzzing::appFolder());
        QFile copy(folder.filePath(QStringLiteral("Preferences/AMPrefs.prf.damaged")));
        fuzzing::check(copy.open(QIODevice::ReadOnly) && copy.readAll() == input,
                       "the damaged file is kept beside as it was", QString());
        QFile rewritten(folder.filePath(QStringLiteral("Preferences/AMPrefs.prf")));
        fuzzing::check(rewritten.open(QIODevice::ReadOnly) && init::inspectSettings(rewritten.readAll()).whole(),
                       "the file written in its place is whole", QString());
        fuzzing::clearMessages();
    }
    const QStringList loaded = settings();
    const platform::Status written = init::saveprefs();
    platform::tell(written);
    fuzzing::check(written.ok(), "the settings are saved");
    const QStringList saved = settings();
    if (fuzzing::messages().isEmpty()) {
        fuzzing::check(saved == loaded, "a save without a message changes no setting", differences(loaded, saved));
    }
    init::resetPrefsState();
    resetModuleState();
    platform::tell(init::loadprefs());
    const QStringList reloaded = settings();
    fuzzing::check(reloaded == saved, "the saved file loads as the settings that were saved",
                   differences(saved, reloaded));
    return 0;
}

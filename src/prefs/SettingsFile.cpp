#include "prefs/SettingsFile.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Numbers.h"
#include "platform/PString.h"
#include "platform/SecretStore.h"
#include "platform/Text.h"
#include "prefs/AccessPasswords.h"
#include "prefs/DamagedFiles.h"
#include "prefs/MainWindowSettings.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SecretNames.h"
#include "prefs/SettingNames.h"
#include "prefs/SettingsDamage.h"
#include "prefs/SettingsHooks.h"
#include "prefs/SettingsRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <limits>

namespace ambrel::init {

namespace {

const QString kSettingsFileName = QStringLiteral("AMPrefs.prf");
const QString kProxyUserKey = QStringLiteral("webuser");

// The proxy user and password that the keyring is known to hold, so that a save asks the keyring
// only when they changed (a save follows every added record).
struct KeptProxyPassword {
    QString user;
    QString password;
};
std::optional<KeptProxyPassword>& keptProxyPassword() {
    static std::optional<KeptProxyPassword> kept;
    return kept;
}

// A number record as a whole number: its leading number ("." separates decimals), rounded half
// away from zero and held within 32 bits; nothing readable gives 0.
int wholeNumber(const QString& text) {
    const double value = std::round(platform::leadingNumber(text));
    if (!(value < double(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    if (!(value > double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int position(const QString& text) { return text.trimmed().isEmpty() ? 50 : wholeNumber(text); }

bool flag(const QString& text) { return platform::sameText(text, u"true") || text == u"1"; }

// Line ends as "\n" and "\r", and (in files that carry the escape mark) a backslash as "\\", so
// that a path such as "C:\new" comes back as it was.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

QString unescaped(const QString& text, bool backslashEscaped) {
    if (!backslashEscaped) {
        // Files written before the escape mark left backslashes as they were.
        QString out = text;
        out.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        out.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
        return out;
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (text.at(i) == u'\\' && (next == u'\\' || next == u'n' || next == u'r')) {
            out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
            ++i;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

// The proxy password: the keyring's entry for the proxy user first, the record itself (a file
// that still holds the password) when the keyring has none.
QString proxyPassword(const QString& record) {
    const QString user = prefsdictionary.text(kProxyUserKey);
    if (auto kept = platform::secretStore().secretOrNothing(proxySecretName(user))) {
        keptProxyPassword() = KeptProxyPassword{user, *kept};
        return *kept;
    }
    // A password still in the file is not in the keyring yet: the next save puts it there.
    if (record.isEmpty()) {
        keptProxyPassword() = KeptProxyPassword{user, QString()};
    } else {
        keptProxyPassword().reset();
    }
    return record;
}

// What a record of the file gives the setting it holds.
QVariant loadedValue(const SettingsRecord& row, const QString& record, bool backslashEscaped = true) {
    switch (row.form) {
        case RecordForm::Flag:
            return flag(record);
        case RecordForm::Number:
        case RecordForm::NumberText: {
            const int number = wholeNumber(record);
            return row.minimum && number < *row.minimum ? *row.minimum : number;
        }
        case RecordForm::Position:
            return position(record);
        case RecordForm::Escaped:
            return unescaped(record, backslashEscaped);
        case RecordForm::Secret:
            return proxyPassword(record);
        case RecordForm::Text:
            if (record.isEmpty() && row.emptyGivesDefault) return row.defaultValue;
            break;
        case RecordForm::Fixed:
            break;
    }
    return record;
}

// Stores a value where the row's setting lives.
void store(const SettingsRecord& row, const QVariant& value) {
    MainWindowSettings& window = mainWindowSettings();
    switch (row.slot) {
        case SettingSlot::Key:
            prefsdictionary.setValue(row.key, value);
            break;
        case SettingSlot::IdPart:
            *row.global = value.toString();
            prefsdictionary.setValue(row.key, *row.global);
            break;
        case SettingSlot::ProgName:
            progname = value.toString();
            break;
        case SettingSlot::UserSerialNum:
            window.setCurrentuserserialnum(value.toString());
            break;
        case SettingSlot::ItemSerialNum:
            window.setCurrentitemserialnum(value.toString());
            break;
        case SettingSlot::Caption:
            window.setFieldlabel(row.member, value.toString());
            break;
        case SettingSlot::Margin:
            window.setMargin(row.member, value.toString());
            break;
        case SettingSlot::Left:
            window.setLeft(value.toInt());
            break;
        case SettingSlot::Top:
            window.setTop(value.toInt());
            break;
        case SettingSlot::ItemOrder:
        case SettingSlot::UserOrder:
        case SettingSlot::Reserved:
            break;  // written, never taken back
    }
}

void afterRead(const SettingsRecord& row) {
    const SettingsHooks& hooks = settingsHooks();
    switch (row.afterRead) {
        case AfterRead::ApplyPersonality:
            if (hooks.setdatanames) hooks.setdatanames(prefsdictionary.text(row.key));
            break;
        case AfterRead::ConnectHandheld:
            if (!prefsdictionary.text(row.key).isEmpty() && hooks.downloadquenby) hooks.downloadquenby();
            break;
        case AfterRead::Nothing:
            break;
    }
}

void readRecords(const QByteArray& bytes) {
    for (const SettingsPreset& preset : settingsPresets()) prefsdictionary.setValue(preset.key, preset.value);
    platform::PStringReader reader(bytes);
    bool ended = false;
    bool backslashEscaped = false;
    for (const SettingsRecord& row : settingsRecords()) {
        if (row.testsEnd) ended = reader.atEnd();
        if (ended) {
            if (row.fallback.isValid()) store(row, row.fallback);
            continue;
        }
        // Past the end of a file (records 1 to 83, or within a group) a record reads as empty.
        const QString record = reader.next().value_or(QString());
        if (row.slot == SettingSlot::Reserved && row.fixedText == kEscapeMark) backslashEscaped = record == kEscapeMark;
        if (row.slot == SettingSlot::ItemOrder || row.slot == SettingSlot::UserOrder ||
            row.slot == SettingSlot::Reserved) {
            continue;
        }
        store(row, loadedValue(row, record, backslashEscaped));
        afterRead(row);
    }
}

QVariant countDefault(CountDefault count) {
    switch (count) {
        case CountDefault::Users:
            return QString::number(numusers);
        case CountDefault::Items:
            return QString::number(numitems);
        case CountDefault::NextUser:
            return QString::number(qint64(numusers) + 1);
        case CountDefault::NextItem:
            return QString::number(qint64(numitems) + 1);
        case CountDefault::NextLocation:
            return QString::number(qint64(numlocations) + 1);
        case CountDefault::None:
            break;
    }
    return {};
}

QVariant defaultOf(const SettingsRecord& row) {
    return row.countDefault != CountDefault::None ? countDefault(row.countDefault) : row.defaultValue;
}

// A damaged file: the records that can be told apart from the damage as they were read, every
// other setting its default; those rows.
std::vector<const SettingsRecord*> readTrusted(const SettingsReading& reading) {
    for (const SettingsPreset& preset : settingsPresets()) prefsdictionary.setValue(preset.key, preset.value);
    bool backslashEscaped = false;
    std::vector<const SettingsRecord*> defaulted;
    for (const SettingsRecord& row : settingsRecords()) {
        const bool taken = row.number <= reading.trusted;
        const QString record = taken ? reading.records.at(row.number - 1) : QString();
        if (row.slot == SettingSlot::Reserved && row.fixedText == kEscapeMark) backslashEscaped = record == kEscapeMark;
        if (row.slot == SettingSlot::ItemOrder || row.slot == SettingSlot::UserOrder ||
            row.slot == SettingSlot::Reserved) {
            continue;
        }
        if (taken) {
            store(row, loadedValue(row, record, backslashEscaped));
            afterRead(row);
            continue;
        }
        // The keyring keeps the proxy password whatever the record held.
        const QVariant value = row.form == RecordForm::Secret ? loadedValue(row, QString()) : defaultOf(row);
        if (value.isValid()) store(row, value);
        defaulted.push_back(&row);
    }
    return defaulted;
}

void applyDefaults() {
    for (const SettingsRecord& row : settingsRecords()) {
        if (const QVariant value = defaultOf(row); value.isValid()) store(row, value);
    }
    // Kept in the connection file, shown by the settings window.
    prefsdictionary.setValue(QStringLiteral("datalocation"), QString());
}

// The end of every load: the search box finds items starting with the text, and the default
// layout is chosen when there is one.
void finishLoad() {
    mainWindowSettings().setFindctrl(12);
    const QString layout = QDir(platform::appPath(u"LabelTemplates")).filePath(QStringLiteral("Default Layout"));
    if (QFileInfo::exists(layout) && settingsHooks().setLabelLayoutName) {
        settingsHooks().setLabelLayoutName(QFileInfo(layout).absoluteFilePath());
    }
    datastore::startingup = false;
}

// The load; `notes` gathers what the operator is to read on the way.
platform::Status runLoad(platform::Status& notes) {
    checkandmoveprefs();
    notes.note(newloadprefs());
    preffolder();
    const QString path = preffile(kSettingsFileName);
    const PrefFileBytes file = readpreffile(path);
    switch (file.state) {
        case PrefFileBytes::State::ReadError:
            return platform::Status::failure(path + QStringLiteral(": ") + file.reason);
        case PrefFileBytes::State::Read: {
            const SettingsReading reading = inspectSettings(file.bytes);
            if (reading.whole()) {
                readRecords(file.bytes);
                break;
            }
            const std::vector<const SettingsRecord*> defaulted = readTrusted(reading);
            bool copied = false;
            notes.note(damagedFileMessage({.what = QStringLiteral("The settings file"),
                                           .path = path,
                                           .cause = reading.damage,
                                           .consequence = defaultedSettings(settingNames(defaulted))},
                                          file.bytes, &copied));
            // The copy keeps what was there; the file now holds what could be read, and never
            // what was misread from it.
            if (copied) notes.note(savesettingsfile());
            break;
        }
        case PrefFileBytes::State::Missing:
        case PrefFileBytes::State::CannotOpen:
            applyDefaults();
            notes.note(saveprefs());
            break;
    }
    finishLoad();
    return platform::Status::success();
}

// The text a record is written as.
QString recordText(const SettingsRecord& row) {
    const MainWindowSettings& window = mainWindowSettings();
    switch (row.slot) {
        case SettingSlot::ProgName:
            return progname;
        case SettingSlot::UserSerialNum:
            return window.currentuserserialnum();
        case SettingSlot::ItemSerialNum:
            return window.currentitemserialnum();
        case SettingSlot::Caption:
            return window.fieldlabel(row.member);
        case SettingSlot::Margin:
            return window.margin(row.member);
        case SettingSlot::ItemOrder:
            return QString::number(window.itemorder());
        case SettingSlot::UserOrder:
            return QString::number(window.userorder());
        case SettingSlot::Left:
            return QString::number(window.left());
        case SettingSlot::Top:
            return QString::number(window.top());
        case SettingSlot::Reserved:
            return row.fixedText;
        case SettingSlot::IdPart:
        case SettingSlot::Key:
            break;
    }
    switch (row.form) {
        case RecordForm::Flag:
            return prefsdictionary.boolean(row.key) ? QStringLiteral("true") : QStringLiteral("false");
        case RecordForm::Number:
            return QString::number(prefsdictionary.integer(row.key));
        case RecordForm::Escaped:
            return escaped(prefsdictionary.text(row.key));
        case RecordForm::Secret:
            return QString();
        case RecordForm::Text:
        case RecordForm::NumberText:
        case RecordForm::Position:
        case RecordForm::Fixed:
            break;
    }
    return prefsdictionary.text(row.key);
}

// The proxy password goes to the keyring under the proxy user name; without a keyring it is
// not remembered.
void keepProxyPassword() {
    const KeptProxyPassword now{prefsdictionary.text(kProxyUserKey), prefsdictionary.text(QStringLiteral("webpass"))};
    const auto& kept = keptProxyPassword();
    if (kept && kept->user == now.user && kept->password == now.password) return;
    if (platform::secretStore().keep(proxySecretName(now.user), now.password)) keptProxyPassword() = now;
}

}  // namespace

namespace detail {

void forgetKeptProxyPassword() { keptProxyPassword().reset(); }

}  // namespace detail

platform::Status loadprefs() {
    datastore::startingup = true;
    platform::Status notes = platform::Status::success();
    platform::Status loaded = platform::Status::success();
    try {
        loaded = runLoad(notes);
    } catch (...) {
        // A window control or a subsystem that failed while the settings were applied.
        loaded = platform::Status::failure(platform::currentFailure());
    }
    if (loaded) return notes;
    datastore::startingup = false;
    return platform::Status::failure(platform::withCause(QStringLiteral("loadprefs error"), loaded.reason()))
        .after(notes);
}

bool fitsSettingsRecord(const QString& key, const QString& text) {
    for (const SettingsRecord& row : settingsRecords()) {
        if (row.slot != SettingSlot::Key || row.key != key) continue;
        QByteArray scratch;
        return platform::appendPString(scratch, row.form == RecordForm::Escaped ? escaped(text) : text);
    }
    return true;
}

platform::Status saveprefs(const QString& failure) {
    // The access-password file goes first; its failure does not keep the settings from being saved.
    const platform::Status passwords = newsaveprefs();
    const platform::Status settings = savesettingsfile(failure);
    keepProxyPassword();
    if (!settings || passwords) return settings;
    return platform::Status::failure(platform::withCause(failure, passwords.reason())).after(settings);
}

platform::Status savesettingsfile(const QString& failure) {
    preffolder();
    const QString path = preffile(kSettingsFileName);
    if (path.isEmpty()) {
        return platform::Status::failure(platform::withCause(failure, QStringLiteral("No preferences folder")));
    }
    QByteArray bytes;
    std::vector<const SettingsRecord*> shortened;
    for (const SettingsRecord& row : settingsRecords()) {
        const qsizetype start = bytes.size();
        if (platform::appendPString(bytes, recordText(row))) continue;
        // What the file now holds is what the setting holds, so that the operator hears of it once.
        const QString kept = platform::PStringReader(bytes.mid(start)).next().value_or(QString());
        store(row, loadedValue(row, kept));
        shortened.push_back(&row);
    }
    const platform::Status written = platform::AtomicWriter::writeFile(path, bytes);
    platform::Status notes = platform::Status::success();
    if (!shortened.empty()) {
        notes.note(QStringLiteral("These settings were too long for the settings file and were shortened:\n") +
                   settingNames(shortened).join(u'\n'));
    }
    if (written) return notes;
    return platform::Status::failure(platform::withCause(failure, path + QStringLiteral(": ") + written.reason()))
        .after(notes);
}

}  // namespace ambrel::init

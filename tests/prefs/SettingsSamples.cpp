/*
 * Gives a settings record a sample value, puts it into the program's state and reads the state
 * back, so that tests can compare the two. putSample() takes the value from sampleValue() and
 * sends it by the record's slot to the program name, the main window state or the prefs
 * dictionary; settingOf() follows the same routes the other way. The two switches must stay in
 * step, or a value is looked for where it was not put.
 */
#include "prefs/SettingsSamples.h"

#include "core/Init.h"
#include "prefs/MainWindowState.h"

namespace ambrel::testing {

using init::RecordForm;
using init::SettingSlot;

// The slot decides first. Only IdPart and Key leave the first switch without a value, and theirs
// then follows the record's form.
QVariant sampleValue(const init::SettingsRecord& row) {
    switch (row.slot) {
        case SettingSlot::ProgName:
            return QStringLiteral("Ambrel Test");
        case SettingSlot::UserSerialNum:
            return QStringLiteral("77");
        case SettingSlot::ItemSerialNum:
            return QStringLiteral("88");
        case SettingSlot::Caption:
            return QStringLiteral("Caption ") + QString::number(row.member);
        case SettingSlot::Margin:
            // Put together as text, not added up: member 2 gives "12.5" and member 3 gives "13.5".
            return QStringLiteral("1") + QString::number(row.member) + QStringLiteral(".5");
        case SettingSlot::Left:
            return 123;
        case SettingSlot::Top:
            return 456;
        // No value for these slots: putSample() stores nothing for them and settingOf() answers
        // with an invalid value too.
        case SettingSlot::ItemOrder:
        case SettingSlot::UserOrder:
        case SettingSlot::Reserved:
            return {};
        case SettingSlot::IdPart:
        case SettingSlot::Key:
            break;
    }
    switch (row.form) {
        case RecordForm::Flag:
            // Odd numbers give true and even ones false, so two flags with consecutive numbers
            // differ.
            return row.number % 2 == 1;
        case RecordForm::Number:
        case RecordForm::NumberText:
            // Both forms get an int, not a text: number 7 gives 1007.
            return 1000 + row.number;
        case RecordForm::Escaped:
            return QStringLiteral("line one\r\nline two ") + QString::number(row.number);
        case RecordForm::Secret:
            return QStringLiteral("proxy secret");
        default:
            return QStringLiteral("r") + QString::number(row.number) + QStringLiteral(" caf\u00e9");
    }
}

void putSample(const init::SettingsRecord& row) {
    const QVariant value = sampleValue(row);
    init::MainWindowState& window = init::mainWindowHolder();
    switch (row.slot) {
        case SettingSlot::ProgName:
            init::progname = value.toString();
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
        case SettingSlot::IdPart:
            // The writer takes the key, not the global.
            *row.global = QStringLiteral("stale");
            // Key and global now disagree on purpose: a writer that took the global would put out
            // "stale" instead of the sample.
            init::prefsdictionary.setValue(row.key, value);
            break;
        case SettingSlot::Key:
            init::prefsdictionary.setValue(row.key, value);
            break;
        default:
            break;
    }
}

void putAllSamples() {
    for (const init::SettingsRecord& row : init::settingsRecords()) putSample(row);
}

QVariant settingOf(const init::SettingsRecord& row) {
    const init::MainWindowState& window = init::mainWindowHolder();
    switch (row.slot) {
        case SettingSlot::ProgName:
            return init::progname;
        case SettingSlot::UserSerialNum:
            return window.currentuserserialnum();
        case SettingSlot::ItemSerialNum:
            return window.currentitemserialnum();
        case SettingSlot::Caption:
            return window.fieldlabel(row.member);
        case SettingSlot::Margin:
            return window.margin(row.member);
        case SettingSlot::Left:
            return window.left();
        case SettingSlot::Top:
            return window.top();
        case SettingSlot::IdPart:
        case SettingSlot::Key:
            return init::prefsdictionary.value(row.key);
        default:
            return {};
    }
}

// The kind stands in front so that values with the same text still differ: the int 1 gives "int:1"
// and the string "1" gives "text:1". A valid value of another type gives "other:" and its text, an
// invalid one "none".
std::string kindAndText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? "bool:true" : "bool:false";
        case QMetaType::Int:
            return "int:" + std::to_string(value.toInt());
        case QMetaType::QString:
            return "text:" + value.toString().toStdString();
        default:
            return value.isValid() ? "other:" + value.toString().toStdString() : "none";
    }
}

// Numbers count from 1: record(1) is the first row of settingsRecords().
const init::SettingsRecord& record(int number) { return init::settingsRecords().at(std::size_t(number - 1)); }

}  // namespace ambrel::testing

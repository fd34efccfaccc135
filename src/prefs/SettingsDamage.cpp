#include "prefs/SettingsDamage.h"

#include "platform/PString.h"
#include "platform/Text.h"
#include "prefs/SettingsRecords.h"

#include <QRegularExpression>

namespace ambrel::init {

namespace {

// Records 1 to 83 are in every file that any version wrote.
constexpr int kRecordsOfTheFirstVersion = 83;

// Characters that no setting holds: C0 controls but tab and the line ends, and DEL. (Line ends
// and tabs can be in a text that the operator pasted.)
bool holdsControls(const QString& text) {
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || code == 0x7F) return true;
    }
    return false;
}

bool isNumber(const QString& text, bool commaToo) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+(\\.\\d+)?\\s*$"));
    static const QRegularExpression localNumber(QStringLiteral("^\\s*[+-]?\\d+([.,]\\d+)?\\s*$"));
    return (commaToo ? localNumber : number).match(text).hasMatch();
}

// A record that bytes of a damage would hardly make: a "true" or "false" of its own length, a
// number, or the fixed text of a record that carries one.
bool vouches(const SettingsRecord& row, const QString& text) {
    switch (row.form) {
        case RecordForm::Flag:
            return platform::sameText(text, u"true") || platform::sameText(text, u"false");
        case RecordForm::Number:
        case RecordForm::NumberText:
            return isNumber(text, false);
        case RecordForm::Position:
            return isNumber(text, true);
        case RecordForm::Fixed:
            return !row.fixedText.isEmpty() && text == row.fixedText;
        case RecordForm::Text:
        case RecordForm::Escaped:
        case RecordForm::Secret:
            break;
    }
    return false;
}

// The records from the damage on: 0 when there is none.
struct Damage {
    int record = 0;  // the first record that cannot be what the program wrote (from 1)
    QString cause;
};

Damage findDamage(const QByteArray& bytes, QStringList& records) {
    const std::vector<SettingsRecord>& rows = settingsRecords();
    platform::PStringReader reader(bytes);
    while (records.size() < kSettingsRecordCount && !reader.atEnd()) {
        const std::optional<QString> record = reader.next();
        const int number = int(records.size()) + 1;
        if (!record) return {number, QStringLiteral("it ends in the middle of record %1").arg(number)};
        records.append(*record);
        // A text that is not what its setting takes ("yes" for a yes-or-no) reads as before: the
        // reader has always made something of it. Control characters no setting holds.
        if (holdsControls(*record)) {
            return {number, QStringLiteral("record %1 holds what no version of the program writes there").arg(number)};
        }
    }
    const int read = int(records.size());
    if (read < kRecordsOfTheFirstVersion || (read < kSettingsRecordCount && !rows[std::size_t(read)].testsEnd)) {
        return {read + 1, QStringLiteral("it ends after record %1, where no version of the program ends it").arg(read)};
    }
    // After the last record: a later version's records are whole texts; anything else is damage,
    // though every setting was read.
    while (!reader.atEnd()) {
        const std::optional<QString> extra = reader.next();
        if (!extra || holdsControls(*extra)) {
            return {kSettingsRecordCount + 1,
                    QStringLiteral("bytes that are no record of it follow its last record (%1 bytes in all)")
                        .arg(bytes.size())};
        }
    }
    return {};
}

}  // namespace

SettingsReading inspectSettings(const QByteArray& bytes) {
    SettingsReading reading;
    const Damage damage = findDamage(bytes, reading.records);
    if (damage.record == 0) {
        reading.trusted = int(reading.records.size());
        return reading;
    }
    reading.damage = damage.cause;
    const std::vector<SettingsRecord>& rows = settingsRecords();
    if (damage.record > kSettingsRecordCount) {
        reading.trusted = kSettingsRecordCount;
        return reading;
    }
    // Back to the last record before the damage that vouches for itself.
    for (int n = damage.record - 1; n >= 1; --n) {
        if (vouches(rows[std::size_t(n - 1)], reading.records.at(n - 1))) {
            reading.trusted = n;
            break;
        }
    }
    return reading;
}

}  // namespace ambrel::init

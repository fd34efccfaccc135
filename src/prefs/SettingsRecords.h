#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The one description of the main settings file "AMPrefs.prf": 162 records, each a length byte
// and that many bytes of UTF-8 text, in a fixed order and with no keys. The reader, the writer and
// the defaults of a new installation all walk this table. What was added since the first version
// (the escape mark in record 38, the IP share's allowed addresses in record 43) takes records that
// earlier versions wrote empty and never read, so that files of either age load in both and an
// empty record means what it always did.
namespace ambrel::init {

// Where a record's value lives.
enum class SettingSlot {
    Key,            // a key of the settings dictionary
    IdPart,         // a key, and the record store's global of the same next-ID part
    ProgName,       // init::progname
    UserSerialNum,  // the main window's currentuserserialnum
    ItemSerialNum,  // the main window's currentitemserialnum
    Caption,        // a caption of the main window's Fieldlabel array
    Margin,         // a print-margin box of the main window
    ItemOrder,      // main window properties that are written and not taken back
    UserOrder,
    Left,  // the main window's position on the screen
    Top,
    Reserved,  // a fixed text, not taken back
};

// How the value is written and taken back.
enum class RecordForm {
    Text,        // the text as it stands, both ways
    Flag,        // "true" or "false"; true when the record is "true" (any case) or "1"
    Number,      // decimal digits; taken back as a whole number
    NumberText,  // the value's own text; taken back as a whole number
    Position,    // decimal digits; a blank record gives 50
    Escaped,     // line feeds as "\n" and carriage returns as "\r"
    Secret,      // written empty: the value lives in the keyring
    Fixed,       // the row's fixed text
};

// Missing-file defaults that come from the record counts.
enum class CountDefault { None, Users, Items, NextUser, NextItem, NextLocation };

// What the reader does once the record is stored.
enum class AfterRead { Nothing, ApplyPersonality, ConnectHandheld };

struct SettingsRecord {
    int number = 0;
    SettingSlot slot = SettingSlot::Key;
    RecordForm form = RecordForm::Text;
    QString key;                // Key, IdPart, and the Secret's key
    int member = 0;             // Caption, Margin
    QString* global = nullptr;  // IdPart
    QString fixedText;          // Reserved
    // The reader asks whether the file has ended before this record; the answer covers the
    // records that follow up to the next row that asks again. Records 1 to 83 are read unasked.
    bool testsEnd = false;
    QVariant fallback;      // stored when the file ended before the record; invalid: left as it was
    QVariant defaultValue;  // stored when there is no file; invalid: none
    CountDefault countDefault = CountDefault::None;
    std::optional<int> minimum;      // a whole number below it becomes it
    bool emptyGivesDefault = false;  // an empty text record (an earlier version's) gives the default
    AfterRead afterRead = AfterRead::Nothing;
};

inline constexpr int kSettingsRecordCount = 162;

// Written into a record that earlier versions left empty: the file's escaped records escape the
// backslash too. A file without it is read as those versions wrote it.
inline const QString kEscapeMark = QStringLiteral("Format:2");

// The 162 records in file order (row i is record i + 1).
const std::vector<SettingsRecord>& settingsRecords();

// Keys the reader sets before the first record, and so keep when the file ends before theirs.
struct SettingsPreset {
    QString key;
    QVariant value;
};
const std::vector<SettingsPreset>& settingsPresets();

// The key of organisation detail n: "companyinfo(n)".
QString companyinfoKey(int n);

}  // namespace ambrel::init

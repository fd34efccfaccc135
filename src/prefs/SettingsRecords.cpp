/*
 * Builds, row by row, the table that fixes which setting stands at which place in the settings
 * file, and hands it out as one shared constant. buildTable calls the TableBuilder helpers in file
 * order; they fill in a row's slot, form and defaults, and add appends the row and numbers it from
 * its place. Since the file holds no keys, the order of those calls is the file format: a row
 * moved, inserted or dropped shifts the records after it. The table is built on the first call of
 * settingsRecords, and its ID rows hold pointers to the datastore globals, not their values.
 */
#include "prefs/SettingsRecords.h"

#include "core/BookingMode.h"
#include "core/Datastore.h"

#include <QStringList>

namespace ambrel::init {

namespace {

using Form = RecordForm;
using Slot = SettingSlot;

// Wraps a zero-terminated UTF-16 literal as a text variant, so that a default such as "17.5" or
// "30" is stored as text and not as a number.
QVariant text(const char16_t* value) { return QVariant(QString::fromUtf16(value)); }
// A valid variant with an empty text. An invalid QVariant() means something else in a row: no
// default, or a fallback that leaves the setting as it was.
const QVariant kEmpty = QVariant(QString());

class TableBuilder {
public:
    // The next record; its number follows from its place.
    SettingsRecord& add(SettingsRecord row) {
        // The size is taken before the row goes in, so the first row gets 1, and a number passed
        // in is overwritten.
        row.number = int(rows_.size()) + 1;
        rows_.push_back(std::move(row));
        return rows_.back();
    }
    // Slot, key, form and default are set here over whatever `extra` holds; callers use `extra`
    // for the rest, such as testsEnd, fallback or minimum.
    void key(const QString& key, Form form, QVariant defaultValue, SettingsRecord extra = {}) {
        extra.slot = Slot::Key;
        extra.key = key;
        extra.form = form;
        extra.defaultValue = std::move(defaultValue);
        add(std::move(extra));
    }
    void flag(const QString& key, bool defaultValue, SettingsRecord extra = {}) {
        this->key(key, Form::Flag, defaultValue, std::move(extra));
    }
    void textKey(const QString& key, QVariant defaultValue, SettingsRecord extra = {}) {
        this->key(key, Form::Text, std::move(defaultValue), std::move(extra));
    }
    // A run of captions; the first record of the run may ask for the end of the file.
    void captions(int firstMember, const QStringList& defaults, bool testsEnd = false) {
        // Members and records advance together: captions(9, ...) starts at record 13, so its 17th
        // text, "EMail", is member 25 in record 29.
        for (int i = 0; i < defaults.size(); ++i) {
            // Only the run's first row asks for the end, and its answer stands for the others:
            // record 87 asks for 87 to 93.
            add({.slot = Slot::Caption,
                 .member = firstMember + i,
                 .testsEnd = testsEnd && i == 0,
                 .defaultValue = defaults[i]});
        }
    }
    // Both ends count, so companyinfo(10, 12) adds three rows. No fallback is given: when the file
    // ends before them, these details stay as they were.
    void companyinfo(int first, int last, Form form, bool testsEnd = false) {
        for (int n = first; n <= last; ++n) {
            add({.slot = Slot::Key,
                 .form = form,
                 .key = companyinfoKey(n),
                 .testsEnd = testsEnd && n == first,
                 .defaultValue = kEmpty});
        }
    }
    void reserved(int count, const QString& fixedText = {}) {
        for (int i = 0; i < count; ++i) add({.slot = Slot::Reserved, .form = Form::Fixed, .fixedText = fixedText});
    }
    // A prefix or suffix (CountDefault::None) defaults to an empty text; a serial body gets an
    // invalid default, because the record count supplies it when there is no file.
    void idPart(const QString& key, QString* global, CountDefault count, bool testsEnd = false) {
        add({.slot = Slot::IdPart,
             .key = key,
             .global = global,
             .testsEnd = testsEnd,
             .defaultValue = count == CountDefault::None ? kEmpty : QVariant(),
             .countDefault = count});
    }

    std::vector<SettingsRecord> rows_;
};

std::vector<SettingsRecord> buildTable() {
    const auto l = [](std::initializer_list<const char16_t*> texts) {
        QStringList out;
        for (const char16_t* t : texts) out << QString::fromUtf16(t);
        return out;
    };
    TableBuilder t;
    t.add({.slot = Slot::ProgName, .defaultValue = text(u"Ambrel")});           // 1
    t.add({.slot = Slot::UserSerialNum, .countDefault = CountDefault::Users});  // 2
    t.add({.slot = Slot::ItemSerialNum, .countDefault = CountDefault::Items});  // 3
    t.captions(0, l({u"ID Number", u"Description", u"Make", u"Model", u"Colour", u"Serial Number", u"Purchase Date",
                     u"Notes", u"Category"}));  // 4-12
    t.captions(9, l({u"ID Number", u"Title", u"Name", u"Surname", u"Position", u"Company", u"Building", u"Street",
                     u"Town/City", u"County/State", u"Post/Zip Code", u"Country", u"Notes", u"Telephone #1",
                     u"Telephone #2", u"Fax", u"EMail"}));                                   // 13-29
    t.add({.slot = Slot::ItemOrder, .form = Form::Number});                                  // 30
    t.add({.slot = Slot::UserOrder, .form = Form::Number});                                  // 31
    t.idPart(QStringLiteral("userprefix"), &datastore::nextuserprefix, CountDefault::None);  // 32
    t.idPart(QStringLiteral("userserialstart"), &datastore::nextuserbody, CountDefault::NextUser);
    t.idPart(QStringLiteral("usersuffix"), &datastore::nextusersuffix, CountDefault::None);
    t.idPart(QStringLiteral("itemprefix"), &datastore::nextitemprefix, CountDefault::None);  // 35
    t.idPart(QStringLiteral("itemserialstart"), &datastore::nextitembody, CountDefault::NextItem);
    t.idPart(QStringLiteral("itemsuffix"), &datastore::nextitemsuffix, CountDefault::None);
    // The mark stands well ahead of the escaped records 150 to 157, so a reader going through in
    // order knows by then whether backslashes are escaped.
    t.reserved(1, kEscapeMark);                             // 38
    t.textKey(QStringLiteral("serialdigits"), text(u"6"));  // 39
    t.reserved(1);                                          // 40
    t.textKey(QStringLiteral("dispnumpre"), kEmpty);        // 41
    t.textKey(QStringLiteral("dispnumbody"), text(u"1"));   // 42
    t.textKey(QStringLiteral("ipshareallowed"), kEmpty);    // 43, empty before
    t.textKey(QStringLiteral("lookupservice"), datastore::kLookupService, {.emptyGivesDefault = true});  // 44
    t.reserved(10);                                                                                      // 45-54
    t.reserved(2, QStringLiteral("false"));                                                              // 55-56
    t.reserved(4);                                                                                       // 57-60
    t.add({.slot = Slot::Left, .form = Form::Position, .defaultValue = 50});                             // 61
    t.add({.slot = Slot::Top, .form = Form::Position, .defaultValue = 50});                              // 62
    t.textKey(QStringLiteral("loanperiod"), text(u"30"));                                                // 63
    t.reserved(2);                                                                                       // 64-65
    t.flag(QStringLiteral("PrintAddressNote"), false);                                                   // 66
    t.companyinfo(0, 9, Form::Text);                                                                     // 67-76
    t.flag(QStringLiteral("receipt"), false);                                                            // 77
    t.flag(QStringLiteral("multiitem"), false);                                                          // 78
    t.captions(26, l({u"Category"}));                                                                    // 79
    t.flag(QStringLiteral("selectid"), true);                                                            // 80
    t.add({.slot = Slot::Margin, .member = 0, .defaultValue = text(u"0")});                              // 81
    t.add({.slot = Slot::Margin, .member = 1, .defaultValue = text(u"0")});                              // 82
    t.flag(QStringLiteral("showoverdue"), false);                                                        // 83
    // An older file may end from here on: each group asks first.
    t.flag(QStringLiteral("autollookup"), true, {.testsEnd = true});                    // 84
    t.flag(QStringLiteral("readonly"), false, {.testsEnd = true});                      // 85
    t.textKey(QStringLiteral("backuplocation"), text(u"Backups"), {.testsEnd = true});  // 86
    // Member numbers do not follow the file order: records 87 to 93 fill captions 119 to 125,
    // while the next run, 94 to 111, goes back to 75 to 92.
    t.captions(119, l({u"Custom1", u"Custom2", u"Custom3", u"Custom4", u"Custom5", u"Custom6", u"Custom7"}),
               true);  // 87-93
    t.captions(75,
               l({u"ID Number", u"Name", u"Row", u"Shelf", u"Position", u"Company", u"Building", u"Street",
                  u"Town/City", u"County/State", u"Post/Zip Code", u"Country", u"Notes", u"Custom1", u"Custom2",
                  u"Custom3", u"Custom4", u"Custom5"}),
               true);                                                                            // 94-111
    // Asks once for three: records 113 and 114 follow the answer given here.
    t.idPart(QStringLiteral("locprefix"), &datastore::nextlocprefix, CountDefault::None, true);  // 112
    t.idPart(QStringLiteral("locserialstart"), &datastore::nextlocbody, CountDefault::NextLocation);
    t.idPart(QStringLiteral("locsuffix"), &datastore::nextlocsuffix, CountDefault::None);
    t.textKey(QStringLiteral("personality"), kEmpty,
              {.testsEnd = true, .afterRead = AfterRead::ApplyPersonality});            // 115
    t.flag(QStringLiteral("confirmbooking"), false, {.testsEnd = true});                // 116
    t.textKey(QStringLiteral("sptdata"), kEmpty, {.testsEnd = true});                   // 117
    t.textKey(QStringLiteral("tarrow"), kEmpty, {.testsEnd = true});                    // 118
    t.key(QStringLiteral("openingscreen"), Form::Number, -1, {.testsEnd = true});       // 119
    t.flag(QStringLiteral("enablewebshare"), false, {.testsEnd = true});                // 120
    t.flag(QStringLiteral("enableipshare"), false, {.testsEnd = true});                 // 121
    t.key(QStringLiteral("loanoptions"), Form::Number, 1, {.testsEnd = true});          // 122
    t.textKey(QStringLiteral("webproxy"), kEmpty, {.testsEnd = true});                  // 123
    t.textKey(QStringLiteral("webuser"), kEmpty, {.testsEnd = true});                   // 124
    // Record 125 does not ask and follows the answer at 124. Its form keeps the password out of
    // the file while its place in the order stays taken.
    t.key(QStringLiteral("webpass"), Form::Secret, kEmpty);                             // 125
    // The fallback stores false when the file ends before this record, whereas a row without one,
    // such as 123, leaves its setting untouched.
    t.flag(QStringLiteral("batchmode"), false, {.testsEnd = true, .fallback = false});  // 126
    // 127 and 128 keep the reader's presets when the file ends before them.
    t.textKey(QStringLiteral("bookingmode"), int(BookingMode::BookInOut), {.testsEnd = true});  // 127
    t.textKey(QStringLiteral("quenby"), kEmpty, {.testsEnd = true, .afterRead = AfterRead::ConnectHandheld});
    t.companyinfo(10, 12, Form::Text, true);  // 129-131
    // The minimum applies to the number read: "-3" becomes 0, "4" stays 4.
    t.key(QStringLiteral("ilookupfield"), Form::NumberText, 0, {.testsEnd = true, .fallback = 0, .minimum = 0});  // 132
    t.flag(QStringLiteral("reorderwarning"), false, {.testsEnd = true, .fallback = false});
    t.flag(QStringLiteral("usdollars"), false, {.testsEnd = true, .fallback = false});        // 134
    t.textKey(QStringLiteral("fineamount"), kEmpty, {.testsEnd = true, .fallback = kEmpty});  // 135
    t.textKey(QStringLiteral("fineperiod"), kEmpty, {.fallback = kEmpty});
    t.textKey(QStringLiteral("emailreminder"), kEmpty, {.fallback = kEmpty});
    // The two values serve different cases: with no file the rate is "17.5", but a file that ends
    // before record 138 gives an empty text.
    t.textKey(QStringLiteral("vatrate"), text(u"17.5"), {.testsEnd = true, .fallback = kEmpty});  // 138
    t.flag(QStringLiteral("quenbytime"), false, {.testsEnd = true, .fallback = false});
    t.flag(QStringLiteral("mobilereaderscreen"), false, {.testsEnd = true, .fallback = false});  // 140
    t.textKey(QStringLiteral("processname"), text(u"Done"), {.testsEnd = true, .fallback = text(u"Done")});
    t.flag(QStringLiteral("alternateweb"), false, {.testsEnd = true, .fallback = false});  // 142
    t.flag(QStringLiteral("showdebug"), false, {.fallback = false});
    // Values under 30 are raised, so "10" loads as 30 and "45" stays 45. Like 143, this record
    // follows the answer asked for at 142.
    t.key(QStringLiteral("timeout"), Form::NumberText, 30, {.fallback = 30, .minimum = 30});  // 144
    t.flag(QStringLiteral("startedg"), true, {.testsEnd = true, .fallback = true});           // 145
    // An older file lacks 146 to 149; its fallbacks differ from a new installation's defaults.
    t.flag(QStringLiteral("skipdueback"), false, {.testsEnd = true, .fallback = true});  // 146
    t.flag(QStringLiteral("autocap"), true, {.testsEnd = true, .fallback = true});       // 147
    t.textKey(QStringLiteral("itemdefault"), text(u"1"), {.testsEnd = true, .fallback = text(u"1")});
    t.textKey(QStringLiteral("copyloc"), false, {.testsEnd = true, .fallback = text(u"1")});     // 149
    t.companyinfo(13, 20, Form::Escaped, true);                                                  // 150-157
    // From here to the end no row has a fallback, so a shorter file leaves these settings as they
    // were; record 160 shares the answer of 159.
    t.flag(QStringLiteral("PrintInvoice"), false, {.testsEnd = true});                           // 158
    t.textKey(QStringLiteral("defaultprinter"), kEmpty, {.testsEnd = true});                     // 159
    t.flag(QStringLiteral("hideprintdialog"), false);                                            // 160
    t.textKey(QStringLiteral("mobilereader"), text(u"Quenby III"), {.testsEnd = true});          // 161
    t.textKey(QStringLiteral("duedatequantity"), text(u"Do not evaluate"), {.testsEnd = true});  // 162
    // rows_ is a member of the local builder, so without std::move the return would copy the whole
    // vector.
    return std::move(t.rows_);
}

}  // namespace

QString companyinfoKey(int n) { return QStringLiteral("companyinfo(") + QString::number(n) + u')'; }

const std::vector<SettingsRecord>& settingsRecords() {
    // The language initialises a local static once, even when several threads call at the same
    // time, so references to the rows stay good for later calls.
    static const std::vector<SettingsRecord> table = [] {
        std::vector<SettingsRecord> rows = buildTable();
        // Catches a row added or dropped in builds with assertions on. Two swapped rows pass it,
        // since only the count is compared.
        Q_ASSERT(rows.size() == kSettingsRecordCount);
        return rows;
    }();
    return table;
}

// The first two stand in for the fallbacks that records 127 and 128 do not have.
// mobilereaderscreen also has a fallback of false in record 140, so a file that ends early gives
// false either way.
const std::vector<SettingsPreset>& settingsPresets() {
    static const std::vector<SettingsPreset> presets = {
        {QStringLiteral("bookingmode"), int(BookingMode::BookInOut)},
        {QStringLiteral("quenby"), kEmpty},
        {QStringLiteral("mobilereaderscreen"), false},
    };
    return presets;
}

}  // namespace ambrel::init

/*
 * Exercises loadprefs and saveprefs on the settings file, a run of 162 length-prefixed records. A
 * typical test saves sample values, changes or cuts the bytes, calls restart() to forget what is
 * in memory, loads, and then compares the settings, the main window's fields and the messages
 * shown to the operator. The settings live in init::prefsdictionary, with some values in the
 * window and in datastore globals, so a load without a preceding restart() starts from what the
 * last one left. The proxy password takes its own path, through the keyring. Records are numbered
 * from 1, while the lists made from them are indexed from 0.
 */
#include "core/Datastore.h"
#include "core/Init.h"
#include "core/ModuleState.h"
#include "platform/AtomicWriter.h"
#include "prefs/PrefsState.h"
#include "prefs/PrefsTest.h"
#include "prefs/SettingsFile.h"
#include "prefs/SettingsHooks.h"
#include "prefs/SettingsRecords.h"
#include "prefs/SettingsSamples.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <map>
#include <stdexcept>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using ambrel::testing::kindAndText;
using ambrel::testing::record;
using ambrel::testing::settingOf;

const QString kPrefs = QStringLiteral("Preferences/AMPrefs.prf");

class SettingsFileTest : public ambrel::testing::PrefsTest {
protected:
    // Everything a run of the program would have had before a restart goes.
    void restart() {
        // The calls recorded by the fixture and the responder's messages are not touched here, so
        // a test that counts them per case has to clear them itself.
        resetModuleState();
        window().clear();
    }
    // The kind is part of the comparison, because a value can change kind on its way through the
    // file: false is "bool:false" as a default and "text:false" once read back. A key that was not
    // set gives "none".
    std::string key(const QString& key) const { return kindAndText(init::prefsdictionary.value(key)); }
    // The file written from the sample values of every record.
    QByteArray sampleFile() {
        // The sample values stay in memory after the save. A test that wants to see what the file
        // delivers must call restart() before it loads.
        ambrel::testing::putAllSamples();
        EXPECT_TRUE(init::saveprefs().ok());
        return readFile(kPrefs);
    }
    // Replaces one record and leaves the others byte for byte. For number 43 the result is the
    // first 42 records, the new length byte and text, and what follows the old record 43. The
    // length is a single byte, so the text must not exceed 255 bytes.
    static QByteArray withRecord(const QByteArray& bytes, int number, const QByteArray& text) {
        QByteArray out = firstRecords(bytes, number - 1);
        out += char(text.size());
        out += text;
        out += bytes.mid(firstRecords(bytes, number).size());
        return out;
    }
};

TEST_F(SettingsFileTest, NewInstallationGetsEveryDefaultAndWritesTheFile) {
    // The next serial number is the count plus one: 41 items give 42, 7 users give 8, and no
    // locations give 1. The window's current serial numbers show the counts themselves, 41 and 7.
    init::numitems = 41;
    init::numusers = 7;
    init::numlocations = 0;
    platform::tell(init::loadprefs());

    EXPECT_EQ(init::progname, u"Ambrel");
    EXPECT_EQ(window().currentuserserialnum(), u"7");
    EXPECT_EQ(window().currentitemserialnum(), u"41");
    EXPECT_EQ(key(u"userserialstart"_s), "text:8");
    EXPECT_EQ(key(u"itemserialstart"_s), "text:42");
    EXPECT_EQ(key(u"locserialstart"_s), "text:1");
    EXPECT_EQ(datastore::nextitembody, u"42");
    EXPECT_EQ(datastore::nextuserbody, u"8");
    EXPECT_EQ(datastore::nextlocbody, u"1");
    EXPECT_EQ(key(u"itemprefix"_s), "text:");
    EXPECT_EQ(key(u"bookingmode"_s), "int:0");
    EXPECT_EQ(key(u"copyloc"_s), "bool:false");
    EXPECT_EQ(key(u"openingscreen"_s), "int:-1");
    EXPECT_EQ(key(u"timeout"_s), "int:30");
    EXPECT_EQ(key(u"serialdigits"_s), "text:6");
    EXPECT_EQ(key(u"vatrate"_s), "text:17.5");
    EXPECT_EQ(key(u"skipdueback"_s), "bool:false");
    EXPECT_EQ(key(u"selectid"_s), "bool:true");
    EXPECT_EQ(key(u"backuplocation"_s), "text:Backups");
    EXPECT_EQ(key(u"mobilereader"_s), "text:Quenby III");
    EXPECT_EQ(key(u"duedatequantity"_s), "text:Do not evaluate");
    EXPECT_EQ(key(u"companyinfo(20)"_s), "text:");
    EXPECT_EQ(key(u"datalocation"_s), "text:");
    EXPECT_EQ(key(u"enablepass"_s), "bool:false");
    const QStringList userPage = {u"Post/Zip Code"_s, u"Country"_s, u"Notes"_s, u"Telephone #1"_s,
                                  u"Telephone #2"_s,  u"Fax"_s,     u"EMail"_s};
    // The seven user page names fill field labels 19 to 25, and the next loop expects Custom1 to
    // Custom7 in 119 to 125.
    for (int i = 0; i < userPage.size(); ++i) EXPECT_EQ(window().fieldlabel(19 + i), userPage[i]);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(window().fieldlabel(119 + i), u"Custom"_s + QString::number(i + 1));
    EXPECT_EQ(window().fieldlabel(92), u"Custom5");
    EXPECT_EQ(window().left(), 50);
    EXPECT_EQ(window().top(), 50);
    EXPECT_EQ(window().margin(0), u"0");
    EXPECT_EQ(window().findctrl(), 12);
    EXPECT_FALSE(datastore::startingup);
    // The defaults apply no personality and connect no reader.
    EXPECT_TRUE(personalities_.isEmpty());
    EXPECT_EQ(downloads_, 0);

    // Loading without a file has already written one; no saveprefs call is needed before this
    // read. Record n is at index n - 1 of the list.
    const QStringList written = recordsOf(readFile(kPrefs));
    ASSERT_EQ(written.size(), 162);
    EXPECT_EQ(firstRecords(readFile(kPrefs), 162), readFile(kPrefs));  // nothing after the records
    for (int n : {40, 43, 45, 50, 54, 57, 60, 64, 65, 125}) EXPECT_EQ(written[n - 1], u"") << "record " << n;
    // Record 44, which earlier versions leave empty, names the internet lookup's service.
    EXPECT_EQ(written[43], u"http://lookup.ambrel.example");
    // Record 38, which earlier versions leave empty, says that backslashes are escaped.
    EXPECT_EQ(written[37], u"Format:2");
    EXPECT_EQ(written[54], u"false");
    EXPECT_EQ(written[55], u"false");
    EXPECT_EQ(written[29], u"0");
    EXPECT_TRUE(QFileInfo::exists(path(u"Preferences/AMPrpss.prf"_s)));

    // The next start reads the same settings back from the file.
    std::map<QString, std::string> first;
    // The values are taken through text(), so both sides compare as texts. Comparing by kind would
    // fail, since defaults such as bool:false and int:0 return from the file as text:false and
    // text:0.
    for (const QString& k : init::prefsdictionary.keys()) first[k] = kindAndText(init::prefsdictionary.text(k));
    restart();
    platform::tell(init::loadprefs());
    for (const auto& [k, value] : first)
        EXPECT_EQ(kindAndText(init::prefsdictionary.text(k)), value) << k.toStdString();
    // The setting is now a text, yet boolean() must still read "false" as false and not treat a
    // text with characters in it as true.
    EXPECT_EQ(key(u"copyloc"_s), "text:false");
    EXPECT_FALSE(init::prefsdictionary.boolean(u"copyloc"_s));
    EXPECT_EQ(key(u"bookingmode"_s), "text:0");
    EXPECT_EQ(datastore::nextitembody, u"42");
    EXPECT_EQ(window().fieldlabel(125), u"Custom7");
    EXPECT_EQ(window().left(), 50);
    // An applied personality, even an empty one, is applied again on every read.
    EXPECT_EQ(personalities_, QStringList{QString()});

    // An empty record 44, as earlier versions write it, is the program's own lookup service.
    QStringList earlier = written;
    // Index 43 is record 44. The setting must come back filled although the record is empty.
    earlier[43].clear();
    writeFile(kPrefs, records(earlier));
    restart();
    platform::tell(init::loadprefs());
    EXPECT_EQ(key(u"lookupservice"_s), "text:http://lookup.ambrel.example");
}

TEST_F(SettingsFileTest, EverySettingSurvivesASaveAndALoad) {
    sampleFile();
    restart();
    platform::tell(init::loadprefs());
    for (const init::SettingsRecord& row : init::settingsRecords()) {
        SCOPED_TRACE("record " + std::to_string(row.number));
        const QVariant expected = ambrel::testing::sampleValue(row);
        // Records for which there is no sample value have nothing to compare.
        if (!expected.isValid()) continue;
        // These rows also keep their value in a variable that row.global points to, so it is
        // checked directly as well as through settingOf.
        if (row.slot == init::SettingSlot::IdPart) {
            EXPECT_EQ(*row.global, expected.toString());
        }
        // Number records come back as whole numbers, everything else in the kind it was saved as;
        // bookingmode and copyloc, saved as texts here, come back as texts.
        EXPECT_EQ(kindAndText(settingOf(row)), kindAndText(expected));
    }
    // Index 124 is record 125. The password is found in the keyring instead, under "proxy/"
    // followed by the proxy user's name, which is itself a sample value here.
    EXPECT_EQ(recordsOf(readFile(kPrefs)).at(124), u"") << "the proxy password never goes into the file";
    EXPECT_EQ(secrets_.entries().value(u"proxy/r124 caf\u00e9"_s), u"proxy secret");
    EXPECT_EQ(personalities_, QStringList{u"r115 caf\u00e9"_s});
    EXPECT_EQ(downloads_, 1);
}

// The IP share's allowed addresses live in record 43, which earlier versions wrote empty and never
// read: their files load with the setting blank (this machine only), and a setting saved changes
// that record alone.
TEST_F(SettingsFileTest, TheShareAllowedAddressesTakeARecordEarlierFilesLeftEmpty) {
    const QByteArray earlier = sampleFile();
    // Makes sure that the sample file really fills record 43; otherwise emptying it below would
    // prove nothing.
    ASSERT_EQ(recordsOf(earlier).at(42), u"r43 caf\u00e9"_s);
    writeFile(kPrefs, withRecord(earlier, 43, QByteArray()));
    restart();
    platform::tell(init::loadprefs());
    EXPECT_EQ(key(u"ipshareallowed"_s), "text:");

    init::prefsdictionary.setValue(u"ipshareallowed"_s, u"192.168.1.0/24, fd00::/8"_s);
    ASSERT_TRUE(init::saveprefs().ok());
    // Comparing whole files shows that the save altered record 43 and no other byte.
    EXPECT_EQ(readFile(kPrefs), withRecord(earlier, 43, "192.168.1.0/24, fd00::/8"));
    restart();
    platform::tell(init::loadprefs());
    EXPECT_EQ(key(u"ipshareallowed"_s), "text:192.168.1.0/24, fd00::/8");
}

TEST_F(SettingsFileTest, LongAndMultiLineTextsKeepTheirShape) {
    // 255 bytes is the most that a one-byte length can express, so this text must pass uncut,
    // while the next one needs 100 x 3 = 300 bytes.
    const QString exact = QString(255, u'x');
    const QString tooLong = QString(100, QChar(0x20ac));  // 300 bytes of UTF-8, and no one-byte form
    init::prefsdictionary.setValue(u"companyinfo(0)"_s, exact);
    init::prefsdictionary.setValue(u"companyinfo(1)"_s, tooLong);
    init::prefsdictionary.setValue(u"companyinfo(13)"_s, u"Bank\r\nSort code"_s);
    init::prefsdictionary.setValue(u"companyinfo(14)"_s, u"C:\\new"_s);
    ASSERT_TRUE(ambrel::testing::told(init::saveprefs()).ok());
    const QStringList written = recordsOf(readFile(kPrefs));
    ASSERT_EQ(written.size(), 162);
    // Line ends are stored as the two-character escapes \r and \n. A backslash of the text is
    // doubled, because C:\new stored as it stands would be read back with a line feed in place of
    // \n.
    EXPECT_EQ(written[149], u"Bank\\r\\nSort code");
    EXPECT_EQ(written[150], u"C:\\\\new");
    // Cut at a character boundary: 85 three-byte characters fill the 255 bytes. The setting holds
    // what the file holds, and the operator is told once.
    EXPECT_EQ(init::prefsdictionary.text(u"companyinfo(1)"_s), QString(85, QChar(0x20ac)));
    EXPECT_EQ(responder_.messages(),
              QStringList{
                  u"These settings were too long for the settings file and were shortened:\nOrganisation: Building"_s});
    // The first save put the shortened text into the setting, so this one finds nothing too long
    // and the message count stays at 1.
    ASSERT_TRUE(ambrel::testing::told(init::saveprefs()).ok());
    EXPECT_EQ(responder_.messages().size(), 1);

    restart();
    platform::tell(init::loadprefs());
    EXPECT_EQ(init::prefsdictionary.text(u"companyinfo(0)"_s), exact);
    EXPECT_EQ(init::prefsdictionary.text(u"companyinfo(1)"_s), QString(85, QChar(0x20ac)));
    EXPECT_EQ(init::prefsdictionary.text(u"companyinfo(13)"_s), u"Bank\r\nSort code");
    // A backslash of the text itself comes back as it was.
    EXPECT_EQ(init::prefsdictionary.text(u"companyinfo(14)"_s), u"C:\\new");
}

// A file of an earlier version in a one-byte character set: its texts take more bytes as UTF-8,
// and a record that no longer fits goes back in its old form rather than cut.
TEST_F(SettingsFileTest, OneByteTextsOfAnEarlierVersionSurviveASave) {
    struct Case {
        const char* name;
        QByteArray record;  // record 1, the program's name
        QString expected;
    };
    // Each accented letter takes one byte in the old form and two in UTF-8. 128 of them need 256
    // bytes, one more than a record holds, and 255 need 510; the last case needs 5 and fits.
    const std::vector<Case> cases = {
        {"128 accented letters, 256 bytes as UTF-8", QByteArray(128, '\xE9'), QString(128, QChar(0x00e9))},
        {"a full record of them", QByteArray(255, '\xE9'), QString(255, QChar(0x00e9))},
        {"short enough for UTF-8", QByteArray("caf\xE9"), u"caf\u00e9"_s},
    };
    const QByteArray full = sampleFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        writeFile(kPrefs, withRecord(full, 1, c.record));
        platform::tell(init::loadprefs());
        ASSERT_EQ(init::progname, c.expected);
        ASSERT_TRUE(init::saveprefs().ok());
        // The second restart makes the name come from the file that was just saved, not from the
        // value still in memory.
        restart();
        platform::tell(init::loadprefs());
        EXPECT_EQ(init::progname, c.expected);
    }
    // Nothing was shortened in any of the cases, so the operator has been told nothing.
    EXPECT_EQ(responder_.messages(), QStringList());
}

// Older files end early: from record 84 on a group is read only while the file goes on, and the
// settings it lacks get their fallbacks or keep what they had.
TEST_F(SettingsFileTest, OlderShorterFilesReadWithTheirFallbacks) {
    struct Case {
        const char* name;
        int records;
        std::vector<std::pair<QString, std::string>> expected;
        std::vector<QString> unchanged;
    };
    // Each length here ends where a group ends, and the reader accepts it as an older file.
    // "expected" lists what the load must set, from the file or as a fallback; "unchanged" lists
    // settings that must keep the value they had before the load.
    const std::vector<Case> cases = {
        {"ends after 83",
         83,
         {{u"batchmode"_s, "bool:false"},
          {u"reorderwarning"_s, "bool:false"},
          {u"usdollars"_s, "bool:false"},
          {u"quenbytime"_s, "bool:false"},
          {u"mobilereaderscreen"_s, "bool:false"},
          {u"alternateweb"_s, "bool:false"},
          {u"showdebug"_s, "bool:false"},
          {u"startedg"_s, "bool:true"},
          {u"skipdueback"_s, "bool:true"},
          {u"autocap"_s, "bool:true"},
          {u"ilookupfield"_s, "int:0"},
          {u"timeout"_s, "int:30"},
          {u"fineamount"_s, "text:"},
          {u"vatrate"_s, "text:"},
          {u"processname"_s, "text:Done"},
          {u"itemdefault"_s, "text:1"},
          {u"copyloc"_s, "text:1"},
          {u"bookingmode"_s, "int:0"},
          {u"quenby"_s, "text:"}},
         {u"autollookup"_s, u"backuplocation"_s, u"personality"_s, u"webpass"_s, u"locprefix"_s, u"companyinfo(10)"_s,
          u"companyinfo(13)"_s, u"defaultprinter"_s, u"duedatequantity"_s}},
        {"ends after 86",
         86,
         {{u"autollookup"_s, "bool:false"}, {u"backuplocation"_s, "text:r86 caf\u00e9"}},
         {u"locserialstart"_s, u"openingscreen"_s}},
        {"ends after 125",
         125,
         {{u"webpass"_s, "text:r125 caf\u00e9"},
          {u"batchmode"_s, "bool:false"},
          {u"bookingmode"_s, "int:0"},
          {u"quenby"_s, "text:"}},
         {u"companyinfo(10)"_s, u"PrintInvoice"_s}},
        {"ends after 145",
         145,
         {{u"timeout"_s, "int:1144"},
          {u"startedg"_s, "bool:true"},
          {u"skipdueback"_s, "bool:true"},
          {u"autocap"_s, "bool:true"},
          {u"itemdefault"_s, "text:1"},
          {u"copyloc"_s, "text:1"}},
         {u"companyinfo(13)"_s, u"companyinfo(20)"_s, u"PrintInvoice"_s, u"hideprintdialog"_s, u"mobilereader"_s,
          u"duedatequantity"_s}},
        {"ends after 161", 161, {{u"mobilereader"_s, "text:r161 caf\u00e9"}}, {u"duedatequantity"_s}},
    };
    ambrel::testing::putAllSamples();
    // Record 125 still holds a proxy password, as a file of an earlier version did.
    init::prefsdictionary.setValue(u"webpass"_s, QString());
    ASSERT_TRUE(init::saveprefs().ok());
    const QByteArray full = withRecord(readFile(kPrefs), 125, "r125 caf\xC3\xA9");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // restart() does not reset these two, and the counts below are meant for a single load.
        personalities_.clear();
        downloads_ = 0;
        // Every setting with a key starts as "before", so one that the load skips can be told from
        // one that it sets to an empty or default value. Rows without a key are not kept in the
        // dictionary under a name of their own.
        for (const init::SettingsRecord& row : init::settingsRecords()) {
            if (!row.key.isEmpty()) init::prefsdictionary.setValue(row.key, u"before"_s);
        }
        for (int member : {87, 119, 125}) window().setFieldlabel(member, u"before"_s);
        writeFile(kPrefs, firstRecords(full, c.records));
        platform::tell(init::loadprefs());

        for (const auto& [k, value] : c.expected) EXPECT_EQ(key(k), value) << k.toStdString();
        for (const QString& k : c.unchanged) EXPECT_EQ(key(k), "text:before") << k.toStdString();
        EXPECT_EQ(key(u"showoverdue"_s), "bool:true");  // record 83 is always read
        EXPECT_EQ(window().fieldlabel(26), u"Caption 26");
        // These three checks show where the effects begin: caption 125 needs a file of at least 93
        // records, the personality is applied from 115 on and the reader's download from 128 on. A
        // file of 125 records thus applies the personality but starts no download.
        EXPECT_EQ(window().fieldlabel(125), c.records >= 93 ? u"Caption 125"_s : u"before"_s);
        EXPECT_EQ(personalities_.size(), c.records >= 115 ? 1 : 0);
        EXPECT_EQ(downloads_, c.records >= 128 ? 1 : 0);
        EXPECT_EQ(window().findctrl(), 12);
        EXPECT_FALSE(datastore::startingup);
        // The fallback for copyloc is the text "1", not a boolean, so its reading as true is
        // checked separately.
        if (c.records < 149) {
            EXPECT_TRUE(init::prefsdictionary.boolean(u"copyloc"_s)) << "the fallback reads as true";
        }
    }
}

// Records after the 162nd that are whole texts (a later version's) change nothing and tell nothing.
TEST_F(SettingsFileTest, WholeRecordsAfterTheLastChangeNothing) {
    const QByteArray full = sampleFile();
    restart();
    writeFile(kPrefs, full + records({u"extra"_s, u"true"_s}));
    platform::tell(init::loadprefs());
    EXPECT_EQ(key(u"duedatequantity"_s), "text:r162 caf\u00e9");
    EXPECT_EQ(init::progname, u"Ambrel Test");
    EXPECT_EQ(responder_.messages(), QStringList());
}

// A file that is not whole is told, kept beside as it was, and never written back with what was
// misread from it: afterwards every record holds what the whole file held or its default, and the
// records before the damage (back to the last one that vouches for itself) hold what they held.
TEST_F(SettingsFileTest, ADamagedFileIsToldKeptBesideAndNeverWrittenBackMisread) {
    const QByteArray full = sampleFile();
    restart();
    // Loading without a file writes one made of defaults, which gives the list that lost records
    // are compared with.
    QFile::remove(path(kPrefs));
    platform::tell(init::loadprefs());
    const QStringList defaults = recordsOf(readFile(kPrefs));
    const QStringList whole = recordsOf(full);
    ASSERT_EQ(whole.size(), 162);

    // A fixed seed gives the same bytes on each run, so a failing case can be repeated.
    const auto noise = [](int bytes, quint32 seed) {
        QRandomGenerator random(seed);
        QByteArray out(bytes, '\0');
        for (char& byte : out) byte = char(random.bounded(256));
        return out;
    };
    // Skips 89 records, then the length byte and 3 text bytes of record 90. The case that removes
    // 3 bytes from here leaves a length that promises 3 more than the text still has, so reading
    // runs on into the next record.
    const qsizetype middleOf90 = firstRecords(full, 89).size() + 4;
    struct Case {
        const char* name;
        QByteArray bytes;
        int kept;  // records from the first on that keep their values
    };
    // The number kept is not the point of damage: a file cut in record 100 keeps 85, because the
    // later records of that group cannot be relied on. In the first case the length byte 0x20
    // promises 32 bytes and 4 follow. In the last, 0x30 claims 48 bytes for a text of 9, so the
    // record swallows 39 bytes of its successors.
    std::vector<Case> cases = {
        {"cut in the middle of a record", firstRecords(full, 99) + QByteArray("\x20part", 5), 85},
        {"cut after a record, inside a group", firstRecords(full, 100), 85},
        {"cut before record 83", firstRecords(full, 40), 31},
        {"an empty file", QByteArray(), 0},
        {"random bytes after a whole file", full + noise(200, 7), 162},
        {"bytes of a record taken out of its middle", full.left(middleOf90) + full.mid(middleOf90 + 3), 85},
        {"a length byte changed",
         withRecord(full, 70, QByteArray("org 3 caf")).replace(firstRecords(full, 69).size(), 1, "\x30"), 66},
    };
    // The operator's damage: half of the file, then 200 random bytes.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        // Where random bytes begin to look like records depends on the seed, so 0 is given as the
        // number kept. Each record must still hold either its whole-file value or its default.
        cases.push_back({"cut to half and random bytes added", full.left(full.size() / 2) + noise(200, seed), 0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        responder_.clear();
        // Without this the copy from the previous case would still hold the plain name, and the
        // new one would go to a numbered name such as .damaged-2.
        QDir(path(u"Preferences"_s)).remove(u"AMPrefs.prf.damaged"_s);
        writeFile(kPrefs, c.bytes);
        platform::tell(init::loadprefs());
        ASSERT_EQ(responder_.messages().size(), 1);
        const QString told = responder_.messages().first();
        EXPECT_TRUE(told.startsWith(u"The settings file "_s + path(kPrefs) + u" is damaged: "_s)) << told.toStdString();
        EXPECT_TRUE(told.contains(path(kPrefs) + u".damaged"_s)) << told.toStdString();
        EXPECT_EQ(readFile(kPrefs + u".damaged"_s), c.bytes);
        // The settings that took their defaults as the Preferences name them, never by their keys.
        for (const QString& key : {u"Fieldlabel("_s, u"companyinfo("_s, u"backuplocation"_s, u"autollookup"_s})
            EXPECT_FALSE(told.contains(key)) << told.toStdString();
        // The cases that keep 85 records lose the same settings, so the message must name the same
        // ones for each of them.
        if (c.kept == 85) {
            EXPECT_TRUE(told.contains(u"\nDefault Settings: Backup location, Confirm When Booking"_s))
                << told.toStdString();
            EXPECT_TRUE(
                told.contains(u"\nThe main window's own: the item page's field names, the location page's "
                              u"field names"_s))
                << told.toStdString();
        }

        // loadprefs has already replaced the damaged file; the test itself does not save.
        const QStringList repaired = recordsOf(readFile(kPrefs));
        ASSERT_EQ(repaired.size(), 162);
        for (int n = 1; n <= 162; ++n) {
            const QString& now = repaired.at(n - 1);
            if (n <= c.kept) {
                EXPECT_EQ(now, whole.at(n - 1)) << "record " << n;
            } else {
                // Either value is accepted past the kept records, because some of them may still
                // have been read correctly. A third value would mean that misread bytes were
                // written back.
                EXPECT_TRUE(now == whole.at(n - 1) || now == defaults.at(n - 1))
                    << "record " << n << " holds " << now.toStdString();
            }
        }
        // Read again, the file is whole.
        responder_.clear();
        // The repaired file must load without a message, or the operator would be told about the
        // same damage at each start.
        platform::tell(init::loadprefs());
        EXPECT_EQ(responder_.messages(), QStringList());
    }

    // A second damage never takes the first one's copy.
    QDir(path(u"Preferences"_s)).remove(u"AMPrefs.prf.damaged"_s);
    responder_.clear();
    // The two files differ in length, 50 and 60 records, so that the copies can be told apart. The
    // load in between writes a repaired file, which the second cut file then replaces.
    writeFile(kPrefs, firstRecords(full, 50));
    platform::tell(init::loadprefs());
    writeFile(kPrefs, firstRecords(full, 60));
    platform::tell(init::loadprefs());
    EXPECT_EQ(readFile(kPrefs + u".damaged"_s), firstRecords(full, 50));
    EXPECT_EQ(readFile(kPrefs + u".damaged-2"_s), firstRecords(full, 60));
}

TEST_F(SettingsFileTest, UnexpectedRecordContentsNeverStopALoad) {
    struct Case {
        const char* name;
        int number;
        QByteArray text;
        std::function<std::string()> actual;
        std::string expected;
    };
    // Each case carries a function, because the value must be looked up after its load and not
    // when the table is built. The captured pointer refers to a string literal, which lives as
    // long as the program.
    auto setting = [this](const char16_t* k) { return [this, k] { return key(QString::fromUtf16(k)); }; };
    auto left = [this] { return std::to_string(window().left()); };
    auto top = [this] { return std::to_string(window().top()); };
    // Fields differ in how they treat bad numbers. The opening screen rounds, so 12.7 gives 13,
    // and keeps a negative value; the lookup field turns -3 into 0; the timeout never falls below
    // 30. The left position stops at the comma, so 12,5 gives 12, and is 0 for letters but 50 for
    // blanks or an empty record.
    const std::vector<Case> cases = {
        {"timeout below 30", 144, "10", setting(u"timeout"), "int:30"},
        {"timeout above 30", 144, "45", setting(u"timeout"), "int:45"},
        {"timeout letters", 144, "abc", setting(u"timeout"), "int:30"},
        {"lookup field negative", 132, "-3", setting(u"ilookupfield"), "int:0"},
        {"lookup field", 132, "7", setting(u"ilookupfield"), "int:7"},
        {"opening screen empty", 119, "", setting(u"openingscreen"), "int:0"},
        {"opening screen letters", 119, "abc", setting(u"openingscreen"), "int:0"},
        {"opening screen fraction", 119, "12.7", setting(u"openingscreen"), "int:13"},
        {"opening screen negative", 119, "-3", setting(u"openingscreen"), "int:-3"},
        {"left blanks", 61, "   ", left, "50"},
        {"left empty", 61, "", left, "50"},
        {"left with a decimal comma", 61, "12,5", left, "12"},
        {"left letters", 61, "abc", left, "0"},
        {"top empty", 62, "", top, "50"},
        {"flag True", 80, "True", setting(u"selectid"), "bool:true"},
        {"flag 1", 80, "1", setting(u"selectid"), "bool:true"},
        {"flag empty", 80, "", setting(u"selectid"), "bool:false"},
        {"flag yes", 80, "yes", setting(u"selectid"), "bool:false"},
        {"stored-form flag True", 133, "True", setting(u"reorderwarning"), "bool:true"},
        {"escapes decoded", 150, "x\\ny", setting(u"companyinfo(13)"), "text:x\ny"},
        {"escapes kept outside 150-157", 67, "x\\ny", setting(u"companyinfo(0)"), "text:x\\ny"},
        {"bytes of an older one-byte text", 63, "Caf\xE9", setting(u"loanperiod"), "text:Caf\u00e9"},
        {"booking mode stays a text", 127, "3", setting(u"bookingmode"), "text:3"},
    };
    const QByteArray full = sampleFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        writeFile(kPrefs, withRecord(full, c.number, c.text));
        platform::tell(init::loadprefs());
        EXPECT_EQ(c.actual(), c.expected);
        // A load that stops early does not set this value, so 12 shows that the load ran to its
        // end in spite of the odd record.
        EXPECT_EQ(window().findctrl(), 12);
    }
}

TEST_F(SettingsFileTest, TwoLoadsOfOneFileGiveTheSameSettings) {
    sampleFile();
    restart();
    platform::tell(init::loadprefs());
    std::map<QString, std::string> first;
    for (const QString& k : init::prefsdictionary.keys()) first[k] = key(k);
    // There is no restart() here: the second load runs over the settings of the first.
    platform::tell(init::loadprefs());
    // A key that the second load adds is missing in first, so it is compared with an empty string
    // and fails. A key that it drops is caught by the size comparison below.
    for (const QString& k : init::prefsdictionary.keys()) EXPECT_EQ(key(k), first[k]) << k.toStdString();
    EXPECT_EQ(first.size(), std::size_t(init::prefsdictionary.count()));
}

TEST_F(SettingsFileTest, AWriteThatFailsHalfwayLeavesThePreviousFile) {
    const QByteArray before = sampleFile();
    const QByteArray passwordsBefore = readFile(u"Preferences/AMPrpss.prf"_s);
    init::prefsdictionary.setValue(u"itemserialstart"_s, u"9999"_s);
    init::prefsdictionary.setValue(u"enablepass"_s, true);
    // The limit is shared by the whole process and stays in force until it is set back to nullopt,
    // so it must be lifted straight after the save that should fail.
    platform::AtomicWriter::setFailAfterBytesForTests(10);
    EXPECT_FALSE(init::saveprefs().ok());
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    EXPECT_EQ(readFile(kPrefs), before);
    EXPECT_EQ(readFile(u"Preferences/AMPrpss.prf"_s), passwordsBefore);
    // The exact list of files also shows that the broken write left no temporary file behind.
    EXPECT_EQ(QDir(path(u"Preferences"_s)).entryList(QDir::Files), (QStringList{u"AMPrefs.prf"_s, u"AMPrpss.prf"_s}));

    restart();
    platform::tell(init::loadprefs());
    // The old sample value returns: neither 9999 nor the enabled password setting reached the
    // disk.
    EXPECT_EQ(key(u"itemserialstart"_s), "text:r36 caf\u00e9");
    EXPECT_EQ(key(u"enablepass"_s), "bool:false");
}

TEST_F(SettingsFileTest, TheProxyPasswordLivesInTheKeyring) {
    struct Case {
        const char* name;
        QByteArray record;            // record 125 in the file
        std::optional<QString> kept;  // the keyring's entry for the proxy user
        bool keyring = true;          // a keyring service runs
        QString loaded;               // webpass after the load
        std::optional<QString> keptAfterSave;
    };
    const std::vector<Case> cases = {
        {"keyring entry", "", u"from keyring"_s, true, u"from keyring"_s, u"from keyring"_s},
        {"keyring first", "in file", u"from keyring"_s, true, u"from keyring"_s, u"from keyring"_s},
        {"password of an earlier file moves", "in file", std::nullopt, true, u"in file"_s, u"in file"_s},
        {"nothing kept", "", std::nullopt, true, QString(), std::nullopt},
        {"no keyring service", "in file", std::nullopt, false, u"in file"_s, std::nullopt},
    };
    // This name makes "proxy/proxyuser" the keyring entry that the cases look for.
    init::prefsdictionary.setValue(u"webuser"_s, u"proxyuser"_s);
    ASSERT_TRUE(init::saveprefs().ok());
    const QByteArray file = readFile(kPrefs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        init::resetPrefsState();
        secrets_.clear();
        // The keyring is made available while its entry is prepared and switched off afterwards if
        // the case asks for that, so that a case without a service cannot spoil the next one's
        // preparation.
        secrets_.setUnavailable(false);
        if (c.kept) {
            ASSERT_TRUE(secrets_.write(u"proxy/proxyuser"_s, *c.kept).ok());
        }
        secrets_.setUnavailable(!c.keyring);
        writeFile(kPrefs, withRecord(file, 125, c.record));
        platform::tell(init::loadprefs());
        EXPECT_EQ(init::prefsdictionary.text(u"webpass"_s), c.loaded);

        ASSERT_TRUE(init::saveprefs().ok());
        // Record 125 is empty after a save even in the case where no keyring could take the
        // password.
        EXPECT_EQ(recordsOf(readFile(kPrefs)).at(124), u"");
        secrets_.setUnavailable(false);
        EXPECT_EQ(secrets_.entries().contains(u"proxy/proxyuser"_s), c.keptAfterSave.has_value());
        if (c.keptAfterSave) {
            EXPECT_EQ(secrets_.entries().value(u"proxy/proxyuser"_s), *c.keptAfterSave);
        }
    }
}

TEST_F(SettingsFileTest, LoadingEndsByChoosingTheDefaultLayout) {
    platform::tell(init::loadprefs());
    EXPECT_TRUE(layouts_.isEmpty());

    // The hook gets the absolute path of the template. The load above had no such file and made no
    // call.
    writeFile(u"LabelTemplates/Default Layout"_s, "layout");
    platform::tell(init::loadprefs());
    EXPECT_EQ(layouts_, QStringList{QFileInfo(path(u"LabelTemplates/Default Layout"_s)).absoluteFilePath()});
}

TEST_F(SettingsFileTest, AFileThatCannotBeOpenedIsTreatedAsMissing) {
    QDir().mkpath(path(kPrefs));  // a folder where the file should be
    platform::tell(init::loadprefs());
    EXPECT_EQ(key(u"vatrate"_s), "text:17.5");
    EXPECT_EQ(window().findctrl(), 12);
    EXPECT_FALSE(datastore::startingup);
    // The folder must still be there: a failed save may not remove what stands in its way.
    EXPECT_TRUE(QFileInfo(path(kPrefs)).isDir());
    // The defaults cannot be written in its place, and the operator learns why.
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(u"The settings could not be saved.\n"_s + path(kPrefs)))
        << responder_.messages().first().toStdString();
}

TEST_F(SettingsFileTest, AFailureWhileApplyingShowsLoadprefsErrorWithItsCause) {
    sampleFile();
    restart();
    // A complete load sets this to 12, so finding 31 at the end shows that the load stopped before
    // that step.
    window().setFindctrl(31);
    // The hook is called when the personality of record 115 is applied. Its value is stored before
    // the call and so survives the exception, while record 116 is never reached. The text of the
    // exception becomes the second line of the message.
    init::settingsHooks().setdatanames = [](const QString&) {
        throw std::runtime_error("the personality's data names cannot be read");
    };
    platform::tell(init::loadprefs());
    EXPECT_EQ(responder_.messages(), QStringList{u"loadprefs error\nthe personality's data names cannot be read"_s});
    EXPECT_FALSE(datastore::startingup);
    // What was read before the failure stays; nothing after it is done.
    EXPECT_EQ(key(u"personality"_s), "text:r115 caf\u00e9");
    EXPECT_EQ(window().fieldlabel(92), u"Caption 92");
    EXPECT_EQ(key(u"confirmbooking"_s), "none") << "record 116 was not reached";
    EXPECT_EQ(window().findctrl(), 31);
}

}  // namespace

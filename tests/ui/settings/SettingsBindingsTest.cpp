// The settings window loaded from a settings file and stored back: a round trip of every record of
// the file with the controls of each page changed as the operator changes them, Cancel leaving the
// file as it was, and the settings whose controls hold them in a form of their own.
#include "ui/settings/SettingsFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "net/ServerSocket.h"
#include "platform/PString.h"
#include "platform/Pictures.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "prefs/AccessPasswords.h"
#include "prefs/SettingsFile.h"
#include "prefs/SettingsHooks.h"
#include "prefs/SettingsRecords.h"
#include "support/TestServices.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/ListPopups.h"
#include "ui/settings/SettingsBindings.h"
#include "ui/settings/Showprefs.h"

#include <QImage>

namespace ambrel::ui::test {
namespace {

QStringList recordsOf(const QByteArray& bytes) {
    QStringList records;
    platform::PStringReader reader(bytes);
    while (auto record = reader.next()) records << *record;
    return records;
}

// The file record of a setting, numbered from 1.
int recordOf(const QString& key) {
    for (const init::SettingsRecord& record : init::settingsRecords()) {
        if (record.key == key) return record.number;
    }
    return 0;
}

class SettingsBindingsTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        init::settingsHooks().downloadquenby = [this] { ++connections_; };
    }

    // A settings file whose values the window shows and stores back as they are: every setting of
    // the window set, the lists on rows they have, the counters padded to the width.
    QByteArray writeSettingsFile() {
        platform::tell(init::loadprefs());  // a new installation's defaults
        const QImage logo(40, 20, QImage::Format_RGB32);
        EXPECT_TRUE(platform::savePicture(logo, path(QStringLiteral("logo.png")), "PNG").ok());
        const QList<std::pair<const char*, QVariant>> values = {
            {"userprefix", QStringLiteral("U-")},
            {"userserialstart", QStringLiteral("000042")},
            {"usersuffix", QStringLiteral("-X")},
            {"itemprefix", QStringLiteral("IT")},
            {"itemserialstart", QStringLiteral("000100")},
            {"locprefix", QStringLiteral("L")},
            {"locserialstart", QStringLiteral("000007")},
            {"locsuffix", QStringLiteral("Z")},
            {"serialdigits", QStringLiteral("6")},
            {"dispnumpre", QStringLiteral("TX")},
            {"dispnumbody", QStringLiteral("1200")},
            {"loanperiod", QStringLiteral("21")},
            {"PrintAddressNote", true},
            {"receipt", true},
            {"multiitem", true},  // as the despatch booking mode below makes it
            {"batchmode", true},
            {"selectid", false},
            {"showoverdue", true},
            {"autollookup", false},
            {"readonly", true},
            {"backuplocation", QStringLiteral("/srv/backups/")},
            {"confirmbooking", true},
            {"sptdata", QStringLiteral("/srv/sync/")},
            {"tarrow", QStringLiteral("ttyS3")},
            {"openingscreen", 2},
            {"enablewebshare", true},
            {"enableipshare", false},
            {"loanoptions", 3},
            {"webproxy", QStringLiteral("proxy.example.org:8080")},
            {"lookupservice", QStringLiteral("http://books.example.org")},
            {"webuser", QStringLiteral("lookup")},
            {"webpass", QStringLiteral("proxy secret")},
            {"bookingmode", 1},
            {"usdollars", true},
            {"quenby", QStringLiteral("ttyUSB1")},
            {"ilookupfield", 21},
            {"reorderwarning", true},
            {"fineamount", QStringLiteral("2.50")},
            {"fineperiod", 3},
            {"emailreminder", -1},  // its list has no rows
            {"vatrate", QStringLiteral("20")},
            {"mobilereaderscreen", true},
            {"processname", QStringLiteral("Packed")},
            {"alternateweb", true},
            {"showdebug", false},
            {"timeout", 45},
            {"skipdueback", true},
            {"autocap", false},
            {"itemdefault", 3},
            {"copyloc", true},
            {"PrintInvoice", true},
            {"defaultprinter", QStringLiteral("AmbrelLabels")},
            {"hideprintdialog", true},
            {"mobilereader", QStringLiteral("Quenby I")},
            {"duedatequantity", QStringLiteral("Weekly")},
        };
        for (const auto& [key, value] : values) init::prefsdictionary.setValue(QString::fromLatin1(key), value);
        for (int n = 0; n <= 19; ++n) {
            init::prefsdictionary.setValue(init::companyinfoKey(n), QStringLiteral("Detail %1").arg(n));
        }
        init::prefsdictionary.setValue(init::companyinfoKey(13), QStringLiteral("Bank\rSort code 12"));
        init::prefsdictionary.setValue(init::companyinfoKey(20), path(QStringLiteral("logo.png")));
        EXPECT_TRUE(init::saveprefs().ok());
        const QByteArray file = readFile(QStringLiteral("Preferences/AMPrefs.prf"));
        // The program starts again from the file.
        init::prefsdictionary.clear();
        platform::tell(init::loadprefs());
        return file;
    }

    QByteArray savedFile() {
        EXPECT_TRUE(init::saveprefs().ok());
        return readFile(QStringLiteral("Preferences/AMPrefs.prf"));
    }

    // Changes on every page that stores settings, as the operator makes them.
    void changeEveryPage() {
        settings& w = window();
        showprefs(SerialNumbersTopic);
        type(w.field(u"itemprefix"), QStringLiteral("\b\bBK"));
        leave(w.field(u"itemprefix"));
        w.field(u"itemserialstart").setText(QStringLiteral("77"));
        leave(w.field(u"itemserialstart"));
        showprefs(DefaultSettingsTopic);
        w.mainprefs(0).setText(QStringLiteral("14"));
        w.prefpop(4).setListIndex(0);  // "Book In/Out"
        w.checkBox(u"CheckBox17").setValue(true);
        w.prefpop(9).setListIndex(2);  // "Daily"
        w.prefpop(8).setListIndex(0);  // "No Default Printer"
        showprefs(OrganisationTopic);
        w.CompanyInfo(0).setText(QStringLiteral("New Org"));
        w.CompanyInfo(13).setText(QStringLiteral("Line A\rLine B\rLine C"));
        w.mainprefs(27).setText(QStringLiteral("15"));
        showprefs(MobileTopic);
        w.PopupMenu12().setListIndex(1);  // "Other Barcode Reader"
        showprefs(InternetTopic);
        w.checkBox(u"CheckBox6").setValue(true);
        w.prefpop(6).setListIndex(9);  // "Status"
        w.mainprefs(30).setText(QStringLiteral("60"));
        w.mainprefs(32).setText(QStringLiteral("lookup.example.net"));
    }

    int connections_ = 0;
};

TEST_F(SettingsBindingsTest, EveryRecordOfTheSettingsFileGoesThroughTheWindowAndBack) {
    ASSERT_FALSE(ambrel::testing::cupsServer().isEmpty());
    handheld::setSerialPortNamesForTests(QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1")});
    const QByteArray before = writeSettingsFile();
    const QStringList records = recordsOf(before);
    ASSERT_EQ(records.size(), init::kSettingsRecordCount);

    // What each page shows of the file.
    settings& w = window();
    EXPECT_EQ(w.field(u"userserialstart").text(), QStringLiteral("000042"));
    EXPECT_EQ(w.mainprefs(0).text(), QStringLiteral("21"));
    EXPECT_EQ(w.prefpop(4).text(), QStringLiteral("Despatch Book In/Out"));
    EXPECT_TRUE(w.checkBox(u"CheckBox2").value());
    EXPECT_EQ(w.prefpop(8).text(), QStringLiteral("AmbrelLabels"));
    EXPECT_EQ(w.prefpop(9).text(), QStringLiteral("Weekly"));
    EXPECT_EQ(w.prefpop(6).listIndex(), 12);
    EXPECT_EQ(w.prefpop(5).text(), QStringLiteral("ttyUSB1"));
    EXPECT_EQ(w.subPanel(u"PagePanel2").value(), 1);
    EXPECT_EQ(w.CompanyInfo(13).text(), QStringLiteral("Bank\rSort code 12"));
    EXPECT_EQ(w.mainprefs(26).text(), QStringLiteral("proxy secret"));
    EXPECT_EQ(w.mainprefs(32).text(), QStringLiteral("http://books.example.org"));
    EXPECT_EQ(w.mainprefs(10).text(), QStringLiteral("ttyS3"));
    EXPECT_EQ(w.logopicture.size(), QSize(40, 20));
    EXPECT_EQ(w.screentext(28).text(), QStringLiteral("Next Item Serial Number"));
    EXPECT_TRUE(mainWindow().mserversocket().isListening());
    // The stored port was chosen again once the window had loaded, and its reader connected.
    // Once by the settings file's loading, once by the window's and once more when it had loaded.
    EXPECT_EQ(connections_, 3);

    changeEveryPage();
    press(1);
    const QStringList after = recordsOf(savedFile());
    ASSERT_EQ(after.size(), init::kSettingsRecordCount);

    QStringList expected = records;
    const QList<std::pair<const char*, QString>> changed = {
        {"itemprefix", QStringLiteral("BK")},
        {"itemserialstart", QStringLiteral("000077")},
        {"loanperiod", QStringLiteral("14")},
        {"bookingmode", QStringLiteral("0")},
        {"multiitem", QStringLiteral("false")},
        {"autocap", QStringLiteral("true")},
        {"duedatequantity", QStringLiteral("Daily")},
        {"defaultprinter", QString()},
        {"companyinfo(0)", QStringLiteral("New Org")},
        {"companyinfo(13)", QStringLiteral("Line A\\rLine B\\rLine C")},
        {"vatrate", QStringLiteral("15")},
        {"mobilereader", QStringLiteral("Other Barcode Reader")},
        {"autollookup", QStringLiteral("true")},
        {"ilookupfield", QStringLiteral("7")},
        {"timeout", QStringLiteral("60")},
        {"lookupservice", QStringLiteral("lookup.example.net")},
    };
    for (const auto& [key, text] : changed) {
        const int number = recordOf(QString::fromLatin1(key));
        ASSERT_GT(number, 0) << key;
        expected[number - 1] = text;
    }
    for (int number = 1; number <= init::kSettingsRecordCount; ++number) {
        EXPECT_EQ(after[number - 1], expected[number - 1]) << "record " << number;
    }
    EXPECT_EQ(datastore::nextitembody, QStringLiteral("000077"));
}

TEST_F(SettingsBindingsTest, CancelLeavesTheSettingsFileByteForByte) {
    handheld::setSerialPortNamesForTests(QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB1")});
    const QByteArray before = writeSettingsFile();
    changeEveryPage();
    press(0);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(savedFile(), before);
}

// A stored print queue or handheld port that is not there now keeps its setting; a port of
// "Bluetooth-Modem" is dropped when the window loads.
TEST_F(SettingsBindingsTest, ASavedQueueOrPortThatIsGoneIsKeptAsStored) {
    handheld::setSerialPortNamesForTests(QStringList{QStringLiteral("ttyS0")});
    for (const char* port : {"ttyGone", "Bluetooth-Modem"}) {
        SCOPED_TRACE(port);
        init::prefsdictionary.setValue(QStringLiteral("defaultprinter"), QStringLiteral("Gone Office"));
        init::prefsdictionary.setValue(QStringLiteral("quenby"), QString::fromLatin1(port));
        showprefs(MobileTopic);
        EXPECT_EQ(window().prefpop(8).listIndex(), -1);
        EXPECT_EQ(window().prefpop(5).listIndex(), -1);
        screensaveprefs();
        EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("defaultprinter")), QStringLiteral("Gone Office"));
        EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("quenby")),
                  QString::fromLatin1(port) == u"ttyGone" ? QStringLiteral("ttyGone") : QString());
        delete settings::existingInstance();
    }
    EXPECT_EQ(connections_, 0);
}

TEST_F(SettingsBindingsTest, EachRowOfTheLookupListStoresTheFieldItNames) {
    const int fields[] = {0, 1, 2, 3, 4, 5, 6, 16, 36, 7, 19, 20, 21, 22, 23, 24, 25};
    settings& w = window();
    ASSERT_EQ(w.prefpop(6).rowCount(), 17);
    EXPECT_EQ(w.prefpop(6).row(9), QStringLiteral("Status"));
    for (int row = 0; row < 17; ++row) {
        w.prefpop(6).setListIndex(row);
        screensaveprefs();
        EXPECT_EQ(init::prefsdictionary.integer(QStringLiteral("ilookupfield")), fields[row]) << row;
        w.prefpop(6).setListIndex(0);
        screenloadprefs();
        EXPECT_EQ(w.prefpop(6).listIndex(), row);
    }
    // A field number that no row names selects none, and is kept.
    init::prefsdictionary.setValue(QStringLiteral("ilookupfield"), 12);
    screenloadprefs();
    EXPECT_EQ(w.prefpop(6).listIndex(), -1);
    screensaveprefs();
    EXPECT_EQ(init::prefsdictionary.integer(QStringLiteral("ilookupfield")), 12);
}

// The booking mode decides the despatch box after loading, whatever "multiitem" held, and ticks the
// multiples box for the sales mode, never unticking it.
TEST_F(SettingsBindingsTest, TheBookingModeSetsTheDespatchBoxes) {
    init::prefsdictionary.setValue(QStringLiteral("bookingmode"), 5);
    init::prefsdictionary.setValue(QStringLiteral("multiitem"), false);
    settings& w = window();
    platform::CheckBox& despatch = w.checkBox(u"CheckBox2");
    platform::CheckBox& multiples = w.checkBox(u"CheckBox5");
    EXPECT_TRUE(despatch.value());
    EXPECT_FALSE(multiples.value());
    struct Step {
        int mode;
        bool despatch, multiples;
    };
    const Step steps[] = {{8, true, true}, {0, false, true}, {7, true, true}, {11, false, true}};
    for (const Step& step : steps) {
        w.prefpop(4).setListIndex(step.mode);
        EXPECT_EQ(despatch.value(), step.despatch) << step.mode;
        EXPECT_EQ(multiples.value(), step.multiples) << step.mode;
    }
    screensaveprefs();
    EXPECT_EQ(init::prefsdictionary.value(QStringLiteral("multiitem")), QVariant(false));
    EXPECT_EQ(init::prefsdictionary.value(QStringLiteral("bookingmode")), QVariant(11));
}

// The page never shows a stored password; a typed one replaces it, an empty field keeps it; and
// password access stays off without an Admin (Full) Access password, which every log-on would need.
TEST_F(SettingsBindingsTest, AccessPasswordsAreNeverShownAndNeverSwitchedOnWithoutFullAccess) {
    init::prefsdictionary.setValue(QStringLiteral("fullaccess"), QStringLiteral("Master1"));
    init::prefsdictionary.setValue(QStringLiteral("enablepass"), true);
    ASSERT_TRUE(init::newsaveprefs().ok());
    platform::tell(init::newloadprefs());
    settings& w = window();
    for (int member = 3; member <= 8; ++member) EXPECT_EQ(w.mainprefs(member).text(), QString()) << member;
    EXPECT_TRUE(w.PrefsCheckBox(0).value());
    type(w.mainprefs(5), QStringLiteral("Editor7"));
    screensaveprefs();
    ASSERT_TRUE(init::newsaveprefs().ok());
    platform::tell(init::newloadprefs());
    EXPECT_EQ(init::accesslevel(QStringLiteral("Master1")), init::UserLevel::FullAccess);
    EXPECT_EQ(init::accesslevel(QStringLiteral("Editor7")), init::UserLevel::Editing);
    EXPECT_TRUE(init::prefsdictionary.boolean(QStringLiteral("enablepass")));
    EXPECT_TRUE(responder_.prompts().empty());

    // No Admin (Full) Access password stored or typed: the switch is refused, and the operator told.
    for (const char* key : {"fullaccess", "reportsadmin", "editing", "reports", "editimport", "readonlyp"}) {
        init::prefsdictionary.setValue(QString::fromLatin1(key), QString());
    }
    init::prefsdictionary.setValue(QStringLiteral("enablepass"), false);
    delete settings::existingInstance();
    window().PrefsCheckBox(0).setValue(true);
    type(window().mainprefs(4), QStringLiteral("Reports9"));
    screensaveprefs();
    EXPECT_FALSE(init::prefsdictionary.boolean(QStringLiteral("enablepass")));
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("Password access stays off: it needs an Admin (Full) Access password.")});
    // Typed into the page, it lets the switch on.
    type(window().mainprefs(3), QStringLiteral("Boss"));
    screensaveprefs();
    EXPECT_TRUE(init::prefsdictionary.boolean(QStringLiteral("enablepass")));
}

// OK refuses, with a message and the window left open, what the settings file could not keep as
// shown; the value once mended is stored and reads back from the file as it was typed.
TEST_F(SettingsBindingsTest, OkRefusesWhatTheSettingsFileCannotKeep) {
    platform::tell(init::loadprefs());
    struct Row {
        const char* name;
        int topic;
        const char* control;
        int index;
        QString refused;
        QString kept;
        const char* key;
    };
    const Row rows[] = {
        {"a time-out below 30", InternetTopic, "mainprefs", 30, QStringLiteral("10"), QStringLiteral("30"), "timeout"},
        // Read as the number it begins with, it would be kept as typed.
        {"a loan period that is no number of days", DefaultSettingsTopic, "mainprefs", 0,
         QStringLiteral("30fd00::/120"), QStringLiteral("21"), "loanperiod"},
        {"a negative loan period", DefaultSettingsTopic, "mainprefs", 0, QStringLiteral("-3"), QStringLiteral(" 14 "),
         "loanperiod"},
        {"a name past its 255 bytes", OrganisationTopic, "CompanyInfo", 0, QString(256, u'x'), QString(255, u'x'),
         "companyinfo(0)"},
        // 255 characters, but 510 bytes in UTF-8 and no one-byte form.
        {"a multi-byte name past its record", OrganisationTopic, "CompanyInfo", 1, QString(255, u'\u0161'),
         QString(127, u'\u0161'), "companyinfo(1)"},
        // Escaping makes it longer than it looks.
        {"an escaped text past its record", OrganisationTopic, "CompanyInfo", 14, QString(200, u'\r'),
         QString(127, u'\r'), "companyinfo(14)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        showprefs(row.topic);
        auto& field = *window().control<platform::EditField>(QString::fromLatin1(row.control), row.index);
        field.setText(row.refused);
        press(1);
        EXPECT_TRUE(windowOpen());
        ASSERT_EQ(responder_.messages().size(), 1);
        if (std::string_view(row.key) == "loanperiod") {
            EXPECT_TRUE(responder_.messages().first().contains(QStringLiteral("Days Of Loan Period (Default)")));
        }
        EXPECT_NE(init::prefsdictionary.text(QString::fromLatin1(row.key)), row.refused);
        field.setText(row.kept);
        press(1);
        EXPECT_FALSE(windowOpen());
        ASSERT_TRUE(init::saveprefs().ok());
        init::prefsdictionary.clear();
        platform::tell(init::loadprefs());
        EXPECT_EQ(init::prefsdictionary.text(QString::fromLatin1(row.key)), row.kept);
    }
}

// A backslash in a text that may hold line breaks comes back as typed; a file written without the
// escape mark reads its "\n" as a line break, as its writer meant.
TEST_F(SettingsBindingsTest, BackslashesComeBackAsTyped) {
    platform::tell(init::loadprefs());
    const QString terms = QStringLiteral("C:\\new\\reports\\\rsecond \\r line");
    showprefs(OrganisationTopic);
    window().CompanyInfo(15).setText(terms);
    press(1);
    ASSERT_TRUE(init::saveprefs().ok());
    init::prefsdictionary.clear();
    platform::tell(init::loadprefs());
    showprefs(OrganisationTopic);
    EXPECT_EQ(window().CompanyInfo(15).text(), terms);

    // The same record as an earlier version wrote it: no mark, backslashes as they stood.
    QStringList records = recordsOf(readFile(QStringLiteral("Preferences/AMPrefs.prf")));
    ASSERT_EQ(records.size(), init::kSettingsRecordCount);
    records[37] = QString();
    records[recordOf(init::companyinfoKey(15)) - 1] = QStringLiteral("C:\\temp\\new\\rline");
    QByteArray earlier;
    for (const QString& record : records) ASSERT_TRUE(platform::appendPString(earlier, record));
    writeFile(QStringLiteral("Preferences/AMPrefs.prf"), earlier);
    platform::tell(init::loadprefs());
    EXPECT_EQ(init::prefsdictionary.text(init::companyinfoKey(15)), QStringLiteral("C:\\temp\new\rline"));
}

// Each level's "Remove" takes its stored password away, and the file read back has none; without
// a full-access password left, password access goes off with the message.
TEST_F(SettingsBindingsTest, AStoredAccessPasswordCanBeRemoved) {
    init::prefsdictionary.setValue(QStringLiteral("fullaccess"), QStringLiteral("Master1"));
    init::prefsdictionary.setValue(QStringLiteral("editing"), QStringLiteral("Editor7"));
    init::prefsdictionary.setValue(QStringLiteral("enablepass"), true);
    ASSERT_TRUE(init::newsaveprefs().ok());
    platform::tell(init::newloadprefs());
    settings& w = window();
    w.ClearPassword(2).setValue(true);  // Editing Access
    screensaveprefs();
    ASSERT_TRUE(init::newsaveprefs().ok());
    platform::tell(init::newloadprefs());
    EXPECT_EQ(init::accesslevel(QStringLiteral("Editor7")), std::nullopt);
    EXPECT_EQ(init::accesslevel(QStringLiteral("Master1")), init::UserLevel::FullAccess);
    EXPECT_TRUE(init::prefsdictionary.boolean(QStringLiteral("enablepass")));

    delete settings::existingInstance();
    EXPECT_FALSE(window().ClearPassword(0).value());
    window().ClearPassword(0).setValue(true);
    screensaveprefs();
    ASSERT_TRUE(init::newsaveprefs().ok());
    platform::tell(init::newloadprefs());
    EXPECT_EQ(init::accesslevel(QStringLiteral("Master1")), std::nullopt);
    EXPECT_FALSE(init::prefsdictionary.boolean(QStringLiteral("enablepass")));
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("Password access stays off: it needs an Admin (Full) Access password.")});
}

// A damaged access-password file keeps the check on; OK leaves it on, through a save and a reload,
// until the operator turns it off.
TEST_F(SettingsBindingsTest, OkKeepsTheCheckOfADamagedAccessFileOn) {
    init::prefsdictionary.setValue(QStringLiteral("fullaccess"), QStringLiteral("Master1"));
    init::prefsdictionary.setValue(QStringLiteral("editing"), QStringLiteral("Editor7"));
    init::prefsdictionary.setValue(QStringLiteral("enablepass"), true);
    ASSERT_TRUE(init::newsaveprefs().ok());
    // Cut off after the first record: the file ends before the full-access hash.
    QByteArray bytes = readFile(QStringLiteral("Preferences/AMPrpss.prf"));
    writeFile(QStringLiteral("Preferences/AMPrpss.prf"), bytes.left(1 + int(static_cast<unsigned char>(bytes.at(0)))));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Told once in a run, however often it is loaded.
        EXPECT_EQ(init::newloadprefs().messages().isEmpty(), round == 1);
        delete settings::existingInstance();
        EXPECT_TRUE(window().PrefsCheckBox(0).value());
        screensaveprefs();
        EXPECT_TRUE(init::prefsdictionary.boolean(QStringLiteral("enablepass")));
        EXPECT_EQ(init::accesslevel(QStringLiteral("Master1")), std::nullopt);
    }
    ASSERT_TRUE(init::newsaveprefs().ok());
    platform::tell(init::newloadprefs());
    EXPECT_TRUE(init::prefsdictionary.boolean(QStringLiteral("enablepass")));
    EXPECT_TRUE(responder_.messages().filter(QStringLiteral("stays off")).isEmpty());

    // Turned off by hand, it goes off.
    window().PrefsCheckBox(0).setValue(false);
    screensaveprefs();
    EXPECT_FALSE(init::prefsdictionary.boolean(QStringLiteral("enablepass")));
}

// Loading shows what the settings hold; lists get no row for a number or a text they lack, and a
// text list without a row keeps the stored text: the reader window's own reader types survive OK.
TEST_F(SettingsBindingsTest, ValuesThatNoRowCarriesSelectNoRow) {
    init::prefsdictionary.setValue(QStringLiteral("openingscreen"), -1);
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Fortnightly"));
    init::prefsdictionary.setValue(QStringLiteral("mobilereader"), QStringLiteral("Quenby III/Tarrow II"));
    init::prefsdictionary.setValue(QStringLiteral("emailreminder"), 2);
    settings& w = window();
    EXPECT_EQ(w.prefpop(0).listIndex(), -1);
    EXPECT_EQ(w.prefpop(9).listIndex(), -1);
    EXPECT_EQ(w.PopupMenu12().listIndex(), -1);
    EXPECT_EQ(w.subPanel(u"PagePanel2").value(), 0);
    EXPECT_EQ(w.prefpop(3).listIndex(), -1);
    screensaveprefs();
    EXPECT_EQ(init::prefsdictionary.value(QStringLiteral("openingscreen")), QVariant(-1));
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("duedatequantity")), QStringLiteral("Fortnightly"));
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("mobilereader")), QStringLiteral("Quenby III/Tarrow II"));
    EXPECT_EQ(init::prefsdictionary.value(QStringLiteral("emailreminder")), QVariant(-1));
}

}  // namespace
}  // namespace ambrel::ui::test

// Personalities applied from the settings window on real folders: the menu of personality folders,
// the value lists, settings file and layouts put in place, the window showing the personality's
// settings, personalities that lack parts, and names that are no personality folder.
#include "ui/settings/SettingsFixture.h"

#include "core/Init.h"
#include "navigation/PersonalityFiles.h"
#include "platform/widgets/EditField.h"
#include "prefs/SettingsFile.h"
#include "ui/settings/Personalities.h"
#include "ui/settings/Showprefs.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>

namespace ambrel::ui::test {
namespace {

class PersonalitiesTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        navigation_->titles.insert(QStringLiteral("School"),
                                   {QStringLiteral("book"), QStringLiteral("pupil"), QStringLiteral("room")});
        // The personality's settings file: the program's own, with a few settings of its own.
        platform::tell(init::loadprefs());
        init::prefsdictionary.setValue(QStringLiteral("personality"), QStringLiteral("School"));
        init::prefsdictionary.setValue(QStringLiteral("loanperiod"), QStringLiteral("7"));
        init::prefsdictionary.setValue(QStringLiteral("vatrate"), QStringLiteral("5"));
        EXPECT_TRUE(init::saveprefs().ok());
        schoolSettings_ = readFile(QStringLiteral("Preferences/AMPrefs.prf"));
        writeFile(QStringLiteral("Personalities/School/English/Preferences/AMPrefs.prf"), schoolSettings_);
        writeFile(QStringLiteral("Personalities/School/English/DataList/datalist1"), "Year 7\rYear 8");
        writeFile(QStringLiteral("Personalities/School/English/LabelTemplates/B"), "school B");
        writeFile(QStringLiteral("Personalities/School/English/LabelTemplates/Reports/R"), "school R");
        writeFile(QStringLiteral("Personalities/Default/English/LabelTemplates/D"), "default D");
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Personalities/Shop"))));
        writeFile(QStringLiteral("Personalities/readme.txt"), "not a personality");
        // The installation as it stands.
        init::prefsdictionary.setValue(QStringLiteral("personality"), QString());
        init::prefsdictionary.setValue(QStringLiteral("loanperiod"), QStringLiteral("30"));
        init::prefsdictionary.setValue(QStringLiteral("vatrate"), QStringLiteral("17.5"));
        EXPECT_TRUE(init::saveprefs().ok());
        ownSettings_ = readFile(QStringLiteral("Preferences/AMPrefs.prf"));
        writeFile(QStringLiteral("DataList/datalist1"), "old list");
        writeFile(QStringLiteral("DataList/datalist9"), "stale list");
        writeFile(QStringLiteral("LabelTemplates/A"), "own A");
        writeFile(QStringLiteral("LabelTemplates/B"), "own B");
        navigation_->calls.clear();
    }

    // The files under a folder with their texts ("Reports/R=school R").
    QStringList files(const QString& relative) const {
        QStringList entries;
        QDirIterator walk(path(relative), QDir::Files, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString name = QDir(path(relative)).relativeFilePath(walk.next());
            entries << name + u'=' + QString::fromUtf8(readFile(relative + u'/' + name));
        }
        entries.sort();
        return entries;
    }

    void choosePersonality(int row) {
        showprefs(PersonalitiesTopic);
        responder_.chooseMenuItem(row);
        press(12);
    }

    QByteArray schoolSettings_;
    QByteArray ownSettings_;
};

TEST_F(PersonalitiesTest, AChosenPersonalityPutsItsFilesInPlaceAndItsSettingsInTheWindow) {
    choosePersonality(1);
    // Folders only, by name.
    ASSERT_FALSE(responder_.prompts().empty());
    EXPECT_EQ(responder_.prompts().front().text, QStringLiteral("Default\nSchool\nShop"));
    EXPECT_EQ(window().navlistchoice, 12);
    EXPECT_TRUE(windowOpen());

    EXPECT_EQ(files(QStringLiteral("DataList")), QStringList{QStringLiteral("datalist1=Year 7\rYear 8")});
    EXPECT_EQ(readFile(QStringLiteral("Preferences/AMPrefs.prf")), schoolSettings_);
    EXPECT_EQ(
        files(QStringLiteral("LabelTemplates")),
        (QStringList{QStringLiteral("A=own A"), QStringLiteral("B=school B"), QStringLiteral("Reports/R=school R")}));
    // The window shows the settings of the personality's file.
    EXPECT_EQ(window().mainprefs(2).text(), QStringLiteral("School"));
    EXPECT_EQ(window().mainprefs(0).text(), QStringLiteral("7"));
    EXPECT_EQ(window().mainprefs(27).text(), QStringLiteral("5"));
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("personality")), QStringLiteral("School"));
    // The main window takes the personality's words, then resets its lists and field names in them.
    EXPECT_EQ(navigation_->calls.mid(0, 8), (QStringList{QStringLiteral("setdatanames School"),
                                                         QStringLiteral("dopreferences Reset Default Book List"),
                                                         QStringLiteral("dopreferences Reset Default Pupil List"),
                                                         QStringLiteral("dopreferences Reset Default Room List"),
                                                         QStringLiteral("dopreferences Reset Book Field Names"),
                                                         QStringLiteral("dopreferences Reset Pupil Field Names"),
                                                         QStringLiteral("dopreferences Reset Room Field Names"),
                                                         QStringLiteral("dopreferences Reset Default Overdue List")}));

    // Cancel undoes none of it.
    press(0);
    EXPECT_EQ(readFile(QStringLiteral("Preferences/AMPrefs.prf")), schoolSettings_);
    EXPECT_EQ(files(QStringLiteral("DataList")).size(), 1);
}

// A named pipe and a link to a device among the personality's files would hang the copy or fill
// the disk: they are left out and named, and the files beside them are copied.
TEST_F(PersonalitiesTest, PipesAndDevicesInAPersonalityAreSkippedAndNamed) {
    const QString pipe = path(QStringLiteral("Personalities/School/English/LabelTemplates/pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("Personalities/School/English/DataList/zero"))));
    choosePersonality(1);
    EXPECT_EQ(files(QStringLiteral("DataList")), QStringList{QStringLiteral("datalist1=Year 7\rYear 8")});
    EXPECT_EQ(
        files(QStringLiteral("LabelTemplates")),
        (QStringList{QStringLiteral("A=own A"), QStringLiteral("B=school B"), QStringLiteral("Reports/R=school R")}));
    const QString said = responder_.messages().join(u'\n');
    EXPECT_TRUE(said.contains(QStringLiteral("DataList/zero was not copied"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("LabelTemplates/pipe was not copied"))) << said.toStdString();
}

// A personality without value lists, settings file or layouts leaves the installation's own; the
// settings are loaded again from the file as it stands.
TEST_F(PersonalitiesTest, APersonalityThatLacksItsPartsLeavesTheInstallationsOwn) {
    window().mainprefs(0).setText(QStringLiteral("99"));
    choosePersonality(2);
    EXPECT_EQ(files(QStringLiteral("DataList")),
              (QStringList{QStringLiteral("datalist1=old list"), QStringLiteral("datalist9=stale list")}));
    EXPECT_EQ(readFile(QStringLiteral("Preferences/AMPrefs.prf")), ownSettings_);
    EXPECT_EQ(files(QStringLiteral("LabelTemplates")),
              (QStringList{QStringLiteral("A=own A"), QStringLiteral("B=own B")}));
    EXPECT_EQ(window().mainprefs(0).text(), QStringLiteral("30"));
    EXPECT_TRUE(responder_.messages().isEmpty());
}

// While no personality is chosen, the layouts come from "Default".
TEST_F(PersonalitiesTest, WithoutAPersonalityTheDefaultLayoutsAreCopied) {
    window().setlabeltemplates(QString());
    EXPECT_EQ(files(QStringLiteral("LabelTemplates")),
              (QStringList{QStringLiteral("A=own A"), QStringLiteral("B=own B"), QStringLiteral("D=default D")}));
}

// A personality is one folder name directly under Personalities; a setting that names anything else
// copies nothing from anywhere.
TEST_F(PersonalitiesTest, APersonalityIsOnlyEverOneFolderName) {
    const QString root = path(QStringLiteral("Personalities"));
    struct Case {
        const char* name;
        bool folder;
    };
    const Case cases[] = {{"School", true}, {"", false},          {".", false},     {"..", false},
                          {"a/b", false},   {"../School", false}, {"..\\x", false}, {":School", false}};
    for (const Case& c : cases) {
        const auto folder = navigation::personalityFolder(QString::fromLatin1(c.name));
        EXPECT_EQ(folder.has_value(), c.folder) << c.name;
        if (folder) {
            EXPECT_EQ(QFileInfo(*folder).dir().path(), root);
        }
    }
    writeFile(QStringLiteral("elsewhere/English/DataList/datalist1"), "foreign");
    writeFile(QStringLiteral("elsewhere/English/Preferences/AMPrefs.prf"), "foreign");
    init::prefsdictionary.setValue(QStringLiteral("personality"), QStringLiteral("../elsewhere"));
    personalities::setdatalists();
    personalities::setpreferences();
    personalities::setlabeltemplates();
    EXPECT_EQ(files(QStringLiteral("DataList")).size(), 2);
    EXPECT_EQ(readFile(QStringLiteral("Preferences/AMPrefs.prf")), ownSettings_);
}

TEST_F(PersonalitiesTest, ThePersonalityFieldTakesNoTyping) {
    showprefs(PersonalitiesTopic);
    type(window().mainprefs(2), QStringLiteral("ab"));
    EXPECT_EQ(window().mainprefs(2).text(), QString());
    EXPECT_EQ(responder_.messages(),
              QStringList(2, QStringLiteral("You cannot type into this field select from the popup list")));
    // Every other text field takes what is typed.
    type(window().mainprefs(25), QStringLiteral("ab"));
    EXPECT_EQ(window().mainprefs(25).text(), QStringLiteral("ab"));
}

}  // namespace
}  // namespace ambrel::ui::test

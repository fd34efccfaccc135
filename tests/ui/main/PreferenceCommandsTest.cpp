/*
 * Gives dopreferences() the texts of the preference menu and checks the modes, windows and resets
 * they lead to. The texts contain the operator's own word for an item, init::data1title, so
 * changing that word changes which texts count as commands. The reset tests write a personality's
 * files and the operator's own into the fixture's folder first, then compare what the command left
 * in the files or in the field captions.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/AtomicWriter.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsFile.h"

#include <QFile>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

using PreferenceCommandsTest = NavigationFixture;

TEST_F(PreferenceCommandsTest, TheModesShowTheirBannerPageAndTitle) {
    MainWindow& w = window();
    struct Case {
        QString command;
        const char* banner;
        int page;
        QString title;  // nothing: left as it was
        QString setList;
    };
    init::data1title = u"book"_s;
    // The third text is all lower case, so commands are matched whatever their case. Popup lists
    // and field names lead to the same mode and title. The three list modes share one banner and
    // page, and only the caption in Box4 tells them apart.
    const std::vector<Case> cases = {
        {u"Set Book Field Names"_s, "itemlabels", 4, u"Set Book Field Names"_s, {}},
        {u"Set Book Popup Lists"_s, "itemlabels", 4, u"Set Book Field Names"_s, {}},
        {u"set user field names"_s, "userlabels", 5, u"Set User Field Names"_s, {}},
        {u"Set Location Field Names"_s, "locationlabels", 7, u"Set Location Field Names"_s, {}},
        {u"Set Default Book List"_s, "listlabels", 3, u"Main Menu"_s, u"Set Book List"_s},
        {u"Set Default Location List"_s, "listlabels", 3, u"Main Menu"_s, u"Set Location List"_s},
        {u"Set Default User List"_s, "listlabels", 3, u"Main Menu"_s, u"Set User List"_s},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command.toStdString());
        // Command 8 ends the mode that the previous row entered, so its banner cannot satisfy this
        // row. Going home then gives the title "Main Menu", which the list modes must leave alone.
        w.dobuttons(8);
        w.TabPanel1().setValue(MainWindow::HomePage);
        w.dopreferences(row.command);
        EXPECT_TRUE(control(row.banner).visible());
        EXPECT_EQ(page(), row.page);
        EXPECT_EQ(title(), row.title);
        EXPECT_EQ(control("Box4", 7).visible(), !row.setList.isEmpty());
        if (!row.setList.isEmpty()) {
            EXPECT_EQ(control("Box4", 7).text(), row.setList);
        }
    }
    // Entering one mode keeps another's banner.
    w.dopreferences(u"Set Book Field Names"_s);
    // Unlike a numbered command, which takes down all the banners, a second mode is added to the
    // first.
    w.dopreferences(u"Set User Field Names"_s);
    EXPECT_TRUE(control("itemlabels").visible());
    EXPECT_TRUE(control("userlabels").visible());
    // A text that is no command, or one of titles no longer in force, changes nothing.
    w.dobuttons(8);
    // The item word is "book" by now, so "Set Item Field Names" is no longer a command.
    for (const QString& text : {u""_s, u"Set Item Field Names"_s}) w.dopreferences(text);
    EXPECT_EQ(page(), MainWindow::ReportsPage);
}

// Both texts open the same window, at page 0 or page 7. The origin stored in dbsctrl is checked
// after each, because the second command overwrites it.
TEST_F(PreferenceCommandsTest, TheSettingsWindowOpensOnItsPages) {
    window().dopreferences(u"General Preferences"_s);
    EXPECT_EQ(datastore::dbsctrl, datastore::DatabaseSettingsOrigin::StartUp);
    window().dopreferences(u"Database Settings"_s);
    EXPECT_EQ(datastore::dbsctrl, datastore::DatabaseSettingsOrigin::Preferences);
    EXPECT_EQ(calls(), (QStringList{u"showprefs 0"_s, u"showprefs 7"_s}));
}

TEST_F(PreferenceCommandsTest, DefaultListsComeBackFromThePersonalityInForce) {
    MainWindow& w = window();
    // Every file has its own contents, so the text found after a reset tells which copy it came
    // from, or that the operator's file was left alone.
    writeFile(u"LabelTemplates/Item List"_s, "mine");
    writeFile(u"LabelTemplates/User List"_s, "my users");
    writeFile(u"LabelTemplates/Show Overdue Items"_s, "my overdue");
    writeFile(u"Personalities/Default/English/DefaultLists/Item List"_s, "default items");
    writeFile(u"Personalities/Default/English/DefaultLists/Show Overdue Items"_s, "default overdue");
    writeFile(u"Personalities/School/English/DefaultLists/Item List"_s, "school items");

    // No personality chosen: the "Default" one's.
    w.dopreferences(u"Reset Default Item List"_s);
    // The menu's "Overdue List" is the file "Show Overdue Items"; the other lists have the same
    // name in both places.
    w.dopreferences(u"Reset Default Overdue List"_s);
    EXPECT_EQ(readFile(u"LabelTemplates/Item List"_s), "default items");
    EXPECT_EQ(readFile(u"LabelTemplates/Show Overdue Items"_s), "default overdue");

    init::prefsdictionary.setValue(u"personality"_s, u"School"_s);
    // Only the command's text follows the new word. The file is still called "Item List", in the
    // personality and among the templates.
    init::data1title = u"book"_s;
    w.dopreferences(u"Reset Default Book List"_s);
    EXPECT_EQ(readFile(u"LabelTemplates/Item List"_s), "school items");
    // A personality without the layout, or a setting that is no personality, leaves it alone.
    w.dopreferences(u"Reset Default User List"_s);
    // Taken as a path, this would lead to the Default personality, whose item list reads "default
    // items". That "school items" survives shows the setting is not followed out of its folder.
    init::prefsdictionary.setValue(u"personality"_s, u"../Personalities/Default"_s);
    w.dopreferences(u"Reset Default Book List"_s);
    EXPECT_EQ(readFile(u"LabelTemplates/User List"_s), "my users");
    EXPECT_EQ(readFile(u"LabelTemplates/Item List"_s), "school items");
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_F(PreferenceCommandsTest, AFailedCopyKeepsTheOperatorsLayoutAndSaysSo) {
    writeFile(u"LabelTemplates/Location List"_s, "my locations");
    writeFile(u"Personalities/Default/English/DefaultLists/Location List"_s, "default locations");
    // The copy is 17 bytes long, so the write breaks off after it has begun. The limit is static
    // and would hit later writes too, so it is lifted straight after the command.
    platform::AtomicWriter::setFailAfterBytesForTests(4);
    window().dopreferences(u"Reset Default Location List"_s);
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
    EXPECT_EQ(readFile(u"LabelTemplates/Location List"_s), "my locations");
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages()[0].startsWith(
        u"The layout \"Location List\" was kept: the personality's copy could not be put in its place."_s));
}

TEST_F(PreferenceCommandsTest, FieldNamesComeBackFromThePersonalitysFile) {
    MainWindow& w = window();
    // A "<" opens each section and a CR separates captions. The users' section ends with a CR,
    // which makes a third, empty caption; the items' and locations' sections do not.
    writeFile(u"Personalities/Default/English/fieldnames.fil"_s,
              "Field names\r<Users\rSurname\rForename\r<Items\rBarcode\rTitle\rAuthor<Locations\rRoom\rBuilding");
    // Marks captions that the resets should either blank or leave. User captions start at 9, item
    // captions at 0 and location captions at 75. Thus 11 is the users' empty third, 3 and 120 are
    // items without a name in the file, and 77 lies just past the two locations.
    for (const int member : {11, 3, 120, 77}) w.Fieldlabel(member)->setText(u"kept"_s);
    const QString twelve = w.Fieldlabel(12)->text();

    w.dopreferences(u"Reset User Field Names"_s);
    EXPECT_EQ(w.Fieldlabel(9)->text(), u"Surname"_s);
    EXPECT_EQ(w.Fieldlabel(10)->text(), u"Forename"_s);
    // The section ends with a CR: one empty caption, and the rest as it was.
    EXPECT_EQ(w.Fieldlabel(11)->text(), QString());
    EXPECT_EQ(w.Fieldlabel(12)->text(), twelve);

    w.dopreferences(u"Reset Item Field Names"_s);
    EXPECT_EQ(w.Fieldlabel(0)->text(), u"Barcode"_s);
    EXPECT_EQ(w.Fieldlabel(2)->text(), u"Author"_s);
    // Sixteen item captions whatever the section holds.
    EXPECT_EQ(w.Fieldlabel(3)->text(), QString());
    EXPECT_EQ(w.Fieldlabel(120)->text(), QString());

    w.dopreferences(u"Reset Location Field Names"_s);
    EXPECT_EQ(w.Fieldlabel(75)->text(), u"Room"_s);
    EXPECT_EQ(w.Fieldlabel(76)->text(), u"Building"_s);
    EXPECT_EQ(w.Fieldlabel(77)->text(), u"kept"_s);

    // Kept in the settings file, which outlives the window.
    delete MainWindow::existingInstance();
    // The call to window() builds a new window, so these captions can come only from what the
    // resets saved.
    EXPECT_EQ(window().Fieldlabel(9)->text(), u"Surname"_s);
    EXPECT_EQ(window().Fieldlabel(75)->text(), u"Room"_s);
}

TEST_F(PreferenceCommandsTest, NoFieldNameFileChangesNothing) {
    MainWindow& w = window();
    w.Fieldlabel(9)->setText(u"Mine"_s);
    // With the settings file removed beforehand, its absence afterwards proves that the command
    // saved nothing, besides leaving the caption as it was.
    QFile::remove(path(u"Preferences/AMPrefs.prf"_s));
    w.dopreferences(u"Reset User Field Names"_s);
    EXPECT_EQ(w.Fieldlabel(9)->text(), u"Mine"_s);
    EXPECT_FALSE(QFile::exists(path(u"Preferences/AMPrefs.prf"_s)));
}

}  // namespace
}  // namespace ambrel::ui

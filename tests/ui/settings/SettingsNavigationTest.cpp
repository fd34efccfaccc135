// Opening the settings window on a topic, moving between its pages, the button row of each page in
// normal use and on the first run, leaving the database page, and what OK, Cancel, Next's finishing
// step and the "Other Options" menu do.
#include "ui/settings/SettingsFixture.h"

#include "core/Init.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/Showprefs.h"

#include <QFileInfo>

namespace ambrel::ui::test {
namespace {

using SettingsNavigationTest = SettingsFixture;

TEST_F(SettingsNavigationTest, EachTopicTurnsTheWindowToItsPageAndIsKeptForNextAndBack) {
    const int pages[] = {1, 9, 4, 0, 2, 3, 5, 6, 7, 8};
    init::initialsetup = init::SetupState::CreateDatabases;  // the database page may be left without a question
    for (int topic = 0; topic < 10; ++topic) {
        showprefs(topic);
        EXPECT_EQ(window().prefpanel().value(), pages[topic]) << topic;
        EXPECT_EQ(init::preflayer, topic);
    }
    // A topic that names no page is kept all the same.
    showprefs(200);
    EXPECT_EQ(window().prefpanel().value(), 8);
    EXPECT_EQ(init::preflayer, 200);
}

// The import topics show the main window's import page for a record type; the settings window,
// made by the first of them, stays on its page.
TEST_F(SettingsNavigationTest, TheImportTopicsShowTheMainWindowsImportPage) {
    QStringList filled;
    settingsCalls().fillimportlist = [&filled](platform::ListBox&, const QString& table) { filled << table; };
    init::data2title = QStringLiteral("club member");
    MainWindow& records = mainWindow();
    struct Case {
        int topic;
        const char* title;
        bool nameReversal;
    };
    const Case cases[] = {{98, "Club Member Data Import Instructions", false},
                          {88, "Item Data Import Instructions", true},
                          {108, "Location Data Import Instructions", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        showprefs(c.topic);
        EXPECT_TRUE(windowOpen());
        EXPECT_EQ(window().prefpanel().value(), settings::SerialNumbersPage);
        EXPECT_EQ(records.TabPanel1().value(), MainWindow::ImportPage);
        EXPECT_EQ(records.Toplabel().text(), QString::fromLatin1(c.title));
        EXPECT_EQ(records.ScreenText(16)->visible(), c.nameReversal);
        EXPECT_EQ(records.control(u"PopupMenu10")->visible(), c.nameReversal);
        EXPECT_EQ(init::preflayer, c.topic);
    }
    EXPECT_EQ(filled, (QStringList{QStringLiteral("users"), QStringLiteral("items"), QStringLiteral("locations")}));
}

// The column of page buttons, Back, Next, Cancel and OK on each page: in normal use, and on the
// first run, where the wizard's buttons lead.
TEST_F(SettingsNavigationTest, EachPageShowsItsButtonRow) {
    const QList<int> column = {23, 18, 2, 20, 16, 17, 19, 21, 28, 29, 30, 3};
    struct Case {
        const char* name;
        bool firstRun;
        int topic;
        QList<int> rowShown;  // among Back 25, Next 24, Cancel 0 and OK 1
    };
    const Case cases[] = {
        {"serial numbers, a new window's own page", false, 3, {25, 24, 0, 1}},
        {"default settings", false, 0, {25, 24, 0, 1}},
        {"mobile settings: the end of the walk", false, 6, {25, 0, 1}},
        {"database settings: the start of the walk", false, 7, {24, 0, 1}},
        {"welcome page", false, 8, {24, 0, 1}},
        {"finish page", false, 9, {25, 0, 1}},
        {"first run, welcome page", true, 8, {}},
        {"first run, database page", true, 7, {}},
        {"first run, default settings", true, 0, {25, 24}},
        {"first run, mobile settings", true, 6, {25, 24}},
        {"first run, finish page", true, 9, {25, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete settings::existingInstance();
        init::firsttime = c.firstRun;
        init::initialsetup = init::SetupState::CreateDatabases;
        showprefs(c.topic);
        QList<int> expected = c.firstRun ? QList<int>() : column;
        expected += c.rowShown;
        EXPECT_EQ(visibleButtons(), expected);
    }
}

TEST_F(SettingsNavigationTest, OnTheFirstRunOkStaysOnceTheFinishPageWasShown) {
    init::firsttime = true;
    init::initialsetup = init::SetupState::NotConfigured;
    showprefs(WelcomeTopic);
    showprefs(DefaultSettingsTopic);
    showprefs(MobileTopic);
    press(24);  // Next: the finish page
    EXPECT_EQ(window().prefpanel().value(), settings::FinishPage);
    press(25);  // Back: Mobile Settings, with OK still there
    EXPECT_EQ(window().prefpanel().value(), settings::MobilePage);
    EXPECT_EQ(visibleButtons(), (QList<int>{25, 24, 1}));
}

// Next and Back walk the column from Database Settings to Mobile Settings and stop at both ends;
// the sub-page tabs change nothing they step from.
TEST_F(SettingsNavigationTest, NextAndBackWalkThePagesOfTheColumn) {
    init::initialsetup = init::SetupState::Ready;
    showprefs(DatabaseTopic);
    // Leaving the database page in normal use asks first; No goes on.
    responder_.answerNo();
    QList<int> walked{window().prefpanel().value()};
    press(24);
    walked << window().prefpanel().value();
    press(37);  // a sub-page tab of Default Settings
    for (int i = 0; i < 6; ++i) {
        press(24);
        walked << window().prefpanel().value();
    }
    EXPECT_EQ(walked, (QList<int>{6, 1, 9, 4, 0, 2, 3, 5}));
    EXPECT_EQ(visibleButtons().contains(24), false);
    QList<int> back;
    for (int i = 0; i < 7; ++i) {
        press(25);
        back << window().prefpanel().value();
    }
    EXPECT_EQ(back, (QList<int>{3, 2, 0, 4, 9, 1, 6}));
    EXPECT_FALSE(visibleButtons().contains(25));
    EXPECT_EQ(responder_.questions().size(), 1);
}

TEST_F(SettingsNavigationTest, TheDatabasePageIsLeftOnlyAsTheSetUpStateAllows) {
    const QString mustSetUp =
        QStringLiteral("You must enter valid database details and click 'Setup Databases' to leave this screen");
    const QString keepChanges = QStringLiteral(
        "Do you want to save any changes you have made to this screen?\rTo do this you must click 'OK' then 'Setup "
        "Databases' to carry on click 'Cancel'");
    init::initialsetup = init::SetupState::NotConfigured;
    init::itemsbase = QStringLiteral("stock");
    showprefs(DatabaseTopic);
    window().mainprefs(17).setText(QStringLiteral("typed"));

    // A set-up is required: every page button is refused, also "Databases" itself, which refills
    // the page first.
    press(18);
    press(23);
    EXPECT_EQ(window().prefpanel().value(), settings::DatabasePage);
    EXPECT_EQ(init::preflayer, DatabaseTopic);
    EXPECT_EQ(window().mainprefs(17).text(), QStringLiteral("stock"));
    EXPECT_EQ(responder_.messages(), (QStringList{mustSetUp, mustSetUp}));

    // In normal use Yes stays to save, No goes on.
    init::initialsetup = init::SetupState::Ready;
    responder_.answerYes().answerNo();
    press(16);
    EXPECT_EQ(window().prefpanel().value(), settings::DatabasePage);
    EXPECT_TRUE(init::yes);
    press(16);
    EXPECT_EQ(window().prefpanel().value(), settings::SerialNumbersPage);
    EXPECT_EQ(responder_.questions(), (QStringList{keepChanges, keepChanges}));

    // While the tables are still to be made, the page is left without a word.
    init::initialsetup = init::SetupState::CreateDatabases;
    showprefs(DatabaseTopic);
    press(16);
    EXPECT_EQ(window().prefpanel().value(), settings::SerialNumbersPage);
    EXPECT_EQ(responder_.prompts().size(), 4u);
}

TEST_F(SettingsNavigationTest, SubPageTabsSwitchOnlyTheirPanelAndKeepTheirChoice) {
    showprefs(DefaultSettingsTopic);
    press(36);
    EXPECT_EQ(window().subPanel(u"bookingsettings").value(), 1);
    showprefs(OrganisationTopic);
    press(34);
    EXPECT_EQ(window().subPanel(u"PagePanel1").value(), 1);
    press(35);
    EXPECT_EQ(window().subPanel(u"PagePanel1").value(), 0);
    showprefs(DefaultSettingsTopic);
    EXPECT_EQ(window().subPanel(u"bookingsettings").value(), 1);
    EXPECT_EQ(init::preflayer, DefaultSettingsTopic);
    press(37);
    EXPECT_EQ(window().subPanel(u"bookingsettings").value(), 0);
}

// OK keeps what the window holds in the settings, in memory only, applies the personality's words
// to the main window and prepares its booking page when that page is shown.
TEST_F(SettingsNavigationTest, OkKeepsTheWindowsSettingsAndClosesIt) {
    init::prefsdictionary.setValue(QStringLiteral("personality"), QStringLiteral("school"));
    showprefs(DefaultSettingsTopic);
    window().mainprefs(0).setText(QStringLiteral("14"));
    mainWindow().TabPanel1().setValue(MainWindow::BookingPage);
    press(1);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("loanperiod")), QStringLiteral("14"));
    EXPECT_EQ(navigation_->calls, QStringList{QStringLiteral("setdatanames school")});
    EXPECT_EQ(booking_->bookingsetups, 1);
    EXPECT_EQ(mainWindow().TabPanel1().value(), MainWindow::BookingPage);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMPrefs.prf"))));

    // On any other main page the booking page is not prepared; on the first run OK ends the run on
    // the main window's home page.
    mainWindow().TabPanel1().setValue(MainWindow::ReportsPage);
    init::firsttime = true;
    showprefs(FinishTopic);
    press(1);
    EXPECT_FALSE(init::firsttime);
    EXPECT_EQ(mainWindow().TabPanel1().value(), MainWindow::HomePage);
    EXPECT_EQ(booking_->bookingsetups, 1);
}

TEST_F(SettingsNavigationTest, CancelDropsTheWindowUnlessTheTablesAreStillToBeMade) {
    init::prefsdictionary.setValue(QStringLiteral("loanperiod"), QStringLiteral("30"));
    for (const init::SetupState initialsetup :
         {init::SetupState::Ready, init::SetupState::NotConfigured, init::SetupState::CreateDatabases}) {
        SCOPED_TRACE(static_cast<int>(initialsetup));
        init::initialsetup = initialsetup;
        showprefs(DefaultSettingsTopic);
        window().mainprefs(0).setText(QStringLiteral("7"));
        press(0);
        EXPECT_FALSE(windowOpen());
        EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("loanperiod")),
                  initialsetup == init::SetupState::CreateDatabases ? QStringLiteral("7") : QStringLiteral("30"));
    }
    EXPECT_TRUE(navigation_->calls.isEmpty());
}

// Next where no page follows (the topic of an import page, for one) finishes: the main window goes
// home and the window's settings are kept.
TEST_F(SettingsNavigationTest, NextWithNoFurtherPageFinishesTheWindow) {
    init::initialsetup = init::SetupState::CreateDatabases;
    showprefs(MobileTopic);
    window().mainprefs(0).setText(QStringLiteral("21"));
    mainWindow().TabPanel1().setValue(MainWindow::ReportsPage);
    init::preflayer = 88;
    window().Box2_MouseUp(24, 0, 0);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(init::initialsetup, init::SetupState::Ready);
    EXPECT_EQ(mainWindow().TabPanel1().value(), MainWindow::HomePage);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("loanperiod")), QStringLiteral("21"));
}

TEST_F(SettingsNavigationTest, OtherOptionsOffersTheCommandsAndHandsTheChosenOneToTheMainWindow) {
    init::data1title = QStringLiteral("book copy");
    init::data2title = QStringLiteral("pupil");
    init::data3title = QStringLiteral("room");
    showprefs(DefaultSettingsTopic);
    window().mainprefs(0).setText(QStringLiteral("9"));
    responder_.chooseMenuItem(15);
    press(3);
    ASSERT_EQ(responder_.prompts().size(), 1u);
    EXPECT_EQ(
        responder_.prompts().front().text,
        QStringLiteral("Set Book Copy Field Names\nSet Book Copy Popup Lists\nSet Pupil Field Names\nSet Room "
                       "Field Names\n-\nSet Default Book Copy List\nSet Default Room List\nSet Default Pupil List\n"
                       "-\nReset Default Book Copy List\nReset Default Room List\nReset Default Pupil List\nReset "
                       "Default Overdue List\n-\nReset Pupil Field Names\nReset Book Copy Field Names\nReset Room "
                       "Field Names"));
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(init::initialsetup, init::SetupState::CreateDatabases);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("loanperiod")), QStringLiteral("9"));
    // The chosen command, then the button's own release: the reports page.
    EXPECT_EQ(navigation_->calls, (QStringList{QStringLiteral("dopreferences Reset Book Copy Field Names"),
                                               QStringLiteral("dobuttons 8")}));
}

// On the welcome page, and on the database page while a set-up is required, a press opens no menu.
TEST_F(SettingsNavigationTest, PressesThatTheWizardIgnoresOpenNoMenu) {
    showprefs(WelcomeTopic);
    EXPECT_FALSE(window().Box2_MouseDown(3, 0, 0));
    init::initialsetup = init::SetupState::NotConfigured;
    showprefs(DatabaseTopic);
    EXPECT_FALSE(window().Box2_MouseDown(3, 0, 0));
    EXPECT_TRUE(window().Box2_MouseDown(26, 0, 0));
    EXPECT_EQ(window().navlistchoice, 0);
    EXPECT_TRUE(responder_.prompts().empty());
}

}  // namespace
}  // namespace ambrel::ui::test

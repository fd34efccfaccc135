// The first-run road driven through the settings window as a new user drives it, from an empty
// application folder: to the embedded databases through "Setup Ambrel", to a MySQL installation on
// the test server, and straight to the defaults with "Use Default Settings".
#include "ui/settings/SettingsFixture.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/TestBackends.h"
#include "data/upgrade/Setup.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "prefs/ConnectionFile.h"
#include "prefs/SettingsFile.h"
#include "ui/common/BackEndChoices.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/DatabasePage.h"
#include "ui/settings/FirstRun.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/Showprefs.h"

#include <QDir>
#include <QFileInfo>

namespace ambrel::ui::test {
namespace {

// Stand-ins for what is built apart from the settings window: the application shell's start-up,
// which takes the first-run road when there is no connection file and later opens and makes the
// databases, and the booking screen's database set-up behind "Setup Database". Each does only what
// the road needs, through the program's own preference files and database layer.
class ShellStandIn {
public:
    // The start-up finding no connection file.
    static void startWithoutConnectionFile() {
        platform::tell(init::loadprefs());
        init::initialsetup = init::SetupState::CreateDatabases;
        platform::tell(init::getdbaseprefs());
        MainWindow::instance().show();
        datastore::startingup = true;
        openFirstRunWizard();
    }

    // The database set-up: the page into the connection settings, a trial log-on to a server back
    // end, the connection file, then the start-up that makes the databases.
    static int setupdatabases() {
        const DatabasePageEntries page = readDatabasePage(settings::instance());
        const BackEndChoice* choice = backEndChoice(page.backEnd);
        if (choice == nullptr) return 0;
        datastore::server = choice->backend;
        datastore::host = page.host;
        init::itemsbase = page.itemsbase;
        init::userbase = page.userbase;
        init::locbase = page.locbase;
        init::logbase = page.logbase;
        init::dispbase = page.dispbase;
        if (choice->backend == platform::DatabaseBackend::MySql) {
            datastore::dbusername = page.userName;
            datastore::dbpassword = page.password;
            const databaseutils::OpenDatabase trial(
                databaseutils::openMYSQLDatabase(page.host, QString(), page.userName, page.password));
            if (!trial) {
                platform::tell(trial.status());
                init::initialsetup = init::SetupState::NotConfigured;
                return 0;
            }
        }
        init::initialsetup = init::SetupState::CreateDatabases;
        if (!init::savedbaseprefs().ok()) return 0;
        const bool firstRun = datastore::startingup;
        startup();
        if (firstRun) {
            showprefs(DefaultSettingsTopic);
            init::initialsetup = init::SetupState::NotConfigured;
        }
        return 1;
    }

    // The start-up once the databases are known: they are made, and the settings window goes on to
    // Default Settings.
    static void startup() {
        if (!databaseutils::initialisedatabasesA()) return showprefs(DatabaseTopic);
        datastore::startingup = false;
        showprefs(DefaultSettingsTopic);
    }
};

class FirstRunTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        settingsCalls().setupdatabases = &ShellStandIn::setupdatabases;
    }
    void TearDown() override {
        databaseutils::resetConnections();
        SettingsFixture::TearDown();
    }

    // The road from the welcome page through the settings pages to the finish page, and OK.
    void walkToTheEnd() {
        ASSERT_EQ(window().prefpanel().value(), settings::DefaultSettingsPage);
        EXPECT_EQ(visibleButtons(), (QList<int>{25, 24}));
        QList<int> pages;
        while (window().prefpanel().value() != settings::FinishPage && pages.size() < 10) {
            press(24);
            pages << window().prefpanel().value();
        }
        EXPECT_EQ(pages, (QList<int>{9, 4, 0, 2, 3, 5, 8}));
        EXPECT_EQ(visibleButtons(), (QList<int>{25, 1}));
        press(1);
    }

    // The program is in normal use: the main window on its home page, the next start a normal one.
    void expectNormalUse() {
        EXPECT_FALSE(windowOpen());
        EXPECT_FALSE(init::firsttime);
        EXPECT_TRUE(mainWindow().isVisible());
        EXPECT_EQ(mainWindow().TabPanel1().value(), MainWindow::HomePage);
        ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("Preferences/AMdbase.prf"))));
        // The set-up state ended with the road: the database page can be left again in this run.
        EXPECT_EQ(init::initialsetup, init::SetupState::Ready);
        showprefs(DefaultSettingsTopic);
        EXPECT_TRUE(visibleButtons().contains(23));
        EXPECT_TRUE(visibleButtons().contains(0));
        press(23);
        EXPECT_EQ(window().prefpanel().value(), settings::DatabasePage);
        responder_.answerNo();
        press(16);
        EXPECT_EQ(window().prefpanel().value(), settings::SerialNumbersPage);
        EXPECT_TRUE(responder_.messages().filter(QStringLiteral("You must enter valid")).isEmpty());
        press(0);
        platform::tell(init::getdbaseprefs());
        EXPECT_EQ(init::initialsetup, init::SetupState::Ready);
    }

    // The four databases of the embedded back end hold their tables.
    void expectEmbeddedDatabases() {
        for (const QString& name : {init::itemsbase, init::userbase, init::locbase, init::logbase}) {
            EXPECT_TRUE(QFileInfo::exists(path(name + QStringLiteral(".amb")))) << name.toStdString();
        }
        databaseutils::OpenDatabase items(init::itemsbase);
        ASSERT_TRUE(items);
        EXPECT_TRUE(items->execute(QStringLiteral("insert into items (itemfield0) values ('A1')")));
        items.close();
    }
};

TEST_F(FirstRunTest, SetupAmbrelLeadsThroughTheDatabasePageToAnEmbeddedInstallation) {
    ASSERT_TRUE(QDir(folder_.path()).isEmpty());
    ShellStandIn::startWithoutConnectionFile();
    settings& w = window();
    EXPECT_EQ(w.prefpanel().value(), settings::WelcomePage);
    EXPECT_EQ(visibleButtons(), QList<int>{});
    EXPECT_TRUE(w.Box2(33).widget()->isVisible());
    EXPECT_TRUE(w.Box2(27).widget()->isVisible());

    press(27);
    EXPECT_EQ(w.prefpanel().value(), settings::DatabasePage);
    EXPECT_EQ(w.PopupMenu11().text(), QStringLiteral("Ambrel"));
    EXPECT_EQ(readDatabasePage(w).itemsbase, QStringLiteral("ambrelitems"));
    EXPECT_EQ(visibleButtons(), QList<int>{});
    // The page cannot be left until the databases are set up.
    EXPECT_FALSE(w.Box2_MouseDown(3, 0, 0));

    press(26);
    expectEmbeddedDatabases();
    EXPECT_EQ(init::initialsetup, init::SetupState::NotConfigured);
    EXPECT_FALSE(datastore::startingup);
    walkToTheEnd();
    // The road asks nothing.
    EXPECT_TRUE(responder_.prompts().empty());
    expectNormalUse();
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("Preferences/AMdbase.prf"))).section(u'\n', 1, 1),
              QStringLiteral("0"));
}

TEST_F(FirstRunTest, TheRoadSetsUpAMySqlInstallationOnTheServer) {
    ambrel::testing::MariaDb server;
    const QString prefix = ambrel::testing::uniqueDatabaseName(QStringLiteral("road"));
    const QStringList names = {prefix + QStringLiteral("items"), prefix + QStringLiteral("users"),
                               prefix + QStringLiteral("loc"), prefix + QStringLiteral("log")};
    ShellStandIn::startWithoutConnectionFile();
    press(27);
    settings& w = window();
    w.PopupMenu11().setListIndex(1);  // "mySQL"
    // A wrong password: the server says no, and the page stays.
    w.mainprefs(11).setText(server.hostAndPort());
    w.mainprefs(15).setText(server.user());
    w.mainprefs(16).setText(QStringLiteral("wrong") + server.password());
    for (int i = 0; i < 4; ++i) w.mainprefs(17 + i).setText(names[i]);
    press(26);
    EXPECT_EQ(w.prefpanel().value(), settings::DatabasePage);
    EXPECT_EQ(init::initialsetup, init::SetupState::NotConfigured);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMdbase.prf"))));
    ASSERT_EQ(responder_.messages().size(), 1);

    w.mainprefs(16).setText(server.password());
    press(26);
    EXPECT_EQ(w.prefpanel().value(), settings::DefaultSettingsPage);
    for (const QString& name : names) {
        EXPECT_EQ(
            server.column(QStringLiteral("select schema_name from information_schema.schemata where schema_name = ?"),
                          {name}),
            QStringList{name});
    }
    EXPECT_TRUE(server.column(QStringLiteral("show tables from `%1`").arg(names[0])).contains(QStringLiteral("items")));
    walkToTheEnd();
    expectNormalUse();
    EXPECT_EQ(datastore::server, platform::DatabaseBackend::MySql);
    EXPECT_EQ(init::itemsbase, names[0]);
    for (const QString& name : names) server.exec(QStringLiteral("drop database if exists `%1`").arg(name));
}

// "Use Default Settings" sets the embedded databases up under their default names and ends the road
// at once, keeping the defaults that the window loaded.
TEST_F(FirstRunTest, UseDefaultSettingsEndsTheRoadWithTheDefaults) {
    ShellStandIn::startWithoutConnectionFile();
    press(33);
    expectEmbeddedDatabases();
    EXPECT_EQ(init::itemsbase, QStringLiteral("ambrelitems"));
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("loanperiod")), QStringLiteral("30"));
    // The main window takes the words of the personality in force, none.
    EXPECT_EQ(navigation_->calls, QStringList{QStringLiteral("setdatanames ")});
    expectNormalUse();
    EXPECT_TRUE(init::saveprefs().ok());
}

}  // namespace
}  // namespace ambrel::ui::test

// The start as a new user and a returning user meet it: the first-run road from an empty
// application folder, the normal road on embedded files and on a MySQL server without a stored
// log-on, access passwords, the getting-started offer and the opening screen.
#include "app/ShellFixture.h"

#include "app/Menu.h"
#include "app/ShellCalls.h"
#include "app/Startup.h"
#include "app/splashscreen.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/ConnectionPool.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/TestBackends.h"
#include "data/TestDatabases.h"
#include "data/Transactions.h"
#include "data/booking/BookingStep.h"
#include "data/booking/PendingItems.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/AccessPasswords.h"
#include "prefs/ConnectionFile.h"
#include "prefs/PrefsFolder.h"
#include "prefs/SettingsFile.h"
#include "ui/common/AnswerWindow.h"
#include "ui/common/started.h"
#include "ui/dbconnect/Dbaseconnect.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/settings.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>

#include <stdexcept>

namespace ambrel::app::test {
namespace {

using platform::DatabaseBackend;

class StartupTest : public ShellFixture {
protected:
    // Answers the next password prompt with this password (or Cancel).
    void answerPassword(std::optional<QString> password) {
        // The lambda runs later, when the prompt opens inside start(), so it holds its own copy of
        // the password.
        responder_.onModal([password](QObject* window) {
            auto* prompt = dynamic_cast<ui::AnswerWindow*>(window);
            ASSERT_NE(prompt, nullptr);
            EXPECT_FALSE(prompt->control(u"Canvas1")->visible());
            // No value means Cancel. An empty string is a different case: it is typed into the
            // field and confirmed with PushButton1.
            if (!password) return prompt->control<platform::Button>(u"PushButton2")->push();
            prompt->control(u"password")->setText(*password);
            prompt->control<platform::Button>(u"PushButton1")->push();
        });
    }

    // Turns the access passwords on and gives each level its own, from pass0 to pass5. The
    // getting-started setting is switched off so that its window stays out of the password tests.
    void setPasswords() {
        init::prefsdictionary.setValue(QStringLiteral("startedg"), false);
        init::prefsdictionary.setValue(QStringLiteral("enablepass"), true);
        // The position in this list is the level number that the tests compare with
        // init::userlevel, so the order must stay: editing is 2 and gets pass2, readonlyp is 5 and
        // gets pass5.
        const QStringList keys = {QStringLiteral("fullaccess"), QStringLiteral("reportsadmin"),
                                  QStringLiteral("editing"),    QStringLiteral("reports"),
                                  QStringLiteral("editimport"), QStringLiteral("readonlyp")};
        for (int level = 0; level < keys.size(); ++level) {
            init::prefsdictionary.setValue(keys[level], QStringLiteral("pass%1").arg(level));
        }
        // A failed ASSERT returns from this helper only; the calling test would carry on.
        ASSERT_TRUE(init::saveprefs().ok());
    }
};

TEST_F(StartupTest, AnEmptyFolderTakesTheFirstRunRoadToTheWelcomePage) {
    start();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Preferences"))).isDir());
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("Preferences/AMPrefs.prf"))));
    // The first run leaves a preferences file but no connection file, which fits the NotConfigured
    // state checked below.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Preferences/AMdbase.prf"))));
    EXPECT_TRUE(init::firsttime);
    EXPECT_EQ(init::initialsetup, init::SetupState::NotConfigured);
    EXPECT_EQ(init::itemsbase, QStringLiteral("ambrelitems"));
    EXPECT_TRUE(mainWindow().isVisible());
    ASSERT_NE(ui::settings::existingInstance(), nullptr);
    EXPECT_EQ(ui::settings::existingInstance()->prefpanel().value(), ui::settings::WelcomePage);
    EXPECT_EQ(splashscreen::existingInstance(), nullptr);
    // The main window carries the menu bar.
    EXPECT_EQ(Menu::bar().parentWidget(), &mainWindow());
}

TEST_F(StartupTest, AnEmbeddedConnectionFileMakesTheDatabasesAndShowsTheHomePage) {
    writeEmbeddedConnectionFile();
    init::prefsdictionary.setValue(QStringLiteral("startedg"), false);
    int counted = 0;
    // Each call hands out the next number, so the counts also show the order of the calls: users
    // get 1, items 2, locations 3. An extra call before or between them would shift the numbers.
    shellCalls().dbcount = [&](const QString&) { return ++counted; };
    start();
    for (const char* name : {"ambrelitems", "ambrelusers", "ambrelloc", "ambrellog"}) {
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(name) + QStringLiteral(".amb")))) << name;
    }
    EXPECT_EQ(init::initialsetup, init::SetupState::Ready);
    EXPECT_FALSE(datastore::startingup);
    EXPECT_FALSE(init::firsttime);
    EXPECT_EQ(std::tuple(init::numusers, init::numitems, init::numlocations), std::tuple(1, 2, 3));
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_EQ(mainWindow().TabPanel1().value(), ui::MainWindow::HomePage);
    EXPECT_EQ(splashscreen::existingInstance(), nullptr);
    EXPECT_EQ(mainWindow().control(u"Box4", 26)->text(), QStringLiteral("Next 200"));
    EXPECT_EQ(mainWindow().control(u"Box4", 25)->text(), QStringLiteral("Prev 200"));
    EXPECT_EQ(mainWindow().control(u"Box4", 24)->text(), QStringLiteral("First 200"));
    EXPECT_EQ(ui::settings::existingInstance(), nullptr);
    // No opening screen function ran; the home page came up by itself.
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(StartupTest, ABookingThatACrashLeftBetweenTheDatabasesIsCompletedAtTheStartAndTheOperatorTold) {
    writeEmbeddedConnectionFile();
    init::prefsdictionary.setValue(QStringLiteral("startedg"), false);
    // What the run that crashed left: a book-out in the log that did not reach its item.
    init::itemsbase = QStringLiteral("ambrelitems");
    init::userbase = QStringLiteral("ambrelusers");
    init::logbase = QStringLiteral("ambrellog");
    init::locbase = QStringLiteral("ambrelloc");
    // The names above are set by hand because the databases are made and filled here before
    // start() has run.
    ambrel::testing::setUpEmbeddedDatabases(folder_.path());
    ambrel::testing::execute(
        init::itemsbase,
        QStringLiteral("insert into items (itemfield0, itemfield7, itemfield29) values ('A1', 'IN', '1')"));
    // The hook throws after the first commit and before the second, which leaves the booking in
    // one database and not in the other.
    datastore::Transactions::setBetweenCommitsHook([] { throw std::runtime_error("crash"); });
    const datastore::BookingOutcome crashed = datastore::bookinout(
        {.direction = datastore::Direction::Out, .itemId = QStringLiteral("A1"), .userId = QStringLiteral("U1")});
    // The hook is taken out before start(), or it would still be armed while the start completes
    // the booking.
    datastore::Transactions::setBetweenCommitsHook({});
    ASSERT_FALSE(crashed.written());
    // Kept connections and pending items in memory are dropped as the end of a process would drop
    // them, so start() has to find the interrupted booking in the databases.
    databaseutils::dropKeptConnections();
    datastore::PendingItems::reset();
    // Messages from the failed booking must not mix with those that start() gives.
    responder_.clear();

    start();
    EXPECT_EQ(mainWindow().TabPanel1().value(), ui::MainWindow::HomePage);
    EXPECT_TRUE(responder_.messages().contains(
        QStringLiteral("The booking of A1 OUT to U1 was interrupted before it was complete; it has been completed.")))
        << responder_.messages().join(u'\n').toStdString();
    databaseutils::OpenDatabase items(init::itemsbase);
    ASSERT_TRUE(items);
    auto row = databaseutils::datasqlselect(
        *items, QStringLiteral("select itemfield7, itemfield12, itemfield29 from items where itemfield0 = 'A1'"));
    ASSERT_TRUE(row && !row->eof());
    // The completed booking sets the item to OUT, names U1 as the holder and takes the stock from
    // 1 to 0. Columns of the row are counted from 1.
    EXPECT_EQ(QStringList({row->value(1).toString(), row->value(2).toString(), row->value(3).toString()}),
              QStringList({QStringLiteral("OUT"), QStringLiteral("U1"), QStringLiteral("0")}));
    // The record set is released before the database it was read from is closed.
    row.reset();
    items.close();
}

TEST_F(StartupTest, TheOpeningScreenFollowsTheSettingUnlessItemsAreToBeReordered) {
    struct Case {
        int openingscreen;
        bool reorderwarning;
        bool itemsToReorder;
        QStringList expected;
        // The page expected after the start, or -1 where only the recorded calls are checked.
        int page;
    };
    // Values without a screen of their own, -1 and 9, end on the home page. With the reorder
    // warning on, checkreorders is asked first: when it finds nothing, setting 0 still shows the
    // home page; when it finds items, setting 5 no longer leads to "dobuttons 12".
    const std::vector<Case> cases = {
        {-1, false, false, {}, ui::MainWindow::HomePage},
        {0, true, false, {QStringLiteral("reorders")}, ui::MainWindow::HomePage},
        {1, false, false, {QStringLiteral("overdue")}, -1},
        {2, false, false, {QStringLiteral("dobuttons 0")}, -1},
        {3, false, false, {QStringLiteral("dobuttons 3")}, -1},
        {4, false, false, {QStringLiteral("dobuttons 5")}, -1},
        {5, false, false, {QStringLiteral("dobuttons 12")}, -1},
        {5, true, true, {QStringLiteral("reorders")}, -1},
        {9, false, false, {}, ui::MainWindow::HomePage},
    };
    writeEmbeddedConnectionFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openingscreen);
        calls.clear();
        init::prefsdictionary.setValue(QStringLiteral("startedg"), false);
        init::prefsdictionary.setValue(QStringLiteral("openingscreen"), c.openingscreen);
        init::prefsdictionary.setValue(QStringLiteral("reorderwarning"), c.reorderwarning);
        ASSERT_TRUE(init::saveprefs().ok());
        shellCalls().checkreorders = [&] {
            calls << QStringLiteral("reorders");
            return c.itemsToReorder;
        };
        // Another page is put in front first, so a home page found afterwards was chosen by this
        // start and not left over from the case before.
        mainWindow().TabPanel1().setValue(ui::MainWindow::ItemPage);
        start();
        EXPECT_EQ(calls, c.expected);
        if (c.page >= 0) {
            EXPECT_EQ(mainWindow().TabPanel1().value(), c.page);
        }
    }
}

TEST_F(StartupTest, ARunAfterANewConnectionEndsOnTheSettingsWindow) {
    writeEmbeddedConnectionFile();
    init::prefsdictionary.setValue(QStringLiteral("startedg"), false);
    platform::tell(init::getdbaseprefs());
    // Set after getdbaseprefs(), so that nothing this call stores can replace the state under
    // test.
    init::initialsetup = init::SetupState::CreateDatabases;
    // Startup is entered directly here, with the state already in place, instead of through
    // start().
    init::startup(1);
    ASSERT_NE(ui::settings::existingInstance(), nullptr);
    EXPECT_EQ(ui::settings::existingInstance()->prefpanel().value(), ui::settings::DefaultSettingsPage);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(StartupTest, EachAccessPasswordLogsOnAtItsLevel) {
    writeEmbeddedConnectionFile();
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        setPasswords();
        answerPassword(QStringLiteral("pass%1").arg(level));
        start();
        EXPECT_EQ(static_cast<int>(init::userlevel), level);
        // Two levels are read-only: 3 (reports) and 5 (readonlyp). So pass3 sets the flag, while
        // pass2 (editing) leaves it false.
        EXPECT_EQ(init::prefsdictionary.boolean(QStringLiteral("readonly")), level == 3 || level == 5);
        // The typed password is not kept.
        EXPECT_TRUE(init::diaanswer.value(1).isEmpty());
        EXPECT_TRUE(mainWindow().isVisible());
    }
}

TEST_F(StartupTest, AWrongPasswordOrACancelledPromptEndsTheProgram) {
    writeEmbeddedConnectionFile();
    // Three ways to fail: a wrong password, an empty one that is confirmed, and Cancel.
    for (const std::optional<QString>& typed : {std::optional<QString>(QStringLiteral("nobody's")),
                                                std::optional<QString>(QString()), std::optional<QString>()}) {
        setPasswords();
        answerPassword(typed);
        EXPECT_QUITS(start());
        // The quit is undone so that the next pass can start the program again.
        platform::resetQuitForTests();
    }
    // The program ends without telling the operator anything, in all three cases.
    EXPECT_TRUE(responder_.messages().isEmpty());
}

TEST_F(StartupTest, AMySqlBackEndWithoutAStoredLogOnAsksThroughTheConnectionDialog) {
    testing::MariaDb server;
    // A unique prefix keeps these databases apart from others on the same server.
    const QString prefix = testing::uniqueDatabaseName(QStringLiteral("shell"));
    init::preffolder();
    recordShippedLayoutsOffered();
    datastore::server = DatabaseBackend::MySql;
    datastore::host = server.hostAndPort();
    init::itemsbase = prefix + QStringLiteral("items");
    init::userbase = prefix + QStringLiteral("users");
    init::locbase = prefix + QStringLiteral("loc");
    init::logbase = prefix + QStringLiteral("log");
    // Server, host and database names are saved, but no user or password is set here, so the start
    // has to ask for them.
    ASSERT_TRUE(init::savedbaseprefs().ok());
    for (const QString& name : {init::itemsbase, init::userbase, init::locbase, init::logbase}) {
        ASSERT_TRUE(server.exec(QStringLiteral("create database `%1`").arg(name)));
    }
    init::prefsdictionary.setValue(QStringLiteral("startedg"), false);
    ASSERT_TRUE(init::saveprefs().ok());

    // Leaving the dialog without a connection ends the program with the message.
    responder_.onModal([](QObject*) {});
    // The queued handler does nothing, so the dialog returns without a connection.
    EXPECT_QUITS(start());
    EXPECT_EQ(
        responder_.messages(),
        QStringList{QStringLiteral("You chose not to log onto a database, Ambrel is now quitting, please try again.")});
    platform::resetQuitForTests();
    // The quit message of the first start is cleared before the second one.
    responder_.clear();

    responder_.onModal([&](QObject* window) {
        auto* dialog = dynamic_cast<dbaseconnect*>(window);
        ASSERT_NE(dialog, nullptr);
        // The field numbers do not follow the order of entry: EditField3 takes the user and
        // EditField2 the password.
        dialog->control(u"EditField1")->setText(server.hostAndPort());
        dialog->control(u"EditField3")->setText(server.user());
        dialog->control(u"EditField2")->setText(server.password());
        dialog->control<platform::Button>(u"PushButton1")->push();
    });
    start();
    EXPECT_EQ(datastore::server, DatabaseBackend::MySql);
    EXPECT_FALSE(datastore::startingup);
    EXPECT_EQ(mainWindow().TabPanel1().value(), ui::MainWindow::HomePage);
    EXPECT_EQ(ui::settings::existingInstance(), nullptr);
    // The databases live on the server and not in the test's folder, so they are dropped by name.
    for (const QString& name : {init::itemsbase, init::userbase, init::locbase, init::logbase}) {
        server.exec(QStringLiteral("drop database `%1`").arg(name));
    }
}

TEST_F(StartupTest, TheGettingStartedOfferIsAskedOnceAfterInstallation) {
    writeEmbeddedConnectionFile();
    // The file is empty; its presence alone makes the start ask the question.
    writeFile(QStringLiteral("firsttime"), "");
    responder_.answerNo();
    start();
    EXPECT_EQ(responder_.questions(),
              QStringList{QStringLiteral("Do you want Ambrel to open an introduction window.")});
    // The marker goes even though the answer was No, which is why the question comes only once.
    // The No also turns the startedg setting off.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("firsttime"))));
    EXPECT_FALSE(init::prefsdictionary.boolean(QStringLiteral("startedg")));
    EXPECT_EQ(platform::existingInstance<ui::started>(), nullptr);

    // Without the marker and with the setting on, the window opens at every start, unasked.
    responder_.clear();
    // Gives the introduction window a help page in the application folder.
    writeFile(QStringLiteral("help/index.html"), "<p>Welcome</p>");
    init::prefsdictionary.setValue(QStringLiteral("startedg"), true);
    ASSERT_TRUE(init::saveprefs().ok());
    start();
    EXPECT_TRUE(responder_.questions().isEmpty());
    ASSERT_NE(platform::existingInstance<ui::started>(), nullptr);
    EXPECT_TRUE(platform::existingInstance<ui::started>()->isVisible());
}

}  // namespace
}  // namespace ambrel::app::test

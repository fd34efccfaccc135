// The program's main road on a fresh embedded installation: the first run ends with databases that
// take records, the database set-up of a running program changes nothing until the new back end has
// answered, and a user and an item scanned into the booking page as a keyboard-wedge scanner types
// them book the item out and then in again.
#include "app/ShellFixture.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/TestBackends.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "prefs/SettingsFile.h"
#include "ui/main/BookingScreen.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/Showprefs.h"
#include "ui/settings/settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>

namespace ambrel::app::test {
namespace {

using namespace Qt::StringLiterals;

class MainRoadTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The program's own booking screen in place of the recorded commands.
        ui::installBookingScreen();
    }

    ui::settings& settingsWindow() { return ui::settings::instance(); }

    // A button of the settings window pressed and released with the mouse.
    void press(int index) {
        QWidget& widget = *settingsWindow().Box2(index).widget();
        ASSERT_TRUE(widget.isVisible()) << "Box2 " << index << " is not on screen";
        const QPointF at(3, 3);
        QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(&widget, &up);
    }

    // An embedded installation that has shown its introduction window before.
    void startWithoutIntroduction() {
        writeEmbeddedConnectionFile();
        init::prefsdictionary.setValue(u"startedg"_s, false);
        ASSERT_TRUE(init::saveprefs().ok());
        start();
    }

    bool execute(const QString& database, const QString& statement, const QVariantList& values = {}) {
        databaseutils::OpenDatabase db(database);
        if (!db) return false;
        const bool done = databaseutils::datasqlexecute(*db, statement, values).ok();
        db.close();
        return done;
    }

    QList<QStringList> rows(const QString& database, const QString& statement, const QVariantList& values = {}) {
        QList<QStringList> found;
        databaseutils::OpenDatabase db(database);
        if (!db) return found;
        if (const auto records = databaseutils::datasqlselect(*db, statement, values)) {
            for (; !records->eof(); records->moveNext()) {
                QStringList row;
                for (int column = 1; column <= records->fieldCount(); ++column)
                    row << records->value(column).toString();
                found << row;
            }
        }
        db.close();
        return found;
    }

    // Keys into the field that has the focus, as a keyboard-wedge scanner sends them.
    void scan(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "no field has the focus";
        QTest::keyClicks(target, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QString focused() const {
        const QWidget* target = QApplication::focusWidget();
        return target != nullptr ? target->objectName() : QString();
    }
};

TEST_F(MainRoadTest, TheFirstRunEndsWithDatabasesThatTakeRecords) {
    start();
    ASSERT_EQ(settingsWindow().prefpanel().value(), ui::settings::WelcomePage);
    press(27);  // "Setup Ambrel"
    ASSERT_EQ(settingsWindow().prefpanel().value(), ui::settings::DatabasePage);
    press(26);  // "Setup Database", with the embedded back end and the default names
    EXPECT_EQ(settingsWindow().prefpanel().value(), ui::settings::DefaultSettingsPage);
    EXPECT_EQ(init::initialsetup, init::SetupState::NotConfigured);
    EXPECT_FALSE(datastore::startingup);
    EXPECT_TRUE(QFileInfo::exists(path(u"Preferences/AMdbase.prf"_s)));
    for (const QString& name : {init::itemsbase, init::userbase, init::locbase, init::logbase}) {
        EXPECT_TRUE(QFileInfo::exists(path(name + u".amb"_s))) << name.toStdString();
    }
    EXPECT_TRUE(execute(init::itemsbase, u"insert into items (itemfield0) values ('X1')"_s));
    EXPECT_TRUE(execute(init::userbase, u"insert into users (userfield0) values ('U1')"_s));
    EXPECT_TRUE(execute(init::locbase, u"insert into locations (locfield0) values ('L1')"_s));
    EXPECT_TRUE(execute(init::logbase, u"insert into log (itemid, userid, status) values ('X1', 'U1', 'OUT')"_s));
    EXPECT_EQ(rows(init::itemsbase, u"select itemfield0 from items"_s), (QList<QStringList>{{u"X1"_s}}));
}

TEST_F(MainRoadTest, ADatabaseSetUpThatFailsLeavesTheRunningConnection) {
    startWithoutIntroduction();
    ASSERT_EQ(init::initialsetup, init::SetupState::Ready);
    const QByteArray file = readFile(u"Preferences/AMdbase.prf"_s);
    struct Case {
        const char* name;
        const char16_t* host;
        const char16_t* itemsbase;
    };
    // A server that does not answer, and a page without an item database name.
    const Case cases[] = {{"unreachable", u"127.0.0.1:1", u"otheritems"}, {"unnamed", u"127.0.0.1:1", u""}};
    ui::showprefs(ui::DatabaseTopic);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::settings& w = settingsWindow();
        w.PopupMenu11().setListIndex(1);  // "mySQL"
        w.mainprefs(11).setText(QString::fromUtf16(c.host));
        w.mainprefs(15).setText(u"someone"_s);
        w.mainprefs(16).setText(u"secret"_s);
        w.mainprefs(17).setText(QString::fromUtf16(c.itemsbase));
        const qsizetype before = responder_.messages().size();
        press(26);
        EXPECT_GT(responder_.messages().size(), before);
        EXPECT_EQ(datastore::server, platform::DatabaseBackend::Embedded);
        EXPECT_EQ(init::itemsbase, u"ambrelitems");
        EXPECT_TRUE(datastore::host.isEmpty());
        EXPECT_TRUE(datastore::dbusername.isEmpty());
        EXPECT_EQ(readFile(u"Preferences/AMdbase.prf"_s), file);
        EXPECT_EQ(w.prefpanel().value(), ui::settings::DatabasePage);
    }
    // The running program still books into its own files.
    EXPECT_TRUE(execute(init::itemsbase, u"insert into items (itemfield0) values ('X1')"_s));
}

// "Setup Database" on a server that holds none of the databases: while it makes them nothing says
// they cannot be reached, and afterwards it says what it made. A second set-up finds them there.
TEST_F(MainRoadTest, ADatabaseSetUpOnAServerWithoutTheDatabasesMakesThemAndSaysSo) {
    testing::MariaDb server;
    startWithoutIntroduction();
    QStringList names;
    for (const char* name : {"items", "users", "loc", "log", "disp"}) {
        names.append(testing::uniqueDatabaseName(QString::fromLatin1(name)));
    }
    struct Round {
        const char* name;
        QString told;
    };
    const QString four = u"%1, %2, %3 and %4"_s.arg(names.at(0), names.at(1), names.at(2), names.at(3));
    const Round rounds[] = {
        {"on a server without them", u"The databases "_s + four + u" were made, with their tables."_s},
        {"again", u"The databases "_s + four + u" were there already, with their tables."_s},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        responder_.clear();
        ui::showprefs(ui::DatabaseTopic);
        ui::settings& w = settingsWindow();
        w.PopupMenu11().setListIndex(1);  // "mySQL"
        w.mainprefs(11).setText(server.hostAndPort());
        w.mainprefs(15).setText(server.user());
        w.mainprefs(16).setText(server.password());
        for (int n = 0; n < names.size(); ++n) w.mainprefs(17 + n).setText(names.at(n));
        press(26);
        EXPECT_EQ(responder_.messages(), QStringList{round.told});
        EXPECT_EQ(datastore::server, platform::DatabaseBackend::MySql);
        EXPECT_EQ(settingsWindow().prefpanel().value(), ui::settings::DefaultSettingsPage);
    }
    for (int n = 0; n < 4; ++n) {
        server.exec(u"use `%1`"_s.arg(names.at(n)));
        EXPECT_FALSE(server.column(u"show tables"_s).isEmpty()) << names.at(n).toStdString();
    }
    EXPECT_TRUE(execute(init::itemsbase, u"insert into items (itemfield0) values ('X1')"_s));
    for (int n = 0; n < 4; ++n) server.exec(u"drop database if exists `%1`"_s.arg(names.at(n)));
}

TEST_F(MainRoadTest, AFileImportedFromTheImportPageBecomesItems) {
    startWithoutIntroduction();
    ui::MainWindow& w = mainWindow();
    writeFile(u"stock.csv"_s, "I1,Ladder\r\nI2,Rope\r\n");
    // The settings window's import button for items shows the page with its target fields.
    ui::showprefs(88);
    EXPECT_EQ(w.TabPanel1().value(), ui::MainWindow::ImportPage);
    EXPECT_EQ(w.control<platform::ListBox>(u"ListBox8")->rowCount(), 25);
    // "2. Click To Choose File To Import", then Import on the last step.
    responder_.choosePath(path(u"stock.csv"_s));
    platform::EventArgs choose{.index = 19};
    ui::MainHandlers::call("Box4_MouseUp", w, choose);
    EXPECT_EQ(w.control<platform::ListBox>(u"ListBox5")->cell(1, 0), u"Ladder"_s);
    w.control<platform::Button>(u"BevelButton1", 17)->push();
    EXPECT_EQ(rows(init::itemsbase, u"select itemfield0, itemfield1 from items order by itemfield0"_s),
              (QList<QStringList>{{u"I1"_s, u"Ladder"_s}, {u"I2"_s, u"Rope"_s}}));
    EXPECT_EQ(init::numitems, 2);
    EXPECT_EQ(w.TabPanel1().value(), init::mainscreen);
}

TEST_F(MainRoadTest, AUserAndAnItemScannedIntoTheBookingPageBookTheItemOutAndIn) {
    startWithoutIntroduction();
    ASSERT_EQ(init::initialsetup, init::SetupState::Ready);
    ui::MainWindow& w = mainWindow();
    // Without users the booking page makes the first one instead.
    w.Toplabel().setText(u"Book In/Out"_s);
    w.bookingsetup();
    EXPECT_EQ(w.TabPanel1().value(), ui::MainWindow::UserPage);
    EXPECT_EQ(ui::recordPageState(w).newrec, 1);
    EXPECT_EQ(responder_.messages(), QStringList{u"You don't have any Users to track, I am creating you a user"_s});
    ui::recordPageState(w).newrec = 0;
    w.TabPanel1().setValue(ui::MainWindow::HomePage);

    ASSERT_TRUE(execute(init::userbase,
                        u"insert into users (userfield0, userfield2, userfield3) values "
                        u"('U1', 'Ann', 'Lee'), ('U2', 'Bob', 'Kay')"_s));
    ASSERT_TRUE(execute(init::itemsbase,
                        u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values "
                        u"('X1', 'Drill', 'IN', '1'), ('X2', 'Saw', 'IN', '1')"_s));
    init::numusers = 2;
    init::numitems = 2;
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The booking page as the home menu's "Book In/Out" opens it.
    w.Toplabel().setText(u"Book In/Out"_s);
    w.bookingsetup();
    ASSERT_EQ(w.TabPanel1().value(), ui::MainWindow::BookingPage);
    ASSERT_EQ(focused(), u"userid");

    scan(u"U1"_s);
    EXPECT_EQ(focused(), u"itemid");
    scan(u"X1"_s);
    // The due-back date is filled with the default; Return takes it.
    EXPECT_EQ(focused(), u"dueback");
    EXPECT_FALSE(w.control(u"dueback")->text().isEmpty());
    scan(QString());

    EXPECT_EQ(rows(init::logbase, u"select status, userid, itemid from log"_s),
              (QList<QStringList>{{u"OUT"_s, u"U1"_s, u"X1"_s}}));
    EXPECT_EQ(rows(init::logbase, u"select userid, itemid from curlist"_s), (QList<QStringList>{{u"U1"_s, u"X1"_s}}));
    EXPECT_EQ(rows(init::itemsbase, u"select itemfield7, itemfield12 from items where itemfield0 = 'X1'"_s),
              (QList<QStringList>{{u"OUT"_s, u"U1"_s}}));
    EXPECT_EQ(focused(), u"userid");

    // In again, the same way.
    scan(u"U1"_s);
    scan(u"X1"_s);
    EXPECT_EQ(rows(init::logbase, u"select status, userid from log where itemid = 'X1' order by rowid"_s),
              (QList<QStringList>{{u"OUT"_s, u"U1"_s}, {u"IN"_s, u"U1"_s}}));
    EXPECT_TRUE(rows(init::logbase, u"select itemid from curlist"_s).isEmpty());
    EXPECT_EQ(rows(init::itemsbase, u"select itemfield7 from items where itemfield0 = 'X1'"_s),
              (QList<QStringList>{{u"IN"_s}}));
    EXPECT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u"; ").toStdString();
}

}  // namespace
}  // namespace ambrel::app::test

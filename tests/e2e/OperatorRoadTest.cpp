// The shipped program as a newcomer meets it: ambrelapp started in an empty application folder on a
// desktop with a window manager, driven only through the X server (xdotool's clicks and keys): the
// set-up through "Setup Ambrel", a user and an item made on their pages, the item booked out and in
// by typing the IDs with Return, the records stepped through from the Search menu, a register,
// Quit's shortcut, and a second start on the normal road. Each step leaves a screenshot in
// build/pictures/operator-*.png for a person to look at.
#include "Desktop.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

// Window coordinates of the controls the road uses, from the windows' control tables.
constexpr QPoint kSetupAmbrel{254, 392};    // settings window, welcome page: Box2 27
constexpr QPoint kSetupDatabase{717, 376};  // settings window, database page: Box2 26
constexpr QPoint kNext{754, 429};           // settings window: Box2 24 "Next >"
constexpr QPoint kFinish{754, 466};         // settings window, finish page: Box2 1 "OK"
constexpr QPoint kStartedClose{825, 572};   // Getting Started: BevelButton1 "Close"
constexpr QPoint kSearchMenu{182, 10};      // main window: the menu bar's "Search"
constexpr QPoint kFirstRow{250, 184};       // main window, record list: ListBox1's first row

class OperatorRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(desktop_.display().isEmpty()) << "AMBREL_TEST_DESKTOP is not set: ./test.sh starts the desktop";
        ASSERT_TRUE(home_.isValid());
    }
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    void startProgram() { desktop_.start(program_, home_.path()); }
    QStringList windowNames() { return desktop_.windowNames(); }
    std::optional<QString> waitForWindow(const QString& name, int milliseconds = 60000) {
        return desktop_.waitForWindow(name, milliseconds);
    }
    bool waitUntilGone(const QString& id, int milliseconds = 10000) { return desktop_.waitUntilGone(id, milliseconds); }
    void click(const QString& window, QPoint at) { desktop_.click(window, at); }
    void keys(const QStringList& keys) { desktop_.keys(keys); }
    void type(const QString& text) { desktop_.type(text); }
    void activate(const QString& window) { desktop_.activate(window); }
    QString xdotool(const QStringList& arguments) { return desktop_.xdotool(arguments); }
    static void settle() { ambrel::e2e::Desktop::settle(); }
    void screenshot(const QString& step) { desktop_.screenshot(step); }

    // A query on one of the program's database files.
    QStringList query(const QString& database, const QString& statement) {
        QStringList result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"road"_s);
            db.setDatabaseName(QDir(home_.path()).filePath(database + u".amb"_s));
            db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
            EXPECT_TRUE(db.open()) << database.toStdString();
            QSqlQuery rows(db);
            EXPECT_TRUE(rows.exec(statement)) << statement.toStdString();
            while (rows.next()) {
                QStringList values;
                for (int column = 0; column < rows.record().count(); ++column) values << rows.value(column).toString();
                result << values.join(u'|');
            }
        }
        QSqlDatabase::removeDatabase(u"road"_s);
        return result;
    }

    ambrel::e2e::Desktop desktop_{u"operator"_s};
    QTemporaryDir home_;
    QProcess program_;
};

TEST_F(OperatorRoadTest, AFirstStartTheSetUpAUserAnItemALoanAndASecondStart) {
    startProgram();

    // The first start: the welcome page over the main window, and nothing else.
    const std::optional<QString> welcome = waitForWindow(u"Ambrel"_s);
    ASSERT_TRUE(welcome) << program_.readAll().toStdString();
    const std::optional<QString> main = waitForWindow(u"Orvandel Ambrel"_s);
    ASSERT_TRUE(main);
    screenshot(u"welcome"_s);
    EXPECT_EQ(windowNames(), (QStringList{u"Ambrel"_s, u"Orvandel Ambrel"_s}));

    click(*welcome, kSetupAmbrel);
    screenshot(u"database-page"_s);
    click(*welcome, kSetupDatabase);
    // The databases are made; the getting-started page comes up on its own.
    const std::optional<QString> started = waitForWindow(u"Getting Started"_s);
    ASSERT_TRUE(started) << windowNames().join(u", ").toStdString();
    screenshot(u"getting-started"_s);
    click(*started, kStartedClose);
    for (const char* database : {"ambrelitems", "ambrelusers", "ambrellog", "ambrelloc"}) {
        EXPECT_TRUE(QFile::exists(QDir(home_.path()).filePath(QString::fromLatin1(database) + u".amb"_s))) << database;
    }
    // Through the settings pages to the finish page and its OK.
    for (int page = 0; page < 12 && !waitUntilGone(*welcome, 300); ++page) {
        if (page == 0) screenshot(u"default-settings"_s);
        click(*welcome, kNext);
        click(*welcome, kFinish);
    }
    ASSERT_TRUE(waitUntilGone(*welcome));
    screenshot(u"home"_s);
    EXPECT_EQ(windowNames(), QStringList{u"Orvandel Ambrel"_s});

    // A user on the user page, then an item on the item page (leaving the user page saves it).
    activate(*main);
    keys({u"ctrl+alt+n"_s});
    type(u"U100"_s);
    for (const QString& field : {u"Mr"_s, u"Bob"_s, u"Khan"_s, u"Volunteer"_s}) {
        keys({u"Tab"_s});
        type(field);
    }
    screenshot(u"new-user"_s);
    keys({u"ctrl+n"_s});
    type(u"A100"_s);
    keys({u"Tab"_s});
    type(u"Cordless drill"_s);
    screenshot(u"new-item"_s);
    keys({u"ctrl+n"_s});
    type(u"A200"_s);
    keys({u"Tab"_s});
    type(u"Hand saw"_s);

    // Booked out by typing the IDs with Return, and the due-back date taken with Return.
    keys({u"ctrl+b"_s});
    EXPECT_EQ(query(u"ambrelusers"_s, u"select userfield0, userfield1, userfield2, userfield3 from users"_s),
              QStringList{u"U100|Mr|Bob|Khan"_s});
    EXPECT_EQ(query(u"ambrelitems"_s, u"select itemfield0, itemfield1 from items order by itemfield0"_s),
              (QStringList{u"A100|Cordless drill"_s, u"A200|Hand saw"_s}));
    type(u"U100"_s);
    keys({u"Return"_s});
    type(u"A100"_s);
    keys({u"Return"_s});
    screenshot(u"booking-out"_s);
    keys({u"Return"_s});
    screenshot(u"booked-out"_s);
    EXPECT_EQ(query(u"ambrellog"_s, u"select itemid, userid, username from curlist"_s),
              QStringList{u"A100|U100|Mr Bob Khan"_s});
    EXPECT_EQ(query(u"ambrelitems"_s, u"select itemfield7, itemfield12 from items where itemfield0 = 'A100'"_s),
              QStringList{u"OUT|U100"_s});

    // Booked in the same way: the loan ends.
    type(u"U100"_s);
    keys({u"Return"_s});
    type(u"A100"_s);
    keys({u"Return"_s});
    screenshot(u"booked-in"_s);
    EXPECT_EQ(query(u"ambrellog"_s, u"select itemid from curlist"_s), QStringList());
    EXPECT_EQ(query(u"ambrellog"_s, u"select status, itemid, userid from log order by rowid"_s),
              (QStringList{u"OUT|A100|U100"_s, u"IN|A100|U100"_s}));

    // Out again, to be seen in the registers.
    type(u"U100"_s);
    keys({u"Return"_s});
    type(u"A200"_s);
    keys({u"Return"_s, u"Return"_s});
    EXPECT_EQ(query(u"ambrellog"_s, u"select itemid, userid from curlist"_s), QStringList{u"A200|U100"_s});

    // The item register; its first row opened, then the item pages stepped through from the
    // Search menu.
    keys({u"ctrl+i"_s});
    screenshot(u"item-register"_s);
    xdotool({u"mousemove"_s, u"--window"_s, *main, QString::number(kFirstRow.x()), QString::number(kFirstRow.y()),
             u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
    settle();
    screenshot(u"item-page"_s);
    for (const char* step : {"next", "previous"}) {
        click(*main, kSearchMenu);
        // Find in Users, Find in Items, Show Next Set Of Records, Show Previous Set Of Records.
        keys({u"Down"_s, u"Down"_s, u"Down"_s});
        if (QByteArray(step) == "previous") keys({u"Down"_s});
        screenshot(u"search-menu-"_s + QString::fromLatin1(step));
        keys({u"Return"_s});
        screenshot(u"item-page-"_s + QString::fromLatin1(step));
    }
    keys({u"ctrl+m"_s});
    keys({u"ctrl+u"_s});
    screenshot(u"user-register"_s);
    EXPECT_EQ(windowNames(), QStringList{u"Orvandel Ambrel"_s});
    // The pages left on the way kept the bookings: the item that was saved from its page and then
    // booked out is still out.
    EXPECT_EQ(query(u"ambrelitems"_s, u"select itemfield0, itemfield7, itemfield12 from items order by itemfield0"_s),
              (QStringList{u"A100|IN|"_s, u"A200|OUT|U100"_s}));

    // Quit's shortcut ends the program normally.
    keys({u"ctrl+q"_s});
    ASSERT_TRUE(program_.waitForFinished(60000)) << windowNames().join(u", ").toStdString();
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(QDir(home_.path()).filePath(u"Preferences/AMPrefs.prf"_s)));

    // The second start takes the normal road: the main window (and the getting-started page it
    // keeps offering), no welcome page, everything still there.
    startProgram();
    const std::optional<QString> again = waitForWindow(u"Orvandel Ambrel"_s);
    if (!again) screenshot(u"second-start-missing"_s);
    ASSERT_TRUE(again) << program_.readAll().toStdString() << windowNames().join(u", ").toStdString();
    const std::optional<QString> startedAgain = waitForWindow(u"Getting Started"_s, 15000);
    screenshot(u"second-start"_s);
    if (startedAgain) click(*startedAgain, kStartedClose);
    EXPECT_EQ(windowNames(), QStringList{u"Orvandel Ambrel"_s});
    activate(*again);
    keys({u"ctrl+o"_s});
    screenshot(u"second-start-overdue"_s);
    keys({u"ctrl+i"_s});
    screenshot(u"second-start-item-register"_s);
    EXPECT_EQ(query(u"ambrellog"_s, u"select itemid, userid from curlist"_s), QStringList{u"A200|U100"_s});
    EXPECT_EQ(query(u"ambrelitems"_s, u"select itemfield7, itemfield12 from items where itemfield0 = 'A200'"_s),
              QStringList{u"OUT|U100"_s});
    keys({u"ctrl+q"_s});
    ASSERT_TRUE(program_.waitForFinished(60000));
    EXPECT_EQ(program_.exitCode(), 0);
}

}  // namespace

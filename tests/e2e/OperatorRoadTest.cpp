// The shipped program as a newcomer meets it: ambrelapp started in an empty application folder on a
// desktop with a window manager, driven only through the X server (xdotool's clicks and keys): the
// set-up through "Setup Ambrel", a user and an item made on their pages, the camera window, the item
// booked out and in by typing the IDs with Return, a message box, the records stepped through from
// the Search menu, the item's print menu, the thermal printer window, a register, Quit's shortcut,
// and a second start on the normal road with the main window kept where it no longer fits, driven
// from the Getting Started window in front; and "Setup Database" of a running program on a MariaDB
// server that holds none of the databases. Every window opens inside the screen. Each step leaves a
// screenshot in build/pictures/operator-*.png for a person to look at.
#include "Controls.h"
#include "RoadTest.h"

#include "data/TestBackends.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

// Window coordinates of the controls the road uses, from the windows' control tables.
constexpr QPoint kSetupAmbrel{254, 392};    // settings window, welcome page: Box2 27
constexpr QPoint kSetupDatabase{717, 376};  // settings window, database page: Box2 26
constexpr QPoint kNext{754, 429};           // settings window: Box2 24 "Next >"
constexpr QPoint kDatabases{83, 43};        // settings window: Box2 23 "Databases"
constexpr QPoint kBackEnd{408, 144};        // settings window, database page: PopupMenu11
constexpr QPoint kHost{700, 199};           // settings window, database page: mainprefs 11
constexpr QPoint kUserName{700, 226};       // settings window, database page: mainprefs 15
constexpr QPoint kPassword{700, 254};       // settings window, database page: mainprefs 16
// Settings window, database page: mainprefs 17 to 21, the item, user, location, log and disp names.
constexpr std::array<QPoint, 5> kDatabaseNames{{{403, 215}, {403, 244}, {403, 272}, {404, 302}, {404, 331}}};
constexpr QPoint kFinish{754, 466};     // settings window, finish page: Box2 1 "OK"
constexpr QPoint kSearchMenu{182, 10};  // main window: the menu bar's "Search"
// The main window's controls, from its tables, below its menu bar.
constexpr QPoint kViewExport{867, 169 + kMenuBar};   // reports page: Box4 1 "View/Export"
constexpr QPoint kPrint{738, 199 + kMenuBar};        // reports page, start and repeat: Box4 2 "Print"
constexpr QPoint kEmptyCanvas{560, 480 + kMenuBar};  // reports page canvas: below the layout's rows
// The main window's content lies under its menu bar, 19 high.
constexpr QPoint kItemPrint{99, 584};        // main window, item page: Box4 30 "Print"
constexpr QPoint kCameraCancel{594, 466};    // Webcam Import: PushButton4 "Cancel"
constexpr QPoint kThermalOptions{345, 155};  // thermal printer window: PopupArrow2

class OperatorRoadTest : public ambrel::e2e::RoadTest {
protected:
    OperatorRoadTest() : RoadTest(u"operator"_s) {}

    void startProgram() { desktop_.start(program_, home_.path()); }

    // The road reads as an operator's steps: the desktop's own tools under short names.
    QString xdotool(const QStringList& arguments) { return desktop_.xdotool(arguments); }
    QString xprop(const QStringList& arguments) { return desktop_.run(u"xprop"_s, arguments); }
    QList<std::pair<QString, QString>> windows() { return desktop_.windows(); }
    QStringList windowNames() { return desktop_.windowNames(); }
    std::optional<QString> waitForWindow(const QString& name, int milliseconds = 60000) {
        return desktop_.waitForWindow(name, milliseconds);
    }
    bool waitUntilGone(const QString& id, int milliseconds = 10000) { return desktop_.waitUntilGone(id, milliseconds); }
    void click(const QString& window, QPoint at) { desktop_.click(window, at); }
    void keys(const QStringList& keys) { desktop_.keys(keys); }
    void type(const QString& text) { desktop_.type(text); }
    void activate(const QString& window) { desktop_.activate(window); }
    static void settle() { ambrel::e2e::Desktop::settle(); }
    void screenshot(const QString& step) { desktop_.screenshot(step); }

    // The reports page as the operator uses it: a layout chosen from the page's menus, the page left
    // and entered again, the layout exported and printed (the bytes read back), the designer's
    // palette over a selection, and the home page's popular reports.
    void reportsRoad(const QString& main) {
        keys({u"ctrl+m"_s});
        click(main, kReportsLabels);
        click(main, kChooseType);
        keys({u"Down"_s, u"Return"_s});  // "Reports"
        click(main, kChooseLayout);
        // Address Label, Invoice, Item List.
        keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        screenshot(u"reports-item-list"_s);
        keys({u"ctrl+i"_s});
        keys({u"ctrl+m"_s});
        click(main, kReportsLabels);
        screenshot(u"reports-entered-again"_s);

        // Exported through the save dialog, to a file of its own.
        const QString csv = QDir(home_.path()).filePath(u"items.csv"_s);
        click(main, kViewExport);
        keys({u"Down"_s, u"Down"_s, u"Return"_s});
        const std::optional<QString> save = waitForWindow(u"Save As"_s, 20000);
        EXPECT_TRUE(save) << windowNames().join(u", ").toStdString();
        keys({u"ctrl+a"_s});
        type(csv);
        keys({u"Return"_s});
        const QByteArray exported = waitForFile(csv, [](const QByteArray& bytes) { return bytes.endsWith("\r\n"); });
        // The layout's headings, then its columns of every item as the database holds them: the
        // category under "Category".
        QByteArray expected = "\"ID\",\"Description\",\"Category\",\"Status\",\"Held By\",\r\n";
        const QStringList rows = query(u"ambrelitems"_s,
                                       u"select itemfield0, itemfield1, itemfield16, itemfield7, "
                                       "itemfield12 from items order by itemfield0"_s);
        EXPECT_EQ(rows.size(), 2);
        for (const QString& row : rows) expected += "\"" + row.split(u'|').join(u"\",\""_s).toUtf8() + "\"\r\n";
        EXPECT_EQ(exported.toStdString(), expected.toStdString());

        // Printed through the print dialog, to its PDF file.
        const QString pdf = QDir(home_.path()).filePath(u"items.pdf"_s);
        click(main, kPrint);
        keys({u"Down"_s, u"Return"_s});  // "Print"
        const QByteArray job = printToFile(pdf, u"print-dialog"_s);
        EXPECT_TRUE(job.startsWith("%PDF-"));
        const QString text = pdfText(job);
        EXPECT_TRUE(text.contains(u"Item Register"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"Cordless Drill"_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"U100"_s)) << text.toStdString();

        // The designer: the title selected, the palette above the main window after every click.
        click(main, kEdit);
        // Adjust Margins, Set As Default Layout, Create or Edit QuickReport/Label, Edit Layout.
        keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        const std::optional<QString> palette = waitForWindow(u"Properties"_s, 20000);
        ASSERT_TRUE(palette) << windowNames().join(u", ").toStdString();
        // A tool window of the main window, which no one maximises.
        EXPECT_TRUE(xprop({u"-id"_s, *palette, u"_NET_WM_WINDOW_TYPE"_s}).contains(u"_NET_WM_WINDOW_TYPE_UTILITY"_s));
        EXPECT_TRUE(xprop({u"-id"_s, *palette, u"WM_TRANSIENT_FOR"_s}).contains(u"window id"_s));
        EXPECT_FALSE(xprop({u"-id"_s, *palette, u"_NET_WM_ALLOWED_ACTIONS"_s}).contains(u"MAXIMIZE"_s));
        click(main, kItemListTitle);
        screenshot(u"palette-over-selection"_s);
        expectInsideTheScreen(*palette, "Properties");
        EXPECT_TRUE(above(*palette, main));
        click(main, kEmptyCanvas);
        click(main, kItemListTitle);
        EXPECT_TRUE(above(*palette, main));
        screenshot(u"palette-after-clicks"_s);
        click(main, kEdit);
        keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});  // Save Layout
        EXPECT_TRUE(waitUntilGone(*palette));

        // The home page's popular reports.
        keys({u"ctrl+m"_s});
        click(main, kPopular);
        screenshot(u"popular-menu"_s);
        // Current Loans, Item List, Items Out.
        keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        screenshot(u"popular-items-out"_s);
        // A double click on its row (the holder's ID first) opens the item lent.
        xdotool({u"mousemove"_s, u"--window"_s, main, QString::number(kFirstRow.x()), QString::number(kFirstRow.y()),
                 u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
        settle();
        screenshot(u"popular-items-out-opened"_s);
    }

    bool above(const QString& upper, const QString& lower) { return desktop_.above(upper, lower); }

    using Placement = ambrel::e2e::Desktop::Placement;
    Placement placement(const QString& id) { return desktop_.placement(id); }
    void expectInsideTheScreen(const QString& id, const char* what) {
        const Placement placed = placement(id);
        EXPECT_TRUE(placed.area.contains(placed.frame))
            << what << " at " << placed.frame.x() << "," << placed.frame.y() << " " << placed.frame.width() << "x"
            << placed.frame.height() << " on " << placed.area.width() << "x" << placed.area.height();
    }

    // A window that the road opened: waited for, pictured once `prepare` has acted on it, whole on
    // the screen, and closed with its button at `close`; the main window is active again.
    void lookAtAndClose(const QString& name, const QString& step, QPoint close, const QString& main,
                        const std::function<void(const QString&)>& prepare = {}) {
        const std::optional<QString> opened = waitForWindow(name, 15000);
        ASSERT_TRUE(opened) << name.toStdString() << " among " << windowNames().join(u", ").toStdString();
        settle();
        if (prepare) prepare(*opened);
        screenshot(step);
        expectInsideTheScreen(*opened, name.toUtf8().constData());
        click(*opened, close);
        ASSERT_TRUE(waitUntilGone(*opened));
        activate(main);
    }

    QStringList query(const QString& database, const QString& statement) {
        return ambrel::e2e::queryDatabase(home_.path(), database, statement);
    }

    int shots_ = 0;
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
    // The databases are made, and the set-up says so; then the getting-started page comes up on its
    // own.
    const std::optional<QString> made = waitForMessage(*main, {*welcome});
    ASSERT_TRUE(made) << windowNames().join(u", ").toStdString();
    desktop_.settle(*made);
    screenshot(u"databases-made"_s);
    // "... now creating tables" is gone before the message that they were made.
    for (const auto& [id, name] : others(*main, {*welcome, *made})) {
        EXPECT_FALSE(desktop_.isBusyWindow(id)) << "a busy window stands behind the message: " << name.toStdString();
    }
    activate(*made);
    keys({u"Return"_s});
    ASSERT_TRUE(waitUntilGone(*made));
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
    expectInsideTheScreen(*main, "the main window");

    // The File menu: its separator is a line alone.
    activate(*main);
    click(*main, kFileMenu);
    screenshot(u"file-menu"_s);
    keys({u"Escape"_s});

    // A user on the user page, then an item on the item page (leaving the user page saves it).
    keys({u"ctrl+alt+n"_s});
    type(u"U100"_s);
    for (const QString& field : {u"Mr"_s, u"Bob"_s, u"Khan"_s, u"Volunteer"_s}) {
        keys({u"Tab"_s});
        type(field);
    }
    screenshot(u"new-user"_s);
    // The camera window opens whole on the screen, wherever the window manager puts it.
    click(*main, kUserPhotograph);
    lookAtAndClose(u"Webcam Import"_s, u"camera-window"_s, kCameraCancel, *main);
    keys({u"ctrl+n"_s});
    type(u"A100"_s);
    keys({u"Tab"_s});
    type(u"Cordless drill"_s);
    screenshot(u"new-item"_s);
    keys({u"ctrl+n"_s});
    type(u"A200"_s);
    keys({u"Tab"_s});
    type(u"Hand saw"_s);

    // Booked out by typing the IDs with Return, and the due-back date taken with Return. Auto-
    // capitalise reached the descriptions that the cursor was still in at Ctrl+N and Ctrl+B.
    keys({u"ctrl+b"_s});
    EXPECT_EQ(query(u"ambrelusers"_s, u"select userfield0, userfield1, userfield2, userfield3 from users"_s),
              QStringList{u"U100|Mr|Bob|Khan"_s});
    EXPECT_EQ(query(u"ambrelitems"_s, u"select itemfield0, itemfield1 from items order by itemfield0"_s),
              (QStringList{u"A100|Cordless Drill"_s, u"A200|Hand Saw"_s}));
    type(u"U100"_s);
    keys({u"Return"_s});
    // An item that is not on file: the box is as wide as its title, whole on the screen.
    type(u"A999"_s);
    keys({u"Return"_s});
    const std::optional<QString> box = waitForWindow(u"Ambrel"_s, 15000);
    ASSERT_TRUE(box) << windowNames().join(u", ").toStdString();
    screenshot(u"no-such-item"_s);
    const Placement boxPlaced = placement(*box);
    expectInsideTheScreen(*box, "the message box");
    // Its title in the window manager's bold face, and room for the four buttons of its title bar.
    const int title = QFontMetrics(QFont(u"Sans"_s, 8, QFont::Bold)).horizontalAdvance(u"Ambrel"_s);
    EXPECT_GE(boxPlaced.frame.width(), title + 4 * boxPlaced.titleBar + 8) << "title bar " << boxPlaced.titleBar;
    keys({u"Return"_s});
    ASSERT_TRUE(waitUntilGone(*box));
    activate(*main);
    keys({u"ctrl+a"_s});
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
    // The item page's Print drops its menu, the item's own label first.
    const QStringList before = windowNames();
    click(*main, kItemPrint);
    screenshot(u"item-print-menu"_s);
    EXPECT_EQ(windowNames().size(), before.size() + 1) << "the Print menu";
    keys({u"Escape"_s});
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
    // The thermal printer window, from the reports page and the File menu, with its options open:
    // every row of its lists can be read.
    keys({u"ctrl+r"_s});
    click(*main, kFileMenu);
    // New Item, New User, Print, Print To Thermal Printer.
    keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
    lookAtAndClose(u"Orvandel Thermal Printing"_s, u"thermal-options"_s, kThermalClose, *main,
                   [this](const QString& thermal) { click(thermal, kThermalOptions); });
    keys({u"ctrl+m"_s});
    keys({u"ctrl+u"_s});
    screenshot(u"user-register"_s);
    EXPECT_EQ(windowNames(), QStringList{u"Orvandel Ambrel"_s});
    // The pages left on the way kept the bookings: the item that was saved from its page and then
    // booked out is still out.
    EXPECT_EQ(query(u"ambrelitems"_s, u"select itemfield0, itemfield7, itemfield12 from items order by itemfield0"_s),
              (QStringList{u"A100|IN|"_s, u"A200|OUT|U100"_s}));

    reportsRoad(*main);

    // Quit's shortcut ends the program normally.
    keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000)) << windowNames().join(u", ").toStdString();
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(QDir(home_.path()).filePath(u"Preferences/AMPrefs.prf"_s)));

    // The second start takes the normal road: the main window (and the getting-started page it
    // keeps offering), no welcome page, everything still there. The main window's place, kept from
    // a larger screen, would leave part of it off this one: it comes in.
    QStringList records = settingsRecords();
    ASSERT_EQ(records.size(), 162);
    records[60] = u"600"_s;  // record 61, the main window's left
    records[61] = u"450"_s;  // record 62, its top
    writeSettingsRecords(records);
    startProgram();
    const std::optional<QString> again = waitForWindow(u"Orvandel Ambrel"_s);
    if (!again) screenshot(u"second-start-missing"_s);
    ASSERT_TRUE(again) << program_.readAll().toStdString() << windowNames().join(u", ").toStdString();
    const std::optional<QString> startedAgain = waitForWindow(u"Getting Started"_s, 15000);
    ASSERT_TRUE(startedAgain) << windowNames().join(u", ").toStdString();
    settle();
    screenshot(u"second-start"_s);
    expectInsideTheScreen(*again, "the main window");
    expectInsideTheScreen(*startedAgain, "Getting Started");

    // The menu bar's shortcuts act from the Getting Started window in front: the booking page's
    // shorter window shows that Book In-Out reached the main window.
    activate(*startedAgain);
    EXPECT_EQ(xdotool({u"getactivewindow"_s}), *startedAgain);
    const int homeHeight = placement(*again).frame.height();
    keys({u"ctrl+b"_s});
    screenshot(u"second-start-booking-from-getting-started"_s);
    EXPECT_LT(placement(*again).frame.height(), homeHeight);
    keys({u"ctrl+o"_s});
    screenshot(u"second-start-overdue"_s);
    keys({u"ctrl+i"_s});
    screenshot(u"second-start-item-register"_s);
    EXPECT_EQ(query(u"ambrellog"_s, u"select itemid, userid from curlist"_s), QStringList{u"A200|U100"_s});
    EXPECT_EQ(query(u"ambrelitems"_s, u"select itemfield7, itemfield12 from items where itemfield0 = 'A200'"_s),
              QStringList{u"OUT|U100"_s});

    // Quit's shortcut from the Getting Started window ends the program, which saves its settings.
    const QString settingsFile = QDir(home_.path()).filePath(u"Preferences/AMPrefs.prf"_s);
    ASSERT_TRUE(QFile::remove(settingsFile));
    activate(*startedAgain);
    EXPECT_EQ(xdotool({u"getactivewindow"_s}), *startedAgain);
    keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000)) << windowNames().join(u", ").toStdString();
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(settingsFile));
}

}  // namespace

namespace {

// "Setup Database" of a running program on a MariaDB server that holds none of the databases: it
// makes them and says so in one message, and none says they cannot be reached.
TEST_F(OperatorRoadTest, SetupDatabaseOnAServerWithoutTheDatabasesMakesThemAndSaysSo) {
    ambrel::testing::MariaDb server;
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    QStringList names;
    for (const char* name : {"items", "users", "loc", "log", "disp"}) {
        names.append(ambrel::testing::uniqueDatabaseName(QString::fromLatin1(name)));
    }
    const std::optional<QString> settings = openSettings(main);
    ASSERT_TRUE(settings);
    click(*settings, kDatabases);
    click(*settings, kBackEnd);
    keys({u"Down"_s, u"Return"_s});  // "mySQL"
    const auto fill = [&](QPoint field, const QString& text) {
        click(*settings, field);
        keys({u"ctrl+a"_s});
        type(text);
    };
    fill(kHost, server.hostAndPort());
    fill(kUserName, server.user());
    fill(kPassword, server.password());
    for (std::size_t n = 0; n < kDatabaseNames.size(); ++n) fill(kDatabaseNames.at(n), names.at(qsizetype(n)));
    screenshot(u"database-page-mysql"_s);
    click(*settings, kSetupDatabase);

    // What the set-up tells, its busy window gone before it.
    const std::optional<QString> told = waitForMessage(main, {*settings});
    ASSERT_TRUE(told) << windowNames().join(u", ").toStdString();
    desktop_.settle(*told);
    screenshot(u"databases-made-on-the-server"_s);
    for (const auto& [id, name] : others(main, {*settings, *told})) {
        EXPECT_FALSE(desktop_.isBusyWindow(id)) << "a busy window stands behind the message: " << name.toStdString();
    }
    activate(*told);
    keys({u"Return"_s});
    ASSERT_TRUE(waitUntilGone(*told));
    // Nothing more to read (no message that the databases could not be reached); the start that the
    // set-up runs shows the getting-started page as every start does, the last of what it shows.
    const std::optional<QString> started = desktop_.waitForWindow(u"Getting Started"_s, 30000, program_.processId());
    ASSERT_TRUE(started) << windowNames().join(u", ").toStdString();
    click(*started, kStartedClose);
    EXPECT_TRUE(nothingMoreComes(main, {*settings})) << windowNames().join(u", ").toStdString();
    screenshot(u"databases-made-settings-window"_s);
    for (qsizetype n = 0; n < 4; ++n) {
        EXPECT_TRUE(server.exec(u"use `%1`"_s.arg(names.at(n))));
        EXPECT_TRUE(server.column(u"show tables"_s).contains(u"schemaversion"_s)) << names.at(n).toStdString();
    }
    for (qsizetype n = 0; n < 4; ++n) server.exec(u"drop database if exists `%1`"_s.arg(names.at(n)));
}

}  // namespace

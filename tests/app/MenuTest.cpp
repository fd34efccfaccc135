// The menu bar: every item with its shortcut, each item reaching its handler, the captions built
// from the record titles and the booking mode, and the user levels' effect on the main window.
#include "app/ShellFixture.h"

#include "app/App.h"
#include "app/Captions.h"
#include "app/Menu.h"
#include "app/ShellCalls.h"
#include "app/UserLevels.h"
#include "app/splashscreen.h"
#include "core/Init.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/SettingsFile.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/thermal/ThermalWin.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace ambrel::app::test {
namespace {

// Each test works on a main window that carries the program's menu bar. Items are looked up and
// chosen by their internal names. What a command sets off is then read from the fixture's recorded
// calls, the responder's messages or the state of a window. Only the backup test calls start();
// the others use the window as SetUp leaves it.
class MenuTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The base set-up has to run first, since this line already uses the main window.
        mainWindow().setMenuBar(&Menu::bar());
    }
    // The argument is the item's name, such as "FileNew", and not its caption: captions change
    // with the record titles and the booking mode, while names stay the same.
    QString text(const char* item) { return Menu::item(QString::fromLatin1(item))->text(); }
    bool choose(const char* item) { return App::instance().chooseMenuItem(QString::fromLatin1(item)); }
    // Stores the mode and then has the captions built again. The record titles are read in the
    // same step, so a test must assign init::data1title and the others before it calls this.
    void caption(int bookingmode) {
        init::prefsdictionary.setValue(QStringLiteral("bookingmode"), bookingmode);
        applyRecordTitles(mainWindow());
    }
};

// Opens the file URLs that the program hands to the system's viewer, for the test to read.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Holds one entry for each call of the handler, so its size also tells how often a URL was
    // opened.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices calls its handler by method name through Qt's meta-object system. It
    // therefore has to be a slot that takes a QUrl, in a class with Q_OBJECT, and the .moc file
    // must be included at the end.
    void open(const QUrl& url) { opened << url; }
};

// Compares each menu's complete list of texts in order, so an added, lost or moved item fails. The
// texts are those from before caption() runs: "Item Details" here reads "Item Register" after
// caption(0).
TEST_F(MenuTest, EveryItemStandsInItsMenuWithItsShortcut) {
    struct Row {
        const char* menu;
        std::vector<const char*> items;
    };
    // A "-" stands for a separator; the loop below turns real separators into the same sign before
    // it compares.
    const std::vector<Row> menus = {
        {"File", {"New Item", "New User", "Print", "Print To Thermal Printer", "Backup Databases Now", "-", "Quit"}},
        {"Edit", {"Cut", "Copy", "Paste", "Clear"}},
        {"Navigation",
         {"Go to Main Menu", "Book In-Out", "-", "List Overdue Items", "Item Details", "User Details", "Preferences",
          "Reports", "Location Details", "Set Location"}},
        {"Search",
         {"Find in Users", "Find in Items", "Show Next Set Of Records", "Show Previous Set Of Records",
          "Search for item details on internet"}},
        {"Help", {"View PDF manual", "View QuickStart Window", "About Ambrel"}},
    };
    const QList<QAction*> bar = Menu::bar().actions();
    // This must stop the test on a mismatch, because the loop below uses the index of each
    // expected menu on the bar as well.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(menus.size()));
    for (std::size_t m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(bar[static_cast<qsizetype>(m)]->text(), QString::fromLatin1(menus[m].menu));
        QStringList texts;
        for (const QAction* item : bar[static_cast<qsizetype>(m)]->menu()->actions()) {
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
            // A separator with a text draws it as a row of its own beside the line.
            if (item->isSeparator()) {
                EXPECT_EQ(item->text(), QString());
            }
        }
        QStringList expected;
        for (const char* item : menus[m].items) expected << QString::fromLatin1(item);
        EXPECT_EQ(texts, expected);
    }
    // "Cmd" is Ctrl, "Option" is Alt; the others keep their key.
    const std::vector<std::pair<const char*, const char*>> shortcuts = {
        {"FileNew", "Ctrl+N"},
        {"FileUser", "Ctrl+Alt+N"},
        {"FilePrint", "Ctrl+P"},
        {"fileQuit", "Ctrl+Q"},
        {"EditCut", "Ctrl+X"},
        {"EditCopy", "Ctrl+C"},
        {"EditPaste", "Ctrl+V"},
        {"NavigationGotoMainMenu", "Ctrl+M"},
        {"NavigationBookInOut", "Ctrl+B"},
        {"NavigationListOverdueItems", "Ctrl+O"},
        {"NavigationItemDetails", "Ctrl+I"},
        {"NavigationUserDetails", "Ctrl+U"},
        {"NavigationPreferences", "Ctrl+."},
        {"NavigationReports", "Ctrl+R"},
        {"NavigationLocation", "Ctrl+L"},
        {"NavigationSetLocation", "Ctrl+2"},
        {"SearchFindinUsers", "Ctrl+F"},
        {"SearchFindinItems", "Ctrl+G"},
        {"SearchShowNextSetOfRecords", "Ctrl+>"},
        {"SearchShowPreviousSetOfRecords", "Ctrl+<"},
        {"SearchSearchforitemoninternet", "Ctrl+1"},
        {"fileBackup", ""},
        {"EditClear", ""},
        {"HelpPDFmanual", ""},
        {"ViewQuickStart", ""},
        {"about", ""},
    };
    for (const auto& [item, keys] : shortcuts) {
        SCOPED_TRACE(item);
        // The portable form spells the keys the same on every platform, whereas the native form
        // may use other signs or translated names. An item without a shortcut gives an empty
        // string.
        EXPECT_EQ(Menu::item(QString::fromLatin1(item))->shortcut().toString(QKeySequence::PortableText),
                  QString::fromLatin1(keys));
    }
    // The bar is built once.
    EXPECT_EQ(&Menu::bar(), &App::instance().MenuBar());
}

// Each row puts a page on show, chooses a command and compares the complete list of recorded
// calls. The same command can lead to different calls, or to none, depending on the page.
TEST_F(MenuTest, PageCommandsReachTheMainWindowsSubsystems) {
    struct Case {
        const char* item;
        int page;  // the page on show before the command
        // An empty list means that the command must do nothing on that page.
        std::vector<const char*> expected;
        bool result;
    };
    // The record-set commands show the dependence on the page best: "next" gives buttonitems 8 on
    // page 3, buttonitems 1 on page 4 and buttonlayers 1 on page 5, while "previous" gives 9, 0
    // and 0. On pages 7 and 1 they call nothing.
    const std::vector<Case> cases = {
        {"NavigationListOverdueItems", 0, {"dobuttons 1"}, false},
        {"NavigationItemDetails", 0, {"dobuttons 3"}, false},
        {"NavigationUserDetails", 0, {"dobuttons 5"}, false},
        {"NavigationLocation", 0, {"dobuttons 12"}, false},
        {"NavigationSetLocation", 0, {"dobuttons 14"}, false},
        {"NavigationReports", 0, {"dobuttons 8"}, false},
        {"FileNew", 0, {"dobuttons 4"}, false},
        {"FileUser", 0, {"dobuttons 6"}, false},
        {"NavigationPreferences", 0, {"dopreferences General Preferences"}, false},
        {"SearchShowNextSetOfRecords", 3, {"buttonitems 8"}, false},
        {"SearchShowNextSetOfRecords", 4, {"buttonitems 1"}, false},
        {"SearchShowNextSetOfRecords", 5, {"buttonlayers 1"}, false},
        {"SearchShowNextSetOfRecords", 7, {}, false},
        {"SearchShowPreviousSetOfRecords", 3, {"buttonitems 9"}, false},
        {"SearchShowPreviousSetOfRecords", 4, {"buttonitems 0"}, false},
        {"SearchShowPreviousSetOfRecords", 5, {"buttonlayers 0"}, false},
        {"SearchShowPreviousSetOfRecords", 1, {}, false},
        {"FilePrint", 2, {"doeditlayouts 32 Print"}, false},
        {"FilePrint", 4, {"printcurrentitem 0"}, false},
        {"FilePrint", 0, {}, false},
        {"FilePrintToThermalPrinter", 0, {}, false},
        {"SearchSearchforitemoninternet", 4, {"ilookup 9780000000002"}, false},
        {"SearchSearchforitemoninternet", 0, {}, false},
    };
    // The internet search takes its argument from this field. The text stays in place for all
    // rows, so the search row on page 0 shows that the page, and not an empty field, keeps the
    // call from being made.
    mainWindow().Itemfield(0)->setText(QStringLiteral("9780000000002"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " on page " + std::to_string(c.page));
        // The list grows with each command and has to be emptied per row. It is emptied before the
        // page changes, so a call caused by the page change itself would also fail the row.
        calls.clear();
        mainWindow().TabPanel1().setValue(c.page);
        EXPECT_EQ(choose(c.item), c.result);
        QStringList expected;
        for (const char* call : c.expected) expected << QString::fromLatin1(call);
        EXPECT_EQ(calls, expected);
    }
}

// The command returns false whether or not it opens the window, so only the window's existence
// tells the two pages apart: none on page 0, one on page 2.
TEST_F(MenuTest, PrintToThermalPrinterShowsTheThermalPrinterWindowFromTheReportsPage) {
    ui::installThermalPrinting();
    mainWindow().TabPanel1().setValue(0);
    EXPECT_FALSE(choose("FilePrintToThermalPrinter"));
    EXPECT_EQ(platform::existingInstance<ui::ThermalWin>(), nullptr);
    mainWindow().TabPanel1().setValue(2);
    EXPECT_FALSE(choose("FilePrintToThermalPrinter"));
    // This lookup does not create a window, as the null result on page 0 shows, so a window found
    // here was opened by the command.
    ui::ThermalWin* window = platform::existingInstance<ui::ThermalWin>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->contentSize(), QSize(ui::ThermalWin::kWidth, ui::ThermalWin::kCompactHeight));
    window->close();
}

TEST_F(MenuTest, BookingCommandsFollowTheBookingModeAndTheReaderSetting) {
    struct Case {
        int bookingmode;
        bool reader;
        const char* item;
        // Empty when the command must call nothing.
        QString expected;
    };
    // Without the reader the commands go to dobuttons: 0 in modes 0 and 9, 60 for booking in mode
    // 4, 61 for NavBookout in mode 7. With the reader they go to mobileimport with 0 or 1. In mode
    // 0 NavBookout is a separator, so choosing it calls nothing.
    const std::vector<Case> cases = {
        {0, false, "NavigationBookInOut", QStringLiteral("dobuttons 0")},
        {0, true, "NavigationBookInOut", QStringLiteral("mobileimport 1")},
        {9, false, "NavigationBookInOut", QStringLiteral("dobuttons 0")},
        {9, true, "NavigationBookInOut", QStringLiteral("mobileimport 0")},
        {4, false, "NavigationBookInOut", QStringLiteral("dobuttons 60")},
        {5, true, "NavigationBookInOut", QStringLiteral("mobileimport 0")},
        {7, false, "NavBookout", QStringLiteral("dobuttons 61")},
        {8, true, "NavBookout", QStringLiteral("mobileimport 1")},
        {0, false, "NavBookout", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bookingmode);
        calls.clear();
        init::prefsdictionary.setValue(QStringLiteral("mobilereaderscreen"), c.reader);
        // The captions must be rebuilt before the command is chosen, because the argument of
        // mobileimport depends on the caption's text, as the last part of this test shows.
        caption(c.bookingmode);
        choose(c.item);
        // An empty expectation has to become an empty list; a list holding one empty string would
        // not equal it.
        EXPECT_EQ(calls, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
    }
    // An item title holding "book" makes the process caption hold it too.
    init::data1title = QStringLiteral("book");
    // In the table above, mode 9 with the reader gave mobileimport 0. The mode and the reader
    // setting are the same here and only the title differs, yet the argument becomes 1.
    init::prefsdictionary.setValue(QStringLiteral("mobilereaderscreen"), true);
    caption(9);
    calls.clear();
    choose("NavigationBookInOut");
    EXPECT_EQ(calls, QStringList{QStringLiteral("mobileimport 1")});
}

// Goes from the default titles in mode 0 to other titles in modes 4 and 9, then back to mode 0, so
// that it also covers what a change of mode must undo.
TEST_F(MenuTest, CaptionsFollowTheRecordTitles) {
    caption(0);
    EXPECT_EQ(text("FileNew"), QStringLiteral("New Item"));
    EXPECT_EQ(text("SearchSearchforitemoninternet"), QStringLiteral("Search The Internet For Item Details"));
    EXPECT_EQ(text("NavigationItemDetails"), QStringLiteral("Item Register"));
    EXPECT_EQ(text("NavigationLocation"), QStringLiteral("Location Register"));
    EXPECT_EQ(text("NavigationListOverdueItems"), QStringLiteral("List Overdue Items"));
    EXPECT_EQ(text("NavigationBookInOut"), QStringLiteral("Book Items In/Out to Users"));
    EXPECT_TRUE(Menu::item(u"NavBookout")->isSeparator());
    ui::MainWindow& w = mainWindow();
    EXPECT_EQ(w.control(u"Box2", 2)->text(), QStringLiteral("Items"));
    EXPECT_EQ(w.ScreenText(9)->text(), QStringLiteral("Items Currently With This User"));
    EXPECT_EQ(w.ScreenText(14)->text(), QStringLiteral("Items Currently At This Location"));

    // Lower-case titles, one of them with two words, show how captions are formed: "tool bag"
    // becomes "Tool Bags", with each word capitalised and the plural added, while "Set Class"
    // keeps the singular.
    init::data1title = QStringLiteral("tool bag");
    init::data2title = QStringLiteral("person");
    init::data3title = QStringLiteral("class");
    caption(4);
    EXPECT_EQ(text("SearchFindinUsers"), QStringLiteral("Find in Persons"));
    EXPECT_EQ(text("NavigationSetLocation"), QStringLiteral("Set Class"));
    // Mode 4 splits booking into two commands: this item books in, and NavBookout turns from a
    // separator into a real item with its own text and shortcut.
    EXPECT_EQ(text("NavigationBookInOut"), QStringLiteral("Book Tool Bags In from Persons"));
    EXPECT_EQ(text("NavBookout"), QStringLiteral("Book Tool Bags Out to Persons"));
    EXPECT_EQ(Menu::item(u"NavBookout")->shortcut().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+^"));
    EXPECT_EQ(w.control(u"Box3", 13)->text(), QStringLiteral("New Person"));
    EXPECT_EQ(w.ScreenText(9)->text(), QStringLiteral("Tool Bags Currently With This Person"));
    EXPECT_EQ(w.ScreenText(15)->text(), QStringLiteral("Current Persons For This Tool Bag"));
    // The hints keep the titles as stored.
    EXPECT_EQ(w.ScreenText(30)->text(),
              QStringLiteral("Click here to view tool bag details, what is where, or add a new tool bag"));

    init::data2title = QStringLiteral("room");
    caption(9);
    // The title and the mode have both changed since "With This Person" was checked, so this pins
    // the wording for "room" in mode 9.
    EXPECT_EQ(w.ScreenText(9)->text(), QStringLiteral("Tool Bags Currently At This Room"));
    EXPECT_EQ(text("NavigationBookInOut"), QStringLiteral("Process Tool Bags"));
    EXPECT_EQ(w.control(u"Box2", 0)->text(), QStringLiteral("Process"));
    // Back to a general mode: a separator again, with no keys that the menu would draw on the line.
    caption(0);
    EXPECT_TRUE(Menu::item(u"NavBookout")->isSeparator());
    EXPECT_EQ(text("NavBookout"), QString());
    EXPECT_TRUE(Menu::item(u"NavBookout")->shortcut().isEmpty());
}

TEST_F(MenuTest, FindCommandsPrepareTheSearchBoxWithoutChangingThePage) {
    mainWindow().TabPanel1().setValue(ui::MainWindow::BookingPage);
    // Leftover text, so that the check for an empty search box proves that the command cleared it.
    mainWindow().Search().setText(QStringLiteral("old"));
    choose("SearchFindinUsers");
    EXPECT_EQ(mainWindow().findtext().text(), QStringLiteral("Find User's Containing"));
    EXPECT_EQ(ui::recordPageState(mainWindow()).findctrl, 20);
    EXPECT_TRUE(mainWindow().Search().text().isEmpty());
    choose("SearchFindinItems");
    // The second command replaces the 20 that the user search left with 10 for items.
    EXPECT_EQ(ui::recordPageState(mainWindow()).findctrl, 10);
    EXPECT_EQ(mainWindow().TabPanel1().value(), ui::MainWindow::BookingPage);
}

TEST_F(MenuTest, TheManualOpensByItsFileUrlAndItsAbsenceIsSaid) {
    // The manual has not been written yet, so the command must report its absence and return
    // false.
    EXPECT_FALSE(choose("HelpPDFmanual"));
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("The pdf file is missing")});
    UrlCatcher catcher;
    // While this handler is set, file URLs go to the catcher and no viewer starts on the machine
    // that runs the tests.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    writeFile(QStringLiteral("AmbrelManual.pdf"), "%PDF-1.4");
    choose("HelpPDFmanual");
    // The handler points at a local object, so it is removed before that object goes out of scope.
    // It also comes before the ASSERT below, which would leave the test early on a failure.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].toLocalFile(), path(QStringLiteral("AmbrelManual.pdf")));
}

// Backup Databases Now says how it ended: where the copies went, or what failed and why.
TEST_F(MenuTest, BackupDatabasesNowSaysWhenItIsDoneAndWhenItFails) {
    // The connection file and the saved preferences have to be in place before start(), so that
    // the program comes up on embedded databases without its introduction window.
    writeEmbeddedConnectionFile();
    init::prefsdictionary.setValue(QStringLiteral("startedg"), false);
    ASSERT_TRUE(init::saveprefs().ok());
    start();
    // Drops anything said during start-up, so that the comparison below sees only the backup's
    // message.
    responder_.clear();
    choose("fileBackup");
    // Four database files (the despatch database has none) and the two settings files.
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("The backup is done: 6 files were copied (the databases to %1).")
                              .arg(QDir::toNativeSeparators(path(QStringLiteral("backups"))))});
    // Of the 6 files reported, only the 4 databases are in this folder; the 2 settings files are
    // not among them.
    EXPECT_EQ(QDir(path(QStringLiteral("backups"))).entryList(QDir::Files).size(), 4);

    // A backup folder that cannot be made: the failure and its cause.
    writeFile(QStringLiteral("blocked"), "a file, not a folder");
    // The path leads through "blocked", which is a plain file, so no folder can be created below
    // it. The failure does not depend on access rights.
    init::prefsdictionary.setValue(QStringLiteral("backuplocation"), QStringLiteral("blocked/backups"));
    responder_.clear();
    choose("fileBackup");
    ASSERT_EQ(responder_.messages().size(), 1);
    const QString told = responder_.messages().first();
    // Only the start of the message and the cause are compared; the text between them is left
    // open.
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("The backup failed:\nError - incomplete backup of ambrelitems\n"
                                       "The backup folder ")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("cannot be made"))) << told.toStdString();
}

TEST_F(MenuTest, AboutShowsTheSplashWithoutItsActivityAndAClickOnThePictureClosesIt) {
    EXPECT_FALSE(choose("about"));
    splashscreen* about = splashscreen::existingInstance();
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->control(u"StaticText1")->visible());
    EXPECT_FALSE(about->control(u"ProgressBar1")->visible());
    EXPECT_TRUE(about->isVisible());
    // Calls the handler directly in place of a real click. The window is gone afterwards, so the
    // pointer must not be used again.
    about->Canvas1_MouseUp(1, 1);
    EXPECT_EQ(splashscreen::existingInstance(), nullptr);
}

TEST_F(MenuTest, EachUserLevelShowsAndHidesItsControls) {
    // Shown per level 0 to 5: preferences, import, reports, layout menu, picture removal; readonly.
    struct Level {
        // The position in this array is also the position in groups below, so both must keep the
        // same order.
        std::array<bool, 5> shown;
        bool readonly;
    };
    // Indexed by level. Level 3, for example, shows only the reports controls and is read-only,
    // while level 2 shows only picture removal and can write.
    const std::array<Level, 6> levels = {{
        {{true, true, true, true, true}, false},
        {{false, true, true, true, true}, false},
        {{false, false, false, false, true}, false},
        {{false, false, true, false, false}, true},
        {{false, true, true, false, true}, false},
        {{false, false, false, false, false}, true},
    }};
    // Each row lists the controls that share one flag of shown, as the name of a control array and
    // an index into it.
    const std::array<std::vector<std::pair<const char16_t*, int>>, 5> groups = {{
        {{u"Box2", 5}, {u"Box3", 5}, {u"ScreenText", 33}},
        {{u"Box2", 6}, {u"Box3", 6}, {u"ScreenText", 35}},
        {{u"Box2", 3}, {u"Box3", 3}, {u"ScreenText", 34}},
        {{u"Box4", 0}},
        {{u"Box2", 11}, {u"Box2", 13}, {u"Box2", 14}},
    }};
    // Level 5 first, then 0: every call starts from all shown.
    for (const int level : {5, 0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(level);
        // Starts from the opposite of the expected value for levels 0 to 4, so setuserlevel has to
        // change it: true must become false, and for level 3 false must become true. Level 5
        // starts at true and must keep it.
        init::prefsdictionary.setValue(QStringLiteral("readonly"), level != 3);
        init::userlevel = static_cast<init::UserLevel>(level);
        // Takes no level as an argument, so init::userlevel has to be assigned before the call.
        init::setuserlevel(mainWindow());
        for (std::size_t g = 0; g < groups.size(); ++g) {
            for (const auto& [array, index] : groups[g]) {
                EXPECT_EQ(mainWindow().control(QStringView(array), index)->visible(),
                          levels[static_cast<std::size_t>(level)].shown[g])
                    << QString::fromUtf16(array).toStdString() << " " << index;
            }
        }
        EXPECT_EQ(init::prefsdictionary.boolean(QStringLiteral("readonly")),
                  levels[static_cast<std::size_t>(level)].readonly);
        // The menu leads nowhere that the buttons do not.
        EXPECT_EQ(Menu::item(u"NavigationPreferences")->isVisible(), levels[static_cast<std::size_t>(level)].shown[0]);
        EXPECT_EQ(Menu::item(u"NavigationReports")->isVisible(), levels[static_cast<std::size_t>(level)].shown[2]);
    }
}

}  // namespace
}  // namespace ambrel::app::test

#include "MenuTest.moc"

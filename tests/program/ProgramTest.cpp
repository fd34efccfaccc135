// What an operator meets in the whole program and no test of a single window sees: the menu bar and
// its shortcuts, the ways out, the first start in an empty folder, databases that cannot be opened,
// and the boxes that must not appear.
#include "program/ProgramFixture.h"

#include "app/App.h"
#include "app/BundlePictures.h"
#include "app/Menu.h"
#include "app/ShellDatabase.h"
#include "app/splashscreen.h"
#include "core/Init.h"
#include "data/schema/RecordKinds.h"
#include "desk/RecordDesk.h"
#include "platform/Application.h"
#include "platform/Dates.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/CaptionFit.h"
#include "ui/camera/CameraSettings.h"
#include "ui/camera/camwindow.h"
#include "ui/common/AnswerWindow.h"
#include "ui/common/ChoiceWindow.h"
#include "ui/common/HTMLViewer.h"
#include "ui/common/ListWindow.h"
#include "ui/common/Waiting.h"
#include "ui/common/booking.h"
#include "ui/common/fieldnames.h"
#include "ui/common/started.h"
#include "ui/dbconnect/Dbaseconnect.h"
#include "ui/handheld/mobilewindow.h"
#include "ui/main/BookingPage.h"
#include "ui/main/Creditdebit.h"
#include "ui/main/MainPageCommands.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/pos/POS.h"
#include "ui/reports/labelsetup.h"
#include "ui/reports/properties.h"
#include "ui/settings/Personalities.h"
#include "ui/settings/settings.h"
#include "ui/thermal/ThermalWin.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <ostream>

namespace ambrel::program::test {
namespace {

using namespace Qt::StringLiterals;

class ProgramTest : public ProgramFixture {
public:
    using ProgramFixture::window;

protected:
    // One record of each kind, so that the registers list rather than make a first record.
    void addRecords() {
        app::test::execute(init::itemsbase,
                           u"insert into items (itemfield0, itemfield1, itemfield7) values (?, ?, ?)"_s,
                           {u"A100"_s, u"Cordless drill"_s, u"IN"_s});
        app::test::execute(init::userbase, u"insert into users (userfield0, userfield3) values (?, ?)"_s,
                           {u"U1"_s, u"Khan"_s});
        app::test::execute(init::locbase, u"insert into locations (locfield0, locfield1) values (?, ?)"_s,
                           {u"L1"_s, u"Store room"_s});
        init::numitems = init::numusers = init::numlocations = 1;
    }
    struct Screen {
        int page;
        QString title;
        bool operator==(const Screen&) const = default;
        friend void PrintTo(const Screen& screen, std::ostream* out) {
            *out << screen.page << " \"" << screen.title.toStdString() << '"';
        }
    };
    Screen screen() { return {window().TabPanel1().value(), window().Toplabel().text()}; }
    void home() { window().MenuButton().push(); }

public:
    void activate() {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
};

// The bar is on the main window and shown, and each shortcut runs its item's command.
TEST_F(ProgramTest, TheMenuBarIsShownAndItsShortcutsRunTheirCommands) {
    startInstalled();
    addRecords();
    EXPECT_EQ(window().findChild<QMenuBar*>(), &app::Menu::bar());
    EXPECT_TRUE(app::Menu::bar().isVisible());
    activate();
    struct Row {
        const char* item;
        QKeyCombination keys;
    };
    const Row rows[] = {
        {"NavigationListOverdueItems", Qt::CTRL | Qt::Key_O},
        {"NavigationUserDetails", Qt::CTRL | Qt::Key_U},
        {"NavigationReports", Qt::CTRL | Qt::Key_R},
        {"NavigationLocation", Qt::CTRL | Qt::Key_L},
        {"NavigationItemDetails", Qt::CTRL | Qt::Key_I},
        {"NavigationBookInOut", Qt::CTRL | Qt::Key_B},
        {"FileNew", Qt::CTRL | Qt::Key_N},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        home();
        const Screen atHome = screen();
        std::ignore = app::App::instance().chooseMenuItem(QString::fromLatin1(row.item));
        const Screen chosen = screen();
        EXPECT_NE(chosen, atHome);
        home();
        QTest::keyClick(&window(), row.keys.key(), row.keys.keyboardModifiers());
        EXPECT_EQ(screen().page, chosen.page);
        EXPECT_NE(screen(), atHome);
    }
    // Next on the record list: the shortcut reaches the command whatever its key's shift.
    window().dobuttons(3);
    const QString before = window().Toplabel().text();
    QTest::keyClick(&window(), Qt::Key_Greater, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::RecordListPage);
    EXPECT_EQ(window().Toplabel().text(), before);
    EXPECT_FALSE(platform::quitRequested());
}

// The bar is the program's: its shortcuts act from any window in front that has no use of its own
// for the key, and not past a modal window, which keeps its keys.
TEST_F(ProgramTest, TheMenuBarsShortcutsActFromEveryWindowButPastNoModalOne) {
    startInstalled();
    addRecords();
    ui::started& started = ui::started::instance();
    started.show();
    started.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&started));
    QTest::keyClick(&started, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(screen().page, ui::MainWindow::BookingPage);
    QTest::keyClick(&started, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(screen().page, ui::MainWindow::RecordListPage);

    // A text field in front keeps its copy; the Edit menu is not asked.
    auto& search = *window().control<platform::EditField>(u"Search");
    search.setText(u"in the field"_s);
    QApplication::clipboard()->clear();
    activate();
    search.setFocus();
    search.selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"in the field"_s);

    platform::Window modal({.name = "modal", .title = "Modal"});
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    modal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
    home();
    QTest::keyClick(&modal, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(screen().page, init::mainscreen);
    modal.hide();

    started.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&started));
    try {
        QTest::keyClick(&started, Qt::Key_Q, Qt::ControlModifier);
    } catch (const platform::QuitRequest&) {
    }
    EXPECT_TRUE(platform::quitRequested());
    platform::resetQuitForTests();
}

// Every window of the program, as it opens, shows its captions and the rows of its lists whole.
TEST_F(ProgramTest, EveryWindowShowsItsCaptionsAndListRowsWhole) {
    startInstalled();
    addRecords();
    struct Row {
        const char* name;
        std::function<platform::Window&()> open;
    };
    const Row rows[] = {
        {"splash", []() -> platform::Window& { return app::splashscreen::instance(); }},
        {"Getting Started", []() -> platform::Window& { return ui::started::instance(); }},
        {"field names", []() -> platform::Window& { return ui::fieldnames::instance(); }},
        {"record list",
         []() -> platform::Window& {
             ui::ListWindow& list = ui::ListWindow::instance();
             list.getcustomerlist();
             return list;
         }},
        {"answer", []() -> platform::Window& { return ui::AnswerWindow::instance(); }},
        {"choice", []() -> platform::Window& { return ui::ChoiceWindow::instance(); }},
        {"progress", []() -> platform::Window& { return ui::Waiting::instance(); }},
        {"booking notice", []() -> platform::Window& { return ui::booking::instance(); }},
        {"database connection", []() -> platform::Window& { return platform::instance<dbaseconnect>(); }},
        {"credit or debit", []() -> platform::Window& { return ui::Creditdebit::instance(); }},
        {"camera", []() -> platform::Window& { return ui::camwindow::instance(); }},
        {"camera settings", []() -> platform::Window& { return platform::instance<ui::CameraSettings>(); }},
        {"reader", []() -> platform::Window& { return ui::mobilewindow::instance(); }},
        {"point of sale", []() -> platform::Window& { return ui::POS::instance(); }},
        {"label page set-up", []() -> platform::Window& { return ui::labelsetup::instance(); }},
        {"properties", []() -> platform::Window& { return ui::properties::instance(); }},
        {"thermal printer with its options",
         []() -> platform::Window& {
             ui::ThermalWin& thermal = platform::instance<ui::ThermalWin>();
             thermal.PopupArrow2_MouseUp(5, 5);
             return thermal;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::Window& opened = row.open();
        opened.show();
        EXPECT_EQ(ui::test::textsThatDoNotFit(ui::test::shownControls(opened)), QStringList());
        opened.hide();
    }
}

// Returning to the booking page never shows the due-back date of the booking before.
TEST_F(ProgramTest, TheBookingPageDropsThePreviousDueBackDate) {
    startInstalled();
    addRecords();
    for (const int command : {0, 14, 60, 61}) {
        SCOPED_TRACE(command);
        window().dobuttons(0);
        window().control(u"dueback")->setText(u"01/01/2030"_s);
        window().dobuttons(command);
        window().dobuttons(0);
        EXPECT_EQ(window().control(u"dueback")->text(), QString());
    }
}

// The booking page never shows an earlier user's notes and picture beside another user: not when
// it is opened again while shown, nor beside a user ID that finds no user.
TEST_F(ProgramTest, TheBookingPageShowsNoEarlierUsersNotesOrPicture) {
    startInstalled();
    addRecords();
    app::test::execute(init::userbase, u"update users set userfield20 = ? where userfield0 = 'U1'"_s, {u"Pays late"_s});
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        QImage photo(16, 16, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        ASSERT_TRUE(photo.save(&buffer, "JPG"));
    }
    app::test::execute(init::userbase, u"insert into Pictures (ID, Picture) values (?, ?)"_s, {u"U1"_s, jpeg});
    activate();
    const auto enterUser = [&](const QString& id) {
        platform::Control* field = window().control(u"userid");
        ASSERT_NE(field, nullptr);
        field->widget()->setFocus();
        QTest::keyClick(field->widget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field->widget(), id);
        QTest::keyClick(field->widget(), Qt::Key_Return);
    };
    const auto bookingPage = [] { std::ignore = app::App::instance().chooseMenuItem(u"NavigationBookInOut"_s); };
    struct Case {
        const char* name;
        std::function<void()> then;
        QStringList messages;
    };
    const Case cases[] = {
        {"the page opened again", bookingPage, {}},
        {"a user ID of no user", [&] { enterUser(u"U9"_s); }, {u"No such user"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bookingPage();
        enterUser(u"U1"_s);
        ASSERT_EQ(window().control(u"comment")->text(), u"Pays late"_s);
        ASSERT_FALSE(ui::bookingpage::bookingPageState(window()).userpic.isNull());
        responder_.clear();
        c.then();
        EXPECT_EQ(window().control(u"comment")->text(), QString());
        EXPECT_TRUE(ui::bookingpage::bookingPageState(window()).userpic.isNull());
        EXPECT_EQ(window().copycat(0)->text(), QString());
        EXPECT_EQ(responder_.messages(), c.messages);
    }
}

// An item saved from its page and then booked out keeps the booking: leaving a page later never
// writes the item page's copy of the status and holder over it.
TEST_F(ProgramTest, ABookingIsNeverOverwrittenByTheItemPagesCopy) {
    startInstalled();
    addRecords();
    activate();
    const auto typeInto = [](platform::Control* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->widget()->setFocus();
        QTest::keyClick(field->widget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field->widget(), text);
    };
    const auto scan = [](const QString& text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    const auto stored = [] {
        return app::test::rowsOf(init::itemsbase,
                                 u"select itemfield7, itemfield12 from items where itemfield0 = 'A200'"_s);
    };
    const auto bookOnTheBookingPage = [&] {
        std::ignore = app::App::instance().chooseMenuItem(u"NavigationBookInOut"_s);
        scan(u"U1"_s);
        scan(u"A200"_s);
    };
    // Two roads: the new item added on leaving its page and then booked out on the booking page;
    // an item reopened and edited while a booking from elsewhere (the web booking page) reached it.
    struct Road {
        const char* name;
        std::function<void(ProgramTest&)> bookOut;
    };
    const Road roads[] = {
        {"a new item booked on the booking page",
         [&](ProgramTest& t) {
             std::ignore = app::App::instance().chooseMenuItem(u"FileNew"_s);
             typeInto(t.window().Itemfield(0), u"A200"_s);
             typeInto(t.window().Itemfield(1), u"Hand saw"_s);
             bookOnTheBookingPage();
             scan(QString());
         }},
        {"an item edited while booked from elsewhere",
         [&](ProgramTest& t) {
             t.window().dobuttons(3);
             desk::dbgoto(1, u"items"_s, 0);
             ASSERT_EQ(t.window().Itemfield(0)->text(), u"A200"_s);
             typeInto(t.window().Itemfield(1), u"Hand saw, fine"_s);
             app::test::execute(init::itemsbase,
                                u"update items set itemfield7 = 'OUT', itemfield12 = 'U1' where itemfield0 = 'A200'"_s);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.bookOut(*this);
        ASSERT_EQ(stored(), QStringList{u"OUT | U1"_s}) << responder_.messages().join(u'\n').toStdString();
        for (const char* item : {"NavigationItemDetails", "NavigationUserDetails", "FileNew", "NavigationLocation",
                                 "NavigationReports", "NavigationBookInOut"}) {
            SCOPED_TRACE(item);
            std::ignore = app::App::instance().chooseMenuItem(QString::fromLatin1(item));
            EXPECT_EQ(stored(), QStringList{u"OUT | U1"_s});
        }
        if (&road == &roads[0]) {
            // Back in for the next road.
            bookOnTheBookingPage();
            ASSERT_EQ(stored(), QStringList{u"IN | "_s});
        }
    }
    // The edit made on the page was saved all the same, with the capitals the field gives it.
    EXPECT_EQ(app::test::rowsOf(init::itemsbase, u"select itemfield1 from items where itemfield0 = 'A200'"_s),
              QStringList{u"Hand Saw, Fine"_s});
}

// A user or location made on its page shows its creation date when it is opened again, also after
// its page was left more than once.
TEST_F(ProgramTest, ARecordMadeOnItsPageShowsWhenItWasCreatedWhenReopened) {
    startInstalled();
    addRecords();
    struct Kind {
        const char* name;
        int newCommand;
        int registerCommand;
        int idField;  // in Userfield
        const char16_t* id;
        const char16_t* table;
        int caption;  // ScreenText
    };
    const Kind kinds[] = {
        {"user", 6, 5, 0, u"U200", u"users", 24},
        {"location", 13, 12, 75, u"L200", u"locations", 25},
    };
    const QString created = u"Created: "_s + platform::shortDate(platform::now().date());
    for (const Kind& kind : kinds) {
        for (const int leaves : {1, 3}) {
            SCOPED_TRACE(std::string(kind.name) + " left " + std::to_string(leaves));
            app::test::execute(init::userbase, u"delete from users where userfield0 = 'U200'"_s);
            app::test::execute(init::locbase, u"delete from locations where locfield0 = 'L200'"_s);
            init::numusers = init::numlocations = 1;
            window().dobuttons(kind.newCommand);
            platform::Control* id = window().Userfield(kind.idField);
            ASSERT_NE(id, nullptr);
            id->setText(QString::fromUtf16(kind.id));
            QTest::keyClicks(window().Userfield(kind.idField + 3)->widget(), u"Name"_s);
            for (int leave = 0; leave < leaves; ++leave) window().dobuttons(leave % 2 == 0 ? 0 : 1);
            window().dobuttons(kind.registerCommand);
            desk::dbgoto(1, QString::fromUtf16(kind.table), 0);
            ASSERT_EQ(window().Userfield(kind.idField)->text(), QString::fromUtf16(kind.id));
            EXPECT_EQ(window().control(u"ScreenText", kind.caption)->text(), created);
        }
    }
}

// A text typed on a record page is stored as typed, apostrophes and all, as an import stores a
// file's, and the search box finds the record by it.
TEST_F(ProgramTest, ATextTypedOnARecordPageKeepsItsApostrophesAndIsFoundByThem) {
    startInstalled();
    addRecords();
    activate();
    init::prefsdictionary.setValue(u"autocap"_s, false);
    window().dobuttons(5);
    desk::dbgoto(0, u"users"_s, 0);
    ASSERT_EQ(window().Userfield(0)->text(), u"U1");
    QWidget* surname = window().Userfield(3)->widget();
    surname->setFocus();
    QTest::keyClick(surname, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(surname, u"O'Brien"_s);
    window().dobuttons(0);
    EXPECT_EQ(app::test::rowsOf(init::userbase, u"select userfield3 from users where userfield0 = 'U1'"_s),
              QStringList{u"O'Brien"_s});

    std::ignore = app::App::instance().chooseMenuItem(u"SearchFindinUsers"_s);
    window().Search().setFocus();
    QTest::keyClicks(window().Search().widget(), u"O'Brien"_s);
    QTest::keyClick(window().Search().widget(), Qt::Key_Return);
    EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::UserPage);
    EXPECT_EQ(window().Userfield(0)->text(), u"U1");
    EXPECT_EQ(window().Userfield(3)->text(), u"O'Brien");
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'\n').toStdString();
}

// Auto-capitalise, on by default, gives each word of a typed text a capital and makes its other
// letters small ("o'BRIEN" and "O'Brien" are stored "O'brien"); a text all in capitals stays. It
// reaches the field the cursor is still in when a menu key leaves the page, as it reaches the
// fields left before.
TEST_F(ProgramTest, AutoCapitaliseAlsoReachesTheFieldAMenuKeyLeaves) {
    startInstalled();
    addRecords();
    activate();
    struct Typed {
        int field;
        QString text;
        QString stored;
    };
    struct Road {
        const char* name;
        datastore::RecordKind kind;
        QString id;
        QList<Typed> typed;  // the last is where the cursor is when the key is pressed
        QKeyCombination key;
    };
    const Road roads[] = {
        {"item page, Go to Main Menu",
         datastore::RecordKind::Item,
         u"A100"_s,
         {{1, u"cordless drill"_s, u"Cordless Drill"_s}, {2, u"McDonald tools"_s, u"Mcdonald Tools"_s}},
         Qt::CTRL | Qt::Key_M},
        {"user page, New Item",
         datastore::RecordKind::User,
         u"U1"_s,
         {{1, u"mr"_s, u"Mr"_s}, {2, u"BOB"_s, u"BOB"_s}, {3, u"o'BRIEN"_s, u"O'brien"_s}},
         Qt::CTRL | Qt::Key_N},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const datastore::RecordKindRow& kind = datastore::recordKind(road.kind);
        window().TabPanel1().setValue(kind.page);
        desk::dbitemgoto(road.id, kind.table, 0);
        ASSERT_EQ(window().control(kind.fields, kind.field(0))->text(), road.id);
        for (const Typed& typed : road.typed) {
            QWidget* field = window().control(kind.fields, kind.field(typed.field))->widget();
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, typed.text);
        }
        QTest::keyClick(QApplication::focusWidget(), road.key.key(), road.key.keyboardModifiers());
        EXPECT_NE(window().TabPanel1().value(), kind.page);
        for (const Typed& typed : road.typed) {
            EXPECT_EQ(app::test::rowsOf(
                          *kind.database,
                          u"select %1 from %2 where %3 = ?"_s.arg(kind.columnName(typed.field), kind.table, kind.key()),
                          {road.id}),
                      QStringList{typed.stored});
        }
    }
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'\n').toStdString();
}

// Previous and Next from a new item that is not yet saved: leaving it adds it, and the steps go on
// from its place in the table.
TEST_F(ProgramTest, PreviousAndNextFromANewItemStepFromWhereItIsAdded) {
    startInstalled();
    addRecords();
    app::test::execute(init::itemsbase, u"insert into items (itemfield0, itemfield7) values ('A150', 'IN')"_s);
    init::numitems = 2;
    struct Step {
        const char* newItem;  // typed on a new item page first; nullptr for none
        const char* item;
        const char16_t* shown;
    };
    const Step steps[] = {
        {"A300", "SearchShowPreviousSetOfRecords", u"A150"},
        {nullptr, "SearchShowNextSetOfRecords", u"A300"},
        // The last record: there is none after it, it stays.
        {"A400", "SearchShowNextSetOfRecords", u"A400"},
        {nullptr, "SearchShowPreviousSetOfRecords", u"A300"},
        {"A500", "SearchShowPreviousSetOfRecords", u"A400"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.item) + " " + (step.newItem != nullptr ? step.newItem : ""));
        if (step.newItem != nullptr) {
            std::ignore = app::App::instance().chooseMenuItem(u"FileNew"_s);
            window().Itemfield(0)->setText(QString::fromLatin1(step.newItem));
        }
        std::ignore = app::App::instance().chooseMenuItem(QString::fromLatin1(step.item));
        EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::ItemPage);
        EXPECT_EQ(window().Itemfield(0)->text(), QString::fromUtf16(step.shown));
        EXPECT_EQ(ui::recordPageState(window()).newrec, 0);
    }
    EXPECT_EQ(app::test::rowsOf(init::itemsbase, u"select itemfield0 from items order by itemfield0"_s),
              (QStringList{u"A100"_s, u"A150"_s, u"A300"_s, u"A400"_s, u"A500"_s}));
}

// Every way out of a started program saves what is on screen and the settings, on the one road.
TEST_F(ProgramTest, EveryWayOutSavesTheSettings) {
    struct Way {
        const char* name;
        std::function<void(ProgramTest&)> leave;
    };
    const Way ways[] = {
        {"the main window closed", [](ProgramTest& t) { t.window().close(); }},
        {"Quit's shortcut",
         [](ProgramTest& t) {
             t.activate();
             QTest::keyClick(&t.window(), Qt::Key_Q, Qt::ControlModifier);
         }},
        {"Quit chosen from the File menu", [](ProgramTest&) { app::Menu::item(u"fileQuit")->trigger(); }},
        {"a quit after a message",
         [](ProgramTest&) {
             platform::runHandler([] { platform::quit(0, platform::Status::failure(u"Something went wrong."_s)); });
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        platform::resetQuitForTests();
        delete ui::MainWindow::existingInstance();
        // The bar went with the window; the new one gets its handlers as at program start.
        app::App::instance().addMenuHandlers();
        startInstalled();
        window().Fieldlabel(1)->setText(u"Saved On The Way Out"_s);
        try {
            way.leave(*this);
        } catch (const platform::QuitRequest&) {
        }
        EXPECT_TRUE(platform::quitRequested());
        EXPECT_TRUE(readFile(u"Preferences/AMPrefs.prf"_s).contains("Saved On The Way Out"));
    }
    platform::resetQuitForTests();
}

// While the welcome page is up there are no databases: the page commands wait and say so, and
// nothing ends the program or makes a database file.
TEST_F(ProgramTest, PageCommandsWaitForTheFirstSetUp) {
    startFirstRun();
    const Screen before = screen();
    for (const char* item : {"FileNew", "FileUser", "NavigationBookInOut", "NavigationItemDetails",
                             "NavigationListOverdueItems", "NavigationLocation", "NavigationReports"}) {
        SCOPED_TRACE(item);
        responder_.clear();
        std::ignore = app::App::instance().chooseMenuItem(QString::fromLatin1(item));
        EXPECT_EQ(responder_.messages(), QStringList{ui::pagecommands::kNotSetUpYet.toString()});
        EXPECT_EQ(screen(), before);
    }
    EXPECT_FALSE(platform::quitRequested());
    EXPECT_EQ(QDir(path(QString())).entryList({u"*.amb"_s}), QStringList());
}

// A database file that cannot be opened at start is reported with its cause, and the program goes
// on to its home page instead of ending.
TEST_F(ProgramTest, ADatabaseThatCannotBeOpenedAtStartIsReportedAndTheProgramGoesOn) {
    app::test::makeEmbeddedDatabases();
    ASSERT_TRUE(QFile::remove(path(u"ambrelusers.amb"_s)));
    ASSERT_TRUE(QDir().mkpath(path(u"ambrelusers.amb"_s)));  // a folder where the file belongs
    startInstalled();
    EXPECT_FALSE(platform::quitRequested());
    EXPECT_TRUE(responder_.messages().join(u'\n').contains(u"The database ambrelusers couldn't be opened."_s))
        << responder_.messages().join(u'\n').toStdString();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
    // The other databases serve as before.
    window().dobuttons(3);
    EXPECT_FALSE(platform::quitRequested());
}

// The first start installs every file that comes with the program, keeping the operator's own, and
// shows no box on its way to the welcome page.
TEST_F(ProgramTest, TheFirstStartInstallsTheShippedFilesAndKeepsTheOperatorsOwn) {
    writeFile(u"LabelTemplates/User List"_s, "the operator's own\r");
    startFirstRun();
    EXPECT_TRUE(responder_.prompts().empty()) << responder_.messages().join(u'\n').toStdString();
    EXPECT_TRUE(shownWindows().contains(u"settings"_s)) << shownWindows().join(u' ').toStdString();
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& file :
         {u"LabelTemplates/Item List"_s, u"LabelTemplates/Location List"_s, u"LabelTemplates/Show Overdue Items"_s,
          u"help/index.html"_s, u"Personalities/Default/English/DefaultLists/Item List"_s,
          u"Personalities/Default/English/DefaultLists/Location List"_s}) {
        SCOPED_TRACE(file.toStdString());
        QFile shipped(program.filePath(file));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        EXPECT_EQ(readFile(file), shipped.readAll());
    }
    EXPECT_EQ(readFile(u"LabelTemplates/User List"_s), QByteArray("the operator's own\r"));
    // The wizard's "Personality" button offers the default personality.
    EXPECT_TRUE(ui::personalities::personalityNames().contains(u"Default"_s));
}

// The getting-started window shows the page written for the program, and the splash, busy and
// About windows have their pictures.
TEST_F(ProgramTest, TheGettingStartedPageAndThePicturesComeWithTheProgram) {
    writeEmbeddedConnectionFile();
    start();
    EXPECT_TRUE(responder_.prompts().empty()) << responder_.messages().join(u'\n').toStdString();
    ui::started* started = platform::existingInstance<ui::started>();
    ASSERT_NE(started, nullptr);
    EXPECT_TRUE(started->isVisible());
    const auto* viewer = started->findChild<QTextBrowser*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->toPlainText().contains(u"Getting Started with Ambrel"_s))
        << viewer->toPlainText().toStdString();
    for (const auto& picture : {&app::AM, &app::ambrelbl, &app::brahnpaper, &app::Magcopy, &app::icbarcode}) {
        EXPECT_FALSE(picture().isNull());
    }
}

// Preferences on a machine without a print scheduler: the printer list is empty, nothing is said.
TEST_F(ProgramTest, PreferencesWithoutAPrintSchedulerSayNothing) {
    startInstalled();
    const QByteArray server = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", path(u"no-scheduler.sock"_s).toLocal8Bit());
    responder_.clear();
    std::ignore = app::App::instance().chooseMenuItem(u"NavigationPreferences");
    qputenv("CUPS_SERVER", server);
    EXPECT_EQ(responder_.messages(), QStringList());
    ASSERT_NE(ui::settings::existingInstance(), nullptr);
    EXPECT_TRUE(ui::settings::existingInstance()->isVisible());
}

}  // namespace
}  // namespace ambrel::program::test

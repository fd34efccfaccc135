/*
 * Presses and releases buttons of the Box2 and Box3 arrays and checks the effect on the page, the
 * title, the shared menu and the log of service calls. A press on a menu button fills the menu and
 * notes its list in navlistchoice; a release runs the button's action, if it has one. The log
 * returned by calls() starts afresh once it is read, so a bare calls() discards what the
 * preparation left there. Expected menu rows come from navigation::menuRows or from literal lists.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Init.h"
#include "labels/Parselabels.h"
#include "navigation/NavigationMenus.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/NavMenuAction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <tuple>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;
using navigation::Opener;

using MenuButtonsTest = NavigationFixture;

// The words are taken at the time of the call, so expected rows follow a title that the test has
// changed just before. Without a state the defaults of MenuState apply.
QStringList rowsOf(int list, Opener opener, const navigation::MenuState& state = {}) {
    return navigation::menuRows(list, opener, state, init::RecordWords::inForce());
}

TEST_F(MenuButtonsTest, AMenuButtonFillsTheSharedMenuWithItsRowsOnItsPress) {
    struct Case {
        const char* array;
        int member;
        int list;
    };
    // Buttons may share a list: Box3 members 1 and 7 both open list 1, and Box2 member 1 opens it
    // in the bar's form.
    const std::vector<Case> cases = {
        {"Box3", 0, 0}, {"Box3", 1, 1},   {"Box3", 7, 1},   {"Box3", 2, 2}, {"Box3", 5, 5},
        {"Box3", 6, 6}, {"Box3", 10, 10}, {"Box2", 0, 0},   {"Box2", 1, 1}, {"Box2", 2, 2},
        {"Box2", 5, 5}, {"Box2", 6, 6},   {"Box2", 10, 10},
    };
    // The preference is stored as the number 8 and has to reach the rows as
    // BookingMode::DespatchSales.
    init::prefsdictionary.setValue(u"bookingmode"_s, 8);
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.array) + ' ' + std::to_string(row.member));
        // 99 is none of the lists in the table, so a value left from the row before cannot pass
        // for the press's own.
        navmenuaction::navMenuState(window()).navlistchoice = 99;
        EXPECT_FALSE(press(row.array, row.member));
        EXPECT_EQ(navmenuaction::navMenuState(window()).navlistchoice, row.list);
        // The digit in the array's name picks the opener: in "Box2" character 3 is '2', which
        // gives NavigationBar, while "Box3" gives HomeMenu.
        const Opener opener = *row.array == 'B' && row.array[3] == '2' ? Opener::NavigationBar : Opener::HomeMenu;
        EXPECT_EQ(menuRows(), rowsOf(row.list, opener, {.bookingmode = BookingMode::DespatchSales}));
        // Dismissed: nothing else happened.
        EXPECT_EQ(page(), MainWindow::HomePage);
    }
    // Titles and the add-several state are read at each press.
    init::data1title = u"book"_s;
    // A text in gloc turns the add-several state on, which changes the last row to its "End" form;
    // the title "book" appears there as "Books".
    recordPageState(window()).gloc = u"mode"_s;
    press("Box2", 2);
    EXPECT_EQ(menuRows().last(), u"End Add Multiple New Books to Location"_s);
}

TEST_F(MenuButtonsTest, OtherButtonsLeaveTheMenuAloneOnTheirPress) {
    // The menu is first filled with a known list, so that a button clearing or replacing it would
    // be noticed.
    press("Box3", 1);
    const QStringList users = menuRows();
    for (const auto& [array, member] : std::vector<std::pair<const char*, int>>{{"Box3", 3},
                                                                                {"Box3", 21},
                                                                                {"Box3", 37},
                                                                                {"Box3", 13},
                                                                                {"Box2", 3},
                                                                                {"Box2", 4},
                                                                                {"Box2", 8},
                                                                                {"Box2", 7}}) {
        EXPECT_TRUE(press(array, member)) << array << member;
        EXPECT_EQ(navmenuaction::navMenuState(window()).navlistchoice, navigation::UsersList);
        EXPECT_EQ(menuRows(), users);
    }
    EXPECT_EQ(calls(), QStringList());
}

TEST_F(MenuButtonsTest, AReleaseCarriesOutTheHomeAndMoneyBoxButtonsActions) {
    struct Case {
        int member;
        int page;
        QString title;
        QStringList calls;  // besides the record offered for saving
    };
    const std::vector<Case> cases = {
        {3, 2, u"Reports"_s, {}},
        {37, 4, u"Item Details"_s, {u"dbgoto 0 items 0"_s, u"addnewrecord"_s}},
        {38, 5, u"User Details"_s, {u"dbgoto 0 users 0"_s, u"addnewrecord"_s}},
        {13, 5, u"User Details"_s, {u"dbgoto 0 users 0"_s, u"addnewrecord"_s}},
        {39, 7, u"Location Details"_s, {u"dbgoto 0 locations 0"_s, u"addnewrecord"_s}},
        {8, 0, u"Main Menu"_s, {u"showprefs 0"_s}},
        {14, 6, u"User Data Import Instructions"_s, {u"fillimportlist users"_s}},
        // The menu buttons do nothing on release.
        {0, 0, u"Main Menu"_s, {}},
        {22, 0, u"Main Menu"_s, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.member);
        // Starting again from the home page shows that the release itself made the change, and
        // that the rows expecting page 0 stayed there.
        window().TabPanel1().setValue(MainWindow::HomePage);
        calls();
        release("Box3", row.member);
        EXPECT_EQ(page(), row.page);
        EXPECT_EQ(title(), row.title);
        // The pattern drops entries that begin with "enable" or "updateornot" and keeps the
        // others: "showprefs 0" stays.
        EXPECT_EQ(calls().filter(QRegularExpression(u"^(?!enable|updateornot)"_s)), row.calls);
    }
    EXPECT_EQ(init::initialsetup, init::SetupState::CreateDatabases);
    EXPECT_FALSE(control("ScreenText", 16).visible());
    EXPECT_FALSE(control("PopupMenu10").visible());
}

TEST_F(MenuButtonsTest, ReportButtonsOfTheMoneyBoxMenuOpenTheReportsPageOnTheirCategory) {
    // One layout has a title line and one has none, so the menu shows "Fines Due" for the first
    // and the file's name "Totals" for the second.
    writeFile(u"LabelTemplates/Student/Fines"_s, "<Label|>\r<Title=Fines Due>\r");
    writeFile(u"LabelTemplates/Admin/Totals"_s, "<Label|>\r");
    parselabels::labellayoutname = u"Chosen"_s;
    for (const auto& [member, folder, row] :
         {std::tuple{9, u"Student"_s, u"Fines Due"_s}, std::tuple{15, u"Admin"_s, u"Totals"_s}}) {
        window().TabPanel1().setValue(MainWindow::MoneyBoxPage);
        release("Box3", member);
        EXPECT_EQ(page(), MainWindow::ReportsPage);
        EXPECT_EQ(title(), u"Reports"_s);
        EXPECT_EQ(parselabels::labelfolder, folder);
        EXPECT_TRUE(parselabels::labellayoutname.isEmpty());
        EXPECT_EQ(menuRows(), QStringList{row});
    }
}

TEST_F(MenuButtonsTest, PopularReportsOpenTheLayoutThatATitleNames) {
    // A layout whose title is not its file's name opens by its file.
    writeFile(u"LabelTemplates/Popular Reports/overdue.lay"_s, "<Label|>\r<Title=Overdue Register>\r");
    writeFile(u"LabelTemplates/Popular Reports/Stock"_s, "<Label|>\r");
    writeFile(u"LabelTemplates/Popular Reports/.hidden"_s, "x");
    choose("Box3", 22, u"Overdue Register"_s);
    EXPECT_EQ(navmenuaction::navMenuState(window()).navlistchoice, navigation::PopularList);
    // In the order of the file names.
    EXPECT_EQ(menuRows(), (QStringList{u"Stock"_s, u"Overdue Register"_s}));
    EXPECT_EQ(calls(), QStringList{u"showpopular overdue.lay"_s});
    EXPECT_EQ(parselabels::labelfolder, u"Popular Reports"_s);

    // Two layouts of one title: each row opens its own file.
    writeFile(u"LabelTemplates/Popular Reports/overdue2.lay"_s, "<Label|>\r<Title=Overdue Register>\r");
    // The occurrence says which of the equal rows is taken: the first opens overdue.lay and the
    // second overdue2.lay, so a lookup by title alone would fail in one of the rounds.
    for (const auto& [occurrence, file] : {std::pair{1, u"overdue.lay"_s}, std::pair{2, u"overdue2.lay"_s}}) {
        calls();
        choose("Box3", 22, u"Overdue Register"_s, occurrence);
        EXPECT_EQ(calls(), QStringList{u"showpopular "_s + file});
    }

    // No folder: no rows, and the category chosen all the same.
    QDir(path(u"LabelTemplates/Popular Reports"_s)).removeRecursively();
    // The earlier choice left this folder set, so it is cleared to show that the press sets it by
    // itself.
    parselabels::labelfolder.clear();
    press("Box3", 22);
    EXPECT_EQ(menuRows(), QStringList());
    EXPECT_EQ(parselabels::labelfolder, u"Popular Reports"_s);
}

TEST_F(MenuButtonsTest, QuitSavesOnTheQuitRoad) {
    for (const int member : {21, 11}) {
        // A window made after the last quit: its save is among the quit's hooks.
        delete MainWindow::existingInstance();
        window();
        std::ignore = calls();
        release("Box3", member);
        EXPECT_TRUE(platform::quitRequested());
        EXPECT_EQ(platform::quitCode(), 0);
        // The quit saved the record on screen and the settings.
        EXPECT_TRUE(calls().contains(u"updateornot"_s));
        // The request outlasts the window, so it is reset for the next round, where
        // quitRequested() would otherwise be true beforehand.
        platform::resetQuitForTests();
    }
}

TEST_F(MenuButtonsTest, EveryNavigationBarReleaseEmptiesTheFiltersAndTheUsersPicture) {
    MainWindow& w = window();
    // 7 and 9 are not in the list: they are buttons of the record pages, tested further down.
    for (const int member : {0, 1, 2, 3, 4, 5, 6, 8, 10}) {
        bookingpage::bookingPageState(w).userpic = QImage(4, 4, QImage::Format_RGB32);
        for (const int field : {2, 3, 4}) control("labstart", field).setText(u"x"_s);
        release("Box2", member);
        EXPECT_TRUE(bookingpage::bookingPageState(w).userpic.isNull()) << member;
        for (const int field : {2, 3, 4}) EXPECT_EQ(control("labstart", field).text(), QString()) << member;
    }
    // "Reports/Labels" and the back arrow.
    w.TabPanel1().setValue(MainWindow::HomePage);
    release("Box2", 3);
    EXPECT_EQ(page(), MainWindow::ReportsPage);
    release("Box2", 8);
    EXPECT_EQ(page(), MainWindow::HomePage);
}

TEST_F(MenuButtonsTest, TheMenuButtonsLeaveTheModesAndGoHome) {
    MainWindow& w = window();
    // The bar's "Menu" with the item caption mode on: the record is not saved.
    w.dopreferences(u"Set Item Field Names"_s);
    // With the file removed first, its presence afterwards proves that the release wrote it.
    QFile::remove(path(u"Preferences/AMPrefs.prf"_s));
    calls();
    release("Box2", 4);
    EXPECT_FALSE(control("itemlabels").visible());
    EXPECT_EQ(page(), MainWindow::HomePage);
    EXPECT_EQ(title(), u"Main Menu"_s);
    EXPECT_TRUE(QFile::exists(path(u"Preferences/AMPrefs.prf"_s)));
    // An empty log means that no updateornot was sent, the call that offers the record for saving.
    EXPECT_EQ(calls(), QStringList());

    struct Case {
        const char* name;
        int page;
        QString title;
        const char* banner;  // shown before the press
        bool hidden;         // and hidden by it
        QStringList calls;
    };
    const std::vector<Case> cases = {
        {"item page", 4, u"Item Details"_s, nullptr, false, {u"updateornot"_s}},
        {"user caption mode", 5, u"Set User Field Names"_s, "userlabels", true, {}},
        {"location caption mode", 7, u"Set Location Field Names"_s, "locationlabels", true, {}},
        {"list mode", 3, u"Item Register"_s, "listlabels", true, {}},
        // The Menu button ends only the mode of the page in view.
        {"item banner elsewhere", 2, u"Reports"_s, "itemlabels", false, {}},
        {"booking page", 1, u"Book In/Out"_s, nullptr, false, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        w.TabPanel1().setValue(row.page);
        w.Toplabel().setText(row.title);
        // The text stands for the add-several state; it has to survive the rows that log no call
        // and be emptied by the item page.
        recordPageState(w).gloc = u"L1"_s;
        // List mode shows a second control, Box4 member 7, which has to vanish together with the
        // banner.
        const bool listMode = row.banner != nullptr && std::string_view(row.banner) == "listlabels";
        if (row.banner != nullptr) control(row.banner).setVisible(true);
        if (listMode) control("Box4", 7).setVisible(true);
        calls();
        w.MenuButton().push();
        EXPECT_EQ(page(), MainWindow::HomePage);
        EXPECT_EQ(calls(), row.calls);
        // The add-several state ends with a record page's record.
        EXPECT_EQ(recordPageState(w).gloc, row.calls.isEmpty() ? u"L1"_s : QString());
        if (row.banner != nullptr) {
            EXPECT_EQ(control(row.banner).visible(), !row.hidden);
            // The reports row leaves its banner showing, so it is hidden here before the next row.
            control(row.banner).setVisible(false);
        }
        if (listMode) {
            EXPECT_FALSE(control("Box4", 7).visible());
        }
    }
}

TEST_F(MenuButtonsTest, RecordPageButtonsTakeAndRemovePicturesAndShowTheItemsLocation) {
    MainWindow& w = window();
    for (const auto& [member, table] :
         {std::pair{11, u"items"_s}, std::pair{13, u"users"_s}, std::pair{14, u"locations"_s}}) {
        // Set back to 0 so that the 1 below can come from this release alone.
        recordPageState(w).update = 0;
        release("Box2", member);
        EXPECT_EQ(recordPageState(w).update, 1);
        EXPECT_EQ(calls(), QStringList{u"removepicture "_s + table});
    }
    for (const int member : {9, 12, 15}) {
        release("Box2", member);
        EXPECT_EQ(calls(), QStringList{u"camwindow"_s});
    }
    // "View" with no location does nothing at all.
    w.dobuttons(4);
    calls();
    release("Box2", 7);
    EXPECT_EQ(page(), MainWindow::ItemPage);
    EXPECT_EQ(calls(), QStringList());
    // Item field 35 names the item's location, which "View" takes as the record to find.
    w.Itemfield(35)->setText(u"SHELF2"_s);
    release("Box2", 7);
    EXPECT_EQ(page(), MainWindow::LocationPage);
    // The order matters: the item is offered for saving before the location is looked up, and the
    // items there are fetched last.
    EXPECT_EQ(calls().filter(QRegularExpression(u"^(?!enable)"_s)),
              (QStringList{u"updateornot"_s, u"dbitemgoto SHELF2 locations 0"_s, u"getlocitems SHELF2"_s}));
}

}  // namespace
}  // namespace ambrel::ui

// The record list window over a filled embedded database, as each caller in the program uses it:
// users, items, locations and log rows listed, searched, and the pick handed to the booking page,
// a report filter box or the item on screen; the missing-ID list saved; the value-list editor.
#include "app/ShellFixture.h"

#include "app/ShellCalls.h"
#include "app/ShellDatabase.h"
#include "core/Init.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/ChoiceWindow.h"
#include "ui/common/ListWindow.h"
#include "ui/common/RowPainter.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>

namespace ambrel::app::test {
namespace {

using ui::ListWindow;

// Fills a small database with two users and one item, location and log row, then drives the one
// shared record list window over it. A test usually sets datalist, calls the matching list method
// and reads the rows back from ListBox1. A pick goes where imposcre, impofield and gloc send it,
// so these must be set before the row is picked. The window, the Shift override and the init
// counters outlive a single call, so the order of steps within a test matters.
class RecordListTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Shift is pinned as not held, because a held Shift puts an extra "0000" row first and
        // would shift every row count and index below.
        ListWindow::setShiftHeldForTests(false);
        makeEmbeddedDatabases();
        // userfield2 is null on purpose: the name cell joins title, second name and surname with
        // blanks, so the gap shows as two spaces in "Ms  Fenwick".
        execute(init::userbase,
                QStringLiteral("insert into users (userfield0, userfield1, userfield2, userfield3, userfield5, "
                               "userfield15, userfield18) values (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("U1"), QStringLiteral("Ms"), QString(), QStringLiteral("Fenwick"),
                 QStringLiteral("Orchard Ltd"), QStringLiteral("0123"), QStringLiteral("f@example.org")});
        // The apostrophe checks that a typed quote does not break the search, and "hidden" sits in
        // userfield21, which the search must not look at.
        execute(init::userbase,
                QStringLiteral("insert into users (userfield0, userfield3, userfield21) values (?, ?, ?)"),
                {QStringLiteral("U2"), QStringLiteral("O'Hara"), QStringLiteral("hidden")});
        // The ID is stored with a blank on each side, while the item list is expected to show
        // "I1".
        execute(init::itemsbase,
                QStringLiteral("insert into items (itemfield0, itemfield1, itemfield2, itemfield3, itemfield5, "
                               "itemfield7, itemfield9, itemfield29) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral(" I1 "), QStringLiteral("Drill"), QStringLiteral("Ace"), QStringLiteral("D2"),
                 QStringLiteral("SN9"), QStringLiteral("OUT"), QStringLiteral("01/01/2027"), QStringLiteral("3")});
        execute(init::locbase, QStringLiteral("insert into locations (locfield0, locfield1) values (?, ?)"),
                {QStringLiteral("L1"), QStringLiteral("Store")});
        // username is null, so the user cell of the log list comes out as " - U1", with nothing
        // before the dash.
        execute(init::logbase,
                QStringLiteral("insert into log (dispnum, date, username, userid, serial, units, price) "
                               "values (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral(" T7"), QStringLiteral("16/12/2026"), QString(), QStringLiteral("U1"),
                 QStringLiteral("SN9"), QStringLiteral("1"), QStringLiteral("2.50")});
        mainWindow().Fieldlabel(9)->setText(QStringLiteral("User ID"));
        mainWindow().Fieldlabel(11)->setText(QStringLiteral("User Surname"));
    }
    void TearDown() override {
        // An empty optional lifts the override, so that later tests in the same process do not
        // inherit a fixed Shift state.
        ListWindow::setShiftHeldForTests(std::nullopt);
        ShellFixture::TearDown();
    }

    // Makes the window if none stands. After a pick has closed it, the next call gives a new one,
    // so a reference kept from before the pick must not be used. Use existingInstance() to ask
    // whether it is open, as that does not create it.
    ListWindow& window() { return ListWindow::instance(); }
    // Reads all six columns whatever the kind of list, so unused columns appear as empty strings
    // in the expected rows.
    QStringList row(int index) {
        QStringList cells;
        for (int column = 0; column < 6; ++column) cells << window().ListBox1().cell(index, column);
        return cells;
    }
    QStringList headings() {
        QStringList texts;
        for (int column = 0; column < 6; ++column) texts << window().ListBox1().heading(column);
        return texts;
    }
    // Types the text and sends Return as a key press and release, as the operator would. KeyDown
    // has to report the key as taken. datalist must already name the kind of list, since it
    // decides which table is searched.
    void search(const QString& text) {
        window().control(u"TextField1")->setText(text);
        EXPECT_TRUE(window().TextField1_KeyDown(QString(QChar(platform::key::Return))));
        window().TextField1_KeyUp(QString(QChar(platform::key::Return)));
    }
};

TEST_F(RecordListTest, EachKindListsItsRowsAndHeadings) {
    window().datalist = QStringLiteral("ambreluser");
    window().getcustomerlist();
    ASSERT_EQ(window().ListBox1().rowCount(), 2);
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("U1"), QStringLiteral("Ms  Fenwick"), QStringLiteral("Orchard Ltd"),
                                   QStringLiteral("0123"), QStringLiteral("f@example.org"), QStringLiteral("")}));
    EXPECT_EQ(headings().mid(0, 2), (QStringList{QStringLiteral("User ID"), QStringLiteral("Surname")}));
    EXPECT_EQ(window().ListBox1().listIndex(), 0);
    // The text beside the list shows the first four cells of the chosen row, joined by carriage
    // returns; here that is the row chosen on listing.
    EXPECT_EQ(window().control(u"StaticText1")->text(), QStringLiteral("U1\rMs  Fenwick\rOrchard Ltd\r0123"));

    // datalist still says "ambreluser" from here on: each list method reads its own table whatever
    // kind is named there.
    window().gettheitemlist();
    // Cells do not follow the field order: fields 1 to 3 are joined in the second cell, and the
    // stock count from itemfield29 comes before the due date from itemfield9.
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("I1"), QStringLiteral("Drill Ace D2"), QStringLiteral("SN9"),
                                   QStringLiteral("OUT"), QStringLiteral("3"), QStringLiteral("01/01/2027")}));
    EXPECT_EQ(headings().mid(3),
              (QStringList{QStringLiteral("Status"), QStringLiteral("In Stock"), QStringLiteral("Due")}));
    window().getlocationlist();
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("L1"), QStringLiteral("Store"), QStringLiteral(""),
                                   QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}));
    // The heading of an unused column is one blank, not an empty string.
    EXPECT_EQ(window().ListBox1().heading(5), QStringLiteral(" "));
    window().getloglist();
    // The log's transaction number keeps its leading blank, unlike the item ID, which is trimmed.
    EXPECT_EQ(row(0), (QStringList{QStringLiteral(" T7"), QStringLiteral("16/12/2026"), QStringLiteral(" - U1"),
                                   QStringLiteral("SN9"), QStringLiteral("1"), QStringLiteral("2.50")}));
    EXPECT_EQ(headings(), (QStringList{QStringLiteral("Transaction"), QStringLiteral("Date"), QStringLiteral("User"),
                                       QStringLiteral("Serial"), QStringLiteral("Units"), QStringLiteral("Price")}));

    // Shift held: "0000" first and chosen, also over an empty result (headings then kept).
    ListWindow::setShiftHeldForTests(true);
    // The bound value matches no user, so the single row counted next can only be the added one.
    window().getcustomerlist(QStringLiteral("select * from users where userfield0 = ?"), {QStringLiteral("none")});
    ASSERT_EQ(window().ListBox1().rowCount(), 1);
    EXPECT_EQ(row(0).mid(0, 3),
              (QStringList{QStringLiteral("0000"), QStringLiteral("Nobody"), QStringLiteral("Not Recommended")}));
    EXPECT_EQ(window().ListBox1().listIndex(), 0);
    EXPECT_EQ(headings(), (QStringList{QStringLiteral("Transaction"), QStringLiteral("Date"), QStringLiteral("User"),
                                       QStringLiteral("Serial"), QStringLiteral("Units"), QStringLiteral("Price")}));
}

TEST_F(RecordListTest, TheSearchFindsWhatIsTypedInTheSearchedColumnsOnly) {
    // One search: the kind of list, the typed text, and the IDs expected in the first column, in
    // order.
    struct Case {
        const char* datalist;
        QString text;
        std::vector<const char*> ids;
    };
    // The search matches part of a value in any letter case: "fenw" finds Fenwick and "o'h" finds
    // O'Hara. Empty text lists every row. The expected " T7" carries the blank it is stored with.
    const std::vector<Case> cases = {
        {"ambreluser", QStringLiteral("fenw"), {"U1"}},
        {"ambreluser", QStringLiteral("O'Hara"), {"U2"}},
        {"ambreluser", QStringLiteral("hidden"), {}},  // userfield21 is never searched
        {"ambreluser", QString(), {"U1", "U2"}},
        {"ambreluser", QStringLiteral("_1"), {}},  // typed wildcards match themselves
        {"ambreluser", QStringLiteral("%"), {}},
        {"ambreluser", QStringLiteral("o'h"), {"U2"}},
        {"ambrelitem", QStringLiteral("OUT"), {}},  // the status is not searched
        {"ambrelitem", QStringLiteral("ace"), {"I1"}},
        {"ambrelloc", QStringLiteral("store"), {"L1"}},
        {"ambrellog", QStringLiteral("U1"), {" T7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.datalist) + " " + c.text.toStdString());
        window().datalist = QString::fromLatin1(c.datalist);
        search(c.text);
        QStringList ids;
        for (int r = 0; r < window().ListBox1().rowCount(); ++r) ids << window().ListBox1().cell(r, 0);
        QStringList expected;
        for (const char* id : c.ids) expected << QString::fromLatin1(id);
        EXPECT_EQ(ids, expected);
    }
    // A list opened with a stored query ignores Return in the search field and "Show All".
    window().datalist = QStringLiteral("ambreluser~select * from users where userfield0 = 'U2'");
    // The text after "~" is the query to run. It names U2 alone, so one row is listed, where "Show
    // All" on a plain user list would give two.
    window().getcustomerlist();
    const int before = window().ListBox1().rowCount();
    search(QStringLiteral("fenw"));
    window().Box1_MouseUp(1, 1);
    EXPECT_EQ(window().ListBox1().rowCount(), before);
}

// A list longer than the rows read at first: the rest comes as the operator scrolls or steps down,
// a sort by a heading sorts every row (the database gives them again in that order, a part at a
// time), and a row read later is picked like any other.
TEST_F(RecordListTest, AListOfManyRowsComesAsTheOperatorScrollsAndSortsWhole) {
    // Adds P001 to P450 with surnames counting down, as 451 - x: P001 gets "Surname 450" and P450
    // gets "Surname 001". With U1 and U2 that makes 452 users, more than two reads of 200.
    execute(init::userbase,
            QStringLiteral("with recursive n(x) as (select 1 union all select x + 1 from n where x < 450) insert into "
                           "users (userfield0, userfield3) select printf('P%03d', x), printf('Surname %03d', 451 - x) "
                           "from n"));
    window().datalist = QStringLiteral("ambreluser");
    window().getcustomerlist();
    platform::ListBox& list = window().ListBox1();
    ASSERT_EQ(list.rowCount(), 200);
    // U1 and U2 take the first two places, so in this order index i holds P(i - 1): index 199 is
    // P198.
    EXPECT_EQ(row(199).first(), QStringLiteral("P198"));
    // The down arrow on the last row read brings the next rows and steps onto the first of them.
    list.setListIndex(199);
    // Nothing is read by setListIndex(199) itself; the Down key on the last row read fetches the
    // next 200 and then moves the choice to index 200.
    window().ListBox1_KeyUp(QString(QChar(platform::key::Down)));
    EXPECT_EQ(list.listIndex(), 200);
    EXPECT_EQ(list.rowCount(), 400);
    EXPECT_EQ(row(200).first(), QStringLiteral("P199"));

    // Surnames run the other way: sorted by the names, the last user read comes first of them.
    emit list.view()->header()->sectionClicked(1);
    // Sorting starts the reading over in the new order, so the count falls from 400 back to 200
    // until more rows are fetched.
    EXPECT_EQ(list.rowCount(), 200);
    list.fetchAll();
    ASSERT_EQ(list.rowCount(), 452);
    // U1 and U2 sort before all the "Surname" rows. P450 with "Surname 001" follows at index 2,
    // and P001 with "Surname 450" is last at index 451.
    EXPECT_EQ(row(0).first(), QStringLiteral("U1"));
    EXPECT_EQ(row(2).first(), QStringLiteral("P450"));
    EXPECT_EQ(row(451).first(), QStringLiteral("P001"));

    // Found and picked beyond the first rows.
    search(QStringLiteral("name 007"));
    // "name 007" lies inside "Surname 007", which belongs to P444, since 451 - 444 = 7. P444 is
    // beyond the first 200 rows in either order.
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(row(0).first(), QStringLiteral("P444"));
    window().Box1_MouseUp(1, 1);
    EXPECT_EQ(list.rowCount(), 200);
    list.fetchAll();
    EXPECT_EQ(list.rowCount(), 452);
    ui::bookingpage::pickTarget(mainWindow()).imposcre = 1;
    // "Show All" went back to the unsorted order, so index 420 is P419. Had the sort by name still
    // held, index 420 would be P032.
    list.setListIndex(420);
    window().ListBox1_DoubleClick();
    EXPECT_EQ(mainWindow().userid().text(), QStringLiteral("P419"));
}

TEST_F(RecordListTest, APickGoesWhereTheCallerAsked) {
    ui::MainWindow& w = mainWindow();
    // The booking page's user picker.
    ui::bookingpage::pickTarget(w).imposcre = 1;
    window().datalist = QStringLiteral("ambreluser");
    window().getcustomerlist();
    // Listing chooses the first row, so index 1 has to be set to pick U2 rather than U1.
    window().ListBox1().setListIndex(1);
    window().returnit();
    EXPECT_EQ(w.userid().text(), QStringLiteral("U2"));
    // A pick closes the window, and the next window() call below starts with a new one.
    EXPECT_EQ(ListWindow::existingInstance(), nullptr);

    // A report filter: only the stored query while imposcre is 2.
    ui::bookingpage::pickTarget(w).imposcre = 2;
    // With imposcre at 2 the picked ID is written to the box that impofield points to, so both
    // have to be set before the pick.
    ui::bookingpage::pickTarget(w).impofield = w.Itemfield(3);
    window().datalist = QStringLiteral("ambrelitem~select * from items where itemfield0 = 'nothing'~rest");
    window().gettheitemlist();
    // The table holds one item, so a count of 0 shows that the stored query was used and not the
    // whole table.
    EXPECT_EQ(window().ListBox1().rowCount(), 0);
    window().datalist = QStringLiteral("ambreluser~select * from users where userfield0 = 'U2'");
    window().getcustomerlist();
    // The query's only row was chosen when it was listed, so no index needs setting before the
    // pick.
    window().returnit();
    EXPECT_EQ(w.Itemfield(3)->text(), QStringLiteral("U2"));

    // The item on screen moved to the picked location, in multi-item entry.
    ui::bookingpage::pickTarget(w).imposcre = 0;
    // Any text in gloc stands for multi-item entry being on; the pick replaces "mode" with the ID
    // of the location.
    ui::recordPageState(w).gloc = QStringLiteral("mode");
    w.Itemfield(0)->setText(QStringLiteral("I1"));
    int moves = 0;
    // Takes the place of the database step. The checks inside prove an order: the location must be
    // in the user box and the item in the item box before the move is called. It captures locals
    // by reference, so it must not be called once this test has ended.
    shellCalls().dbchangelocation = [&] {
        ++moves;
        EXPECT_EQ(w.userid().text(), QStringLiteral("L1"));
        EXPECT_EQ(w.itemid().text(), QStringLiteral("I1"));
        return true;
    };
    window().datalist = QStringLiteral("ambrelloc");
    window().getlocationlist();
    window().ListBox1_KeyUp(QString(QChar(platform::key::Return)));
    EXPECT_EQ(moves, 1);
    // After a move that returned true, the picked location is shown on the item, kept in gloc for
    // the next one, and the record is marked by update.
    EXPECT_EQ(w.Itemfield(35)->text(), QStringLiteral("L1"));
    EXPECT_EQ(ui::recordPageState(w).gloc, QStringLiteral("L1"));
    EXPECT_EQ(ui::recordPageState(w).update, 1);
}

TEST_F(RecordListTest, ALocationPickedForTheItemOnScreenMovesItInTheDatabase) {
    // The fixture's item is stored with blanks around its ID. I2 is stored without them, so an
    // exact comparison with the ID on screen finds it.
    execute(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield7) values (?, ?)"),
            {QStringLiteral("I2"), QStringLiteral("IN")});
    ui::MainWindow& w = mainWindow();
    ui::bookingpage::pickTarget(w).imposcre = 0;
    ui::recordPageState(w).gloc = QStringLiteral("mode");
    w.Itemfield(0)->setText(QStringLiteral("I2"));
    window().datalist = QStringLiteral("ambrelloc");
    window().getlocationlist();
    window().ListBox1_KeyUp(QString(QChar(platform::key::Return)));
    // Unlike the test before, dbchangelocation is not replaced here, so the pick has to reach both
    // the item's own row and the list of locations in the log database.
    EXPECT_EQ(rowsOf(init::itemsbase, QStringLiteral("select itemfield35 from items where itemfield0 = ?"),
                     {QStringLiteral("I2")}),
              QStringList{QStringLiteral("L1")});
    EXPECT_EQ(rowsOf(init::logbase, QStringLiteral("select itemid, locid from loclist")),
              QStringList{QStringLiteral("I2 | L1")});
    // Any message raised on the way fails the test, and its text is printed to show the cause.
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'\n').toStdString();
}

TEST_F(RecordListTest, CancelAndTheKeysOfTheList) {
    // A filled gloc makes the cancel at the end leave multi-item entry too, with its own message.
    ui::recordPageState(mainWindow()).gloc = QStringLiteral("mode");
    window().datalist = QStringLiteral("ambreluser");
    window().getcustomerlist();
    platform::ListBox& list = window().ListBox1();
    // The key handlers take the key as a string of one character.
    const auto key = [](char16_t code) { return QString(QChar(code)); };
    EXPECT_TRUE(window().ListBox1_KeyDown(key(platform::key::Down)));
    window().ListBox1_KeyUp(key(platform::key::Up));
    EXPECT_EQ(list.listIndex(), 0);
    // Two steps down from index 0 in a list of two rows end at 1: the choice stops at the last row
    // and does not wrap.
    window().ListBox1_KeyUp(key(platform::key::Down));
    window().ListBox1_KeyUp(key(platform::key::Down));
    EXPECT_EQ(list.listIndex(), 1);
    // Index -1 means no row is chosen. From there Up changes nothing, while Down chooses the first
    // row.
    list.setListIndex(-1);
    window().ListBox1_KeyUp(key(platform::key::Up));
    EXPECT_EQ(list.listIndex(), -1);
    window().ListBox1_KeyUp(key(platform::key::Down));
    EXPECT_EQ(list.listIndex(), 0);
    list.setListIndex(-1);
    // Without a chosen row the pick only reports it, and the window stays open for another try.
    window().returnit();
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("You haven't chosen an option")});
    EXPECT_NE(ListWindow::existingInstance(), nullptr);
    window().PushButton2_Action();
    EXPECT_EQ(init::cancelled, 1);
    EXPECT_TRUE(ui::recordPageState(mainWindow()).gloc.isEmpty());
    EXPECT_EQ(responder_.messages().last(), QStringLiteral("Exiting Multi Item Entry Mode"));
    // Asking for the window again clears init::cancelled, so a caller has to read the flag before
    // it opens the next list.
    window();
    EXPECT_EQ(init::cancelled, 0);
}

TEST_F(RecordListTest, TheMissingIdListIsSavedAsText) {
    ListWindow& list = window();
    list.import = 1;
    list.control(u"PushButton1")->setText(QStringLiteral("Save List"));
    // Rows are added by hand and not by a list method, so no row is chosen. The "You haven't
    // chosen an option" message expected after the save rests on this.
    for (const char* id : {"M1", "M2", "M3"}) list.ListBox1().addRow(QString::fromLatin1(id));
    // With import at 1 a double click hands nothing over and leaves the window open.
    list.ListBox1_DoubleClick();
    EXPECT_NE(ListWindow::existingInstance(), nullptr);
    // The answer to the file dialog must be given before the button is pressed, as the dialog is
    // asked for within the action.
    responder_.choosePath(path(QStringLiteral("MissingItems.txt")));
    list.PushButton1_Action();
    // Each ID is followed by a blank and a line feed, the last one included.
    EXPECT_EQ(readFile(QStringLiteral("MissingItems.txt")), QByteArray("M1 \nM2 \nM3 \n"));
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("You haven't chosen an option")});
    list.ListBox1().setListIndex(0);
    // An empty path stands for a dialog left without a file. As a row is now chosen, the action
    // goes on to close the window, but M1 must not land in the item's location box. The reference
    // list is not to be used after this.
    responder_.choosePath(QString());
    list.PushButton1_Action();
    EXPECT_EQ(ListWindow::existingInstance(), nullptr);
    EXPECT_TRUE(mainWindow().Itemfield(35)->text().isEmpty());
}

TEST_F(RecordListTest, AMissingIdListThatCannotBeWrittenIsReported) {
    ListWindow& list = window();
    list.import = 1;
    list.control(u"PushButton1")->setText(QStringLiteral("Save List"));
    list.ListBox1().addRow(QStringLiteral("M1"));
    // The chosen file lies in a folder that is not there.
    responder_.choosePath(path(QStringLiteral("gone/MissingItems.txt")));
    list.PushButton1_Action();
    // The failed write is reported first. The action then goes on as after a good save and finds
    // no row chosen, which gives the second message.
    ASSERT_EQ(responder_.messages().size(), 2);
    EXPECT_EQ(responder_.messages().last(), QStringLiteral("You haven't chosen an option"));
    // Only the start is compared, because the reason after the colon comes from the system and can
    // differ.
    EXPECT_TRUE(responder_.messages().first().startsWith(QStringLiteral("Cannot write MissingItems.txt: ")))
        << responder_.messages().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("gone/MissingItems.txt"))));
}

TEST_F(RecordListTest, RowsAreShadedAndTheChosenRowIsBlueWithWhiteText) {
    struct Case {
        int row;
        bool selected;
        QRgb fill;
        QRgb text;
    };
    const QRgb white = qRgb(255, 255, 255);
    // Even rows are tinted and odd rows are white. Selection is tried on one row of each sort, 2
    // and 3, to show that it overrides the shading.
    const std::vector<Case> cases = {{0, false, qRgb(232, 235, 255), qRgb(0, 0, 0)},
                                     {1, false, white, qRgb(0, 0, 0)},
                                     {2, true, qRgb(66, 82, 255), white},
                                     {3, true, qRgb(66, 82, 255), white}};
    for (const Case& c : cases) {
        QImage cell(20, 10, QImage::Format_RGB32);
        cell.fill(white);
        QPainter g(&cell);
        init::drawcellline(g, c.row, c.selected);
        // The pen has to be read before end(), since the painter's state is gone afterwards. It
        // carries the colour in which the cell's text will be drawn.
        EXPECT_EQ(g.pen().color().rgb(), c.text) << c.row;
        g.end();
        // The pixel is taken from the middle of the 20 by 10 cell, so a line along an edge could
        // not affect the result.
        EXPECT_EQ(cell.pixel(10, 5), c.fill) << c.row;
    }
}

TEST_F(RecordListTest, TheValueListEditorWritesTheTextAsItStandsOrDeletesTheList) {
    // The number in listchoice names the file: 7 stands for DataList/datalist7.
    writeFile(QStringLiteral("DataList/datalist7"), "Red\r\nGreen\r\n");
    ui::ChoiceWindow& editor = ui::ChoiceWindow::instance();
    editor.listchoice = 7;
    editor.populatelist();
    // The field holds lines ended by a single carriage return, so each CR LF pair of the file is
    // shortened on loading.
    EXPECT_EQ(editor.control(u"EditField1")->text(), QStringLiteral("Red\rGreen\r"));
    editor.control(u"EditField1")->setText(QStringLiteral("\rRed|Blue\rGreen"));
    editor.PushButton1_Action();
    // The text is written byte for byte: the leading empty line and the bar stay, the carriage
    // returns are not turned back into CR LF, and no line end is added.
    EXPECT_EQ(readFile(QStringLiteral("DataList/datalist7")), QByteArray("\rRed|Blue\rGreen"));

    ui::ChoiceWindow& again = ui::ChoiceWindow::instance();
    again.listchoice = 7;
    // Blanks and line ends alone count as no text, so saving removes the file instead of leaving
    // an empty one.
    again.control(u"EditField1")->setText(QStringLiteral("  \r \r"));
    again.PushButton1_Action();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("DataList/datalist7"))));
    // A blank text for a list without a file changes nothing; a new list makes its folder.
    ui::ChoiceWindow& fresh = ui::ChoiceWindow::instance();
    fresh.listchoice = 3;
    // The field was never filled, so this saves blank text for a list that has no file; the
    // missing file must not be created.
    fresh.PushButton1_Action();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("DataList/datalist3"))));
}

}  // namespace
}  // namespace ambrel::app::test

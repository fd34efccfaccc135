// Deleting records with and without their history, searching from the search box, blanking the
// record pages, and the shared question.
#include "ui/records/RecordPageTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/TestDatabases.h"
#include "data/records/RecordStore.h"
#include "desk/Asking.h"
#include "desk/RecordDesk.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using namespace Qt::StringLiterals;
using ambrel::testing::Backend;
using ambrel::testing::columnValues;
using ambrel::testing::execute;
using ambrel::testing::RecordPageTest;

using RecordDeleteTest = RecordPageTest;

// A history row of the log database naming the record in one of its columns.
void addHistory(const QString& table, const QString& column, const QString& id) {
    execute(init::logbase, QStringLiteral("insert into %1 (%2) values (?)").arg(table, column), {id});
}

// I2 is deleted with the last argument of dbdelete at 1 and I3 with it at 0. Both start with the
// same history rows, so the lists that follow show what that argument takes along and what stays
// without it.
TEST_P(RecordDeleteTest, AnItemGoesWithItsPictureAndOnRequestItsHistory) {
    for (const QString& id : {u"I1"_s, u"I2"_s, u"I3"_s}) insert(u"items"_s, id);
    // insert() writes straight to the table and leaves the count alone, so the test sets it by
    // hand. The two deletions then count it down from 3 to 2 and from 2 to 1.
    init::numitems = 3;
    // Only I2 gets a picture, so an empty Pictures table afterwards means that the picture went
    // with its item.
    storePicture(RecordKind::Item, u"I2"_s, ambrel::testing::jpegBytes());
    // complist appears twice because an item can be named there in either of two columns. Each row
    // fills only one of them, so the row naming I2 as masteritemid and the row naming it as itemid
    // can be told apart after the deletion.
    for (const auto& [table, column] : {std::pair{u"log"_s, u"itemid"_s},
                                        {u"curlist"_s, u"itemid"_s},
                                        {u"complist"_s, u"masteritemid"_s},
                                        {u"reservelist"_s, u"itemid"_s},
                                        {u"loclist"_s, u"itemid"_s},
                                        {u"complist"_s, u"itemid"_s}}) {
        addHistory(table, column, u"I2"_s);
        addHistory(table, column, u"I3"_s);
    }
    window().TabPanel1().setValue(ui::MainWindow::ItemPage);
    // Positions count from 0, so 1 is I2 in the order I1, I2, I3. Once I2 is gone the position has
    // to step back to 0, which is I1.
    ui::recordPageState(window()).currentitem = 1;

    desk::dbdelete(u"I2"_s, u"items", 1);

    EXPECT_EQ(ids(u"items"_s), (QStringList{u"I1"_s, u"I3"_s}));
    EXPECT_EQ(init::numitems, 2);
    EXPECT_EQ(ui::recordPageState(window()).currentitem, 0);
    EXPECT_EQ(text("Itemfield", 0), u"I1");  // the record before it is shown
    EXPECT_EQ(columnValues(init::itemsbase, u"Pictures"_s, u"ID"_s), QStringList());
    EXPECT_EQ(columnValues(init::logbase, u"log"_s, u"itemid"_s), QStringList{u"I3"_s});
    EXPECT_EQ(columnValues(init::logbase, u"curlist"_s, u"itemid"_s), QStringList{u"I3"_s});
    // The table also holds rows that fill only the other column, so I2 is counted here instead of
    // comparing the whole list.
    EXPECT_EQ(columnValues(init::logbase, u"complist"_s, u"masteritemid"_s).count(u"I2"_s), 0);
    EXPECT_EQ(columnValues(init::logbase, u"complist"_s, u"itemid"_s).count(u"I2"_s), 1);  // as a component
    // Reservations and location moves stay.
    EXPECT_EQ(columnValues(init::logbase, u"reservelist"_s, u"itemid"_s), (QStringList{u"I2"_s, u"I3"_s}));
    EXPECT_EQ(columnValues(init::logbase, u"loclist"_s, u"itemid"_s), (QStringList{u"I2"_s, u"I3"_s}));

    // With 0 the item row goes and the count drops, but the log row naming I3 stays.
    desk::dbdelete(u"I3"_s, u"items", 0);
    EXPECT_EQ(columnValues(init::logbase, u"log"_s, u"itemid"_s), QStringList{u"I3"_s});
    EXPECT_EQ(init::numitems, 1);
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
}

TEST_P(RecordDeleteTest, ARecordIsDeletedWhereItsPictureTableIsMissing) {
    insert(u"items"_s, u"I1"_s);
    insert(u"items"_s, u"I2"_s);
    init::numitems = 2;
    // The deletion must get through without this table: the item row goes, the count falls from 2
    // to 1 and the user is told nothing.
    execute(init::itemsbase, u"drop table Pictures"_s);
    window().TabPanel1().setValue(ui::MainWindow::ItemPage);
    desk::dbdelete(u"I2"_s, u"items", 0);
    EXPECT_EQ(ids(u"items"_s), QStringList{u"I1"_s});
    EXPECT_EQ(init::numitems, 1);
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u"; ").toStdString();
}

TEST_P(RecordDeleteTest, CountsAndPositionsFollowTheRowsReallyDeleted) {
    insert(u"users"_s, u"U1"_s, {{2, u"Ann"_s}});
    addHistory(u"log"_s, u"userid"_s, u"U1"_s);
    // One user and a count of 1 make both ends visible: a miss must leave the count at 1, and a
    // hit must bring it to 0.
    init::numusers = 1;
    window().TabPanel1().setValue(ui::MainWindow::UserPage);
    ui::recordPageState(window()).currentperson = 0;

    // An ID of no record: nothing deleted, nothing counted down, its history left alone.
    desk::dbdelete(u"U9"_s, u"users", 1);
    EXPECT_EQ(init::numusers, 1);
    EXPECT_EQ(window().TabPanel1().value(), int(ui::MainWindow::UserPage));
    EXPECT_EQ(text("Userfield", 0), u"U1");

    // The only user: the home page follows.
    desk::dbdelete(u"U1"_s, u"users", 1);
    EXPECT_EQ(init::numusers, 0);
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
    EXPECT_EQ(columnValues(init::logbase, u"log"_s, u"userid"_s), QStringList());
    // U1 is already gone, so this second deletion finds no row. The count has to stay at 0 and not
    // fall to -1.
    desk::dbdelete(u"U1"_s, u"users", 0);
    EXPECT_EQ(init::numusers, 0);
}

// A location and an item share the ID X1, so a deletion that matched on the ID without regard to
// the table or column would take too much.
TEST_P(RecordDeleteTest, ALocationTakesOnlyItsOwnMovesAlong) {
    insert(u"locations"_s, u"X1"_s);
    insert(u"items"_s, u"X1"_s);
    // Of these two loclist rows, one names X1 as the location and the other as the item. Deleting
    // the location may take only the first, which leaves a single entry in the itemid list below.
    // The log row belongs to the item and stays too.
    addHistory(u"loclist"_s, u"locid"_s, u"X1"_s);
    addHistory(u"loclist"_s, u"itemid"_s, u"X1"_s);
    addHistory(u"log"_s, u"itemid"_s, u"X1"_s);
    init::numlocations = 1;
    desk::dbdelete(u"X1"_s, u"locations", 1);
    EXPECT_EQ(ids(u"locations"_s), QStringList());
    EXPECT_EQ(ids(u"items"_s), QStringList{u"X1"_s});
    EXPECT_EQ(columnValues(init::logbase, u"loclist"_s, u"itemid"_s), QStringList{u"X1"_s});
    EXPECT_EQ(columnValues(init::logbase, u"log"_s, u"itemid"_s), QStringList{u"X1"_s});
    EXPECT_EQ(init::numlocations, 0);
}

// Every test of the suite runs once for each back end listed. ODBC has its own suite below,
// because there the picture tables differ.
INSTANTIATE_TEST_SUITE_P(Backends, RecordDeleteTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

// On ODBC every database shares one data source: users and locations keep their pictures in tables
// of their own.
using OdbcPictureTest = RecordPageTest;

TEST_P(OdbcPictureTest, EachKindOpensAndDeletesOnlyItsOwnPicture) {
    // The same ID in all three tables means that the ID alone cannot tell whose picture is whose;
    // only the choice of picture table can.
    for (const QString& table : {u"items"_s, u"users"_s, u"locations"_s}) insert(table, u"X1"_s);
    for (RecordKind kind : {RecordKind::Item, RecordKind::User, RecordKind::Location}) {
        storePicture(kind, u"X1"_s, ambrel::testing::jpegBytes());
    }
    desk::dbitemgoto(u"X1"_s, u"users", 0);
    EXPECT_FALSE(currentpicture2.isNull());
    // The user and the location are deleted but the item is not. Picturesu and Picturesl must end
    // up empty while Pictures still holds X1, and the item must still open with its picture.
    desk::dbdelete(u"X1"_s, u"users", 0);
    desk::dbdelete(u"X1"_s, u"locations", 0);
    EXPECT_EQ(columnValues(init::userbase, u"Picturesu"_s, u"ID"_s), QStringList());
    EXPECT_EQ(columnValues(init::locbase, u"Picturesl"_s, u"ID"_s), QStringList());
    EXPECT_EQ(columnValues(init::itemsbase, u"Pictures"_s, u"ID"_s), QStringList{u"X1"_s});
    desk::dbitemgoto(u"X1"_s, u"items", 0);
    EXPECT_FALSE(CurrentPicture.isNull());
}

INSTANTIATE_TEST_SUITE_P(Backends, OdbcPictureTest, ::testing::Values(Backend::Odbc),
                         ambrel::testing::backendParamName);

// The rows are near misses of one another, so a search that matches too loosely finds one row too
// many. The numbers in braces are column numbers, which insert() turns into names.
class RecordSearchTest : public RecordPageTest {
protected:
    void SetUp() override {
        RecordPageTest::SetUp();
        if (HasFatalFailure()) return;
        // If the percent sign worked as a wildcard, a search for "100%" would also find "1000
        // cotton sheets" in A2. Taken literally it finds A1 alone.
        insert(u"items"_s, u"A1"_s, {{1, u"100% cotton sheet"_s}, {16, u"Linen"_s}});
        insert(u"items"_s, u"A2"_s, {{1, u"1000 cotton sheets"_s}, {16, u"Linen"_s}});
        insert(u"items"_s, u"A3"_s, {{1, u"O'Brien's A_B saw"_s}, {36, u"Crème brûlée £5"_s}});
        // The ID is a ten-digit ISBN, which lets the book code test reach this item from the
        // thirteen-digit form.
        insert(u"items"_s, u"0306406152"_s, {{1, u"A Book"_s}});
        insert(u"users"_s, u"U1"_s, {{2, u"Zoë"_s}, {3, u"Smith"_s}});
        insert(u"users"_s, u"U2"_s, {{2, u"Zack"_s}, {3, u"Smithson"_s}});
        insert(u"locations"_s, u"L1"_s, {{1, u"Shelf [top]"_s}, {6, u"Hidden column"_s}});
        insert(u"locations"_s, u"L2"_s, {{1, u"Shelf"_s}});
    }
    // Types the text into the search box under a find mode and runs the search of its table.
    void search(int findctrl, const QString& text) {
        // The recorders add to one shared log, so it is emptied first; otherwise the hits of an
        // earlier search could be taken for those of this one.
        log_.calls.clear();
        log_.hits.clear();
        responder_.clear();
        // The tens of the mode pick the table and the units the kind of match: 0 for containing, 1
        // for equal to, 2 for starting with. So 22 looks for users starting with the text. It has
        // to be set before dbsearch, which is handed only the table name.
        ui::recordPageState(window()).findctrl = findctrl;
        type("Search", platform::kNoIndex, text);
        desk::dbsearch(findctrl < 20 ? u"items" : findctrl < 30 ? u"users" : u"locations");
    }
};

TEST_P(RecordSearchTest, OneHitOpensItSeveralFillTheListAndNoneSaysSo) {
    // Pairs of cases tell the modes apart. "Smith" starting with finds both Smith and Smithson,
    // but equal to finds only U1. "100 " with its trailing space finds nothing, as the two
    // descriptions go on with "%" and "0" after 100.
    struct Case {
        const char* name;
        int findctrl;
        QString text;
        QStringList found;  // one: opened on its page; several: listed
    } const cases[] = {
        {"a percent sign is no wildcard", 10, u"100%"_s, {u"A1"_s}},
        {"an underscore is no wildcard", 10, u"A_B"_s, {u"A3"_s}},
        {"a quote", 12, u"O'Brien"_s, {u"A3"_s}},
        {"text of another alphabet", 10, u"brûlée £5"_s, {u"A3"_s}},
        {"containing", 10, u"cotton"_s, {u"A1"_s, u"A2"_s}},
        {"equal to", 11, u"Linen"_s, {u"A1"_s, u"A2"_s}},
        {"starting with", 12, u"100 "_s, {}},
        {"everything", 11, u"*"_s, {u"0306406152"_s, u"A1"_s, u"A2"_s, u"A3"_s}},
        {"a user by surname", 22, u"Smith"_s, {u"U1"_s, u"U2"_s}},
        {"a user equal to", 21, u"Smith"_s, {u"U1"_s}},
        {"a user with a diaeresis", 20, u"Zoë"_s, {u"U1"_s}},
        {"a location's bracket", 30, u"[top]"_s, {u"L1"_s}},
        {"a location column that is not searched", 30, u"Hidden"_s, {}},
        {"a location starting with", 32, u"Shelf"_s, {u"L1"_s, u"L2"_s}},
        {"a location equal to", 31, u"Shelf"_s, {u"L2"_s}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // An earlier case may have left a record page or the list open. Starting from the home
        // page makes "the page did not change" a real check when nothing is found.
        window().TabPanel1().setValue(ui::MainWindow::HomePage);
        window().Toplabel().setText(u"Home"_s);
        search(test.findctrl, test.text);
        // The messages and titles are all built from this word: "Unable to find Item", "Item
        // Details", "Items Found".
        const QString title = test.findctrl < 20 ? u"Item"_s : test.findctrl < 30 ? u"User"_s : u"Location"_s;
        // The search empties its box whatever the outcome, so this is checked before the outcomes
        // part.
        EXPECT_EQ(text("Search"), u"");
        if (test.found.isEmpty()) {
            EXPECT_EQ(responder_.messages(), QStringList{u"Unable to find "_s + title});
            EXPECT_EQ(window().TabPanel1().value(), int(ui::MainWindow::HomePage));
        } else if (test.found.size() == 1) {
            const int page = test.findctrl < 20   ? ui::MainWindow::ItemPage
                             : test.findctrl < 30 ? ui::MainWindow::UserPage
                                                  : ui::MainWindow::LocationPage;
            EXPECT_EQ(window().TabPanel1().value(), page);
            EXPECT_EQ(window().Toplabel().text(), title + u" Details"_s);
            // Users and locations share the Userfield controls: the ID of a user is at 0, that of
            // a location at 75.
            const QString shown = test.findctrl < 20   ? text("Itemfield", 0)
                                  : test.findctrl < 30 ? text("Userfield", 0)
                                                       : text("Userfield", 75);
            EXPECT_EQ(shown, test.found.first());
        } else {
            EXPECT_EQ(window().TabPanel1().value(), int(ui::MainWindow::RecordListPage));
            EXPECT_EQ(window().Toplabel().text(), title + u"s Found"_s);
            // The order of the list is not under test. The hits are sorted to match the expected
            // IDs, which are written in sorted order.
            QStringList hits = log_.hits;
            hits.sort();
            EXPECT_EQ(hits, test.found);
        }
    }
}

TEST_P(RecordSearchTest, ASearchThatFindsNothingIsRepeatedInTitleCaseOrForABookCodeAsItsIsbn) {
    search(11, u"a book"_s);
    EXPECT_EQ(text("Itemfield", 0), u"0306406152");
    // The last search is the one that found it (MySQL's equality ignores case already), and opening
    // its first hit walks it.
    const QString found = backend() == Backend::Embedded ? u"A Book"_s : u"a book"_s;
    EXPECT_EQ(searchquery, searchquerybuilder(0, found, 11));

    // Without the 978 and the last digit this is 030640615. Its ISBN-10 weights 10 down to 2 give
    // 27 + 42 + 24 + 24 + 3 + 10 = 130, which leaves 9 on division by 11, so the check digit is 2
    // and the code searched for is 0306406152.
    search(11, u"9780306406157"_s);
    EXPECT_EQ(window().Toplabel().text(), u"Item Details");
    EXPECT_EQ(searchquery, searchquerybuilder(0, u"0306406152"_s, 11));

    // The same code typed for users ends in the one message that nothing was found.
    search(21, u"9780306406157"_s);
    EXPECT_EQ(responder_.messages(), QStringList{u"Unable to find User"_s});
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordSearchTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

using RecordPageBlankingTest = RecordPageTest;

TEST_P(RecordPageBlankingTest, EachPageCodeBlanksItsPageAndNothingElse) {
    // Everything is filled beforehand, so a field that is empty later was emptied by clearscreen
    // and was not simply never set.
    for (int member = 0; member <= 36; ++member) type("Itemfield", member, u"item"_s);
    for (int member : {0, 10, 24, 75, 92}) type("Userfield", member, u"text"_s);
    type("superuser", platform::kNoIndex, u"Ann"_s);
    for (int member = 5; member <= 10; ++member) type("copycat", member, u"line"_s);
    // copycat9 is a control with a name of its own, not member 9 of copycat. It goes with the user
    // page, while the copycat members are checked with the item page.
    type("copycat9", platform::kNoIndex, u"changed"_s);
    for (const char* list : {"ListBox2", "ListBox3", "ListBox4"}) {
        window().control<platform::ListBox>(QString::fromLatin1(list))->addRow(u"row"_s);
    }

    clearscreen(7);  // the location page's panel value is no code
    // The codes belong to clearscreen: 4 is the item page, 6 the user page and 5 the location
    // page. They are not the panel values, where 5 stands for users.
    clearscreen(4);
    for (int member = 0; member <= 36; ++member) {
        // These seven members keep their text when the item page is blanked; the other thirty of 0
        // to 36 are emptied.
        const bool kept =
            member == 17 || member == 18 || (member >= 26 && member <= 28) || member == 30 || member == 35;
        EXPECT_EQ(text("Itemfield", member), kept ? u"item" : u"") << member;
    }
    EXPECT_EQ(text("superuser"), u"");
    EXPECT_EQ(text("copycat", 5), u"");
    EXPECT_EQ(text("copycat", 10), u"line");
    EXPECT_EQ(window().ListBox2().rowCount(), 0);
    EXPECT_EQ(text("Userfield", 0), u"text");

    // The location fields are on the same control array, so member 75 must still hold its text
    // here. It is blanked only by the next call.
    clearscreen(6);
    for (int member : {0, 10, 24}) EXPECT_EQ(text("Userfield", member), u"") << member;
    EXPECT_EQ(text("copycat9"), u"");
    EXPECT_EQ(text("Userfield", 75), u"text");
    EXPECT_EQ(window().control<platform::ListBox>(u"ListBox4"_s)->rowCount(), 0);

    clearscreen(5);
    for (int member : {75, 92}) EXPECT_EQ(text("Userfield", member), u"") << member;
    EXPECT_EQ(window().control<platform::ListBox>(u"ListBox3"_s)->rowCount(), 0);
}

TEST_P(RecordPageBlankingTest, OnlyYesAnswersYes) {
    // The answers are used up in the order queued, one for each question, so the third question
    // gets Cancel, which has to count as not yes.
    responder_.answerYes().answerNo().answer(platform::Answer::Cancel);
    EXPECT_TRUE(desk::yesnobox(u"First line\rsecond line"_s));
    EXPECT_FALSE(desk::yesnobox(u"Again?"_s));
    EXPECT_FALSE(desk::yesnobox(u"Once more?"_s));
    // The carriage return reaches the question unchanged.
    EXPECT_EQ(responder_.questions().first(), u"First line\rsecond line");
}

// Blanking and asking touch no database: the embedded back end serves for both.
INSTANTIATE_TEST_SUITE_P(Backends, RecordPageBlankingTest, ::testing::Values(Backend::Embedded),
                         ambrel::testing::backendParamName);

}  // namespace

// The record list page: the item and location registers, paging by 200, export and group delete.
#include "ui/recordpages/RecordPagesTest.h"

#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordStore.h"
#include "import/Importstuff.h"
#include "labels/LabelServices.h"
#include "labels/Parselabels.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"

using namespace Qt::StringLiterals;

namespace ambrel::testing {
namespace {

// The user and overdue lists belong to the booking screen: each call is written down.
class RecordingRegisters final : public ui::BookingCommands {
public:
    // The statement is kept with the call, so a test can tell which query paging handed over.
    void getuserlist(ui::MainWindow&, const QString& statement) override { calls << u"getuserlist "_s + statement; }
    void getoverduenew(ui::MainWindow&) override { calls << u"getoverduenew"_s; }
    QStringList calls;
};

// Stands in for the busy message and keeps its calls in order, with a prefix for the method, so
// that a test can compare the whole run of show, text changes and close as one list.
class RecordingBusy final : public databaseutils::BusyMessage {
public:
    void show(const QString& text) override { events << u"show:"_s + text; }
    void setText(const QString& text) override { events << u"text:"_s + text; }
    void close() override { events << u"close"_s; }
    void showBriefly(const QString& text) override { events << u"briefly:"_s + text; }
    QStringList events;
};

// Puts recorders in place of the booking commands and the busy message, and writes the two list
// layouts that the registers run. The tests then fill the tables and read the result back from the
// list box, the title and the caption.
class RecordListPage : public RecordPagesTest {
protected:
    void SetUp() override {
        RecordPagesTest::SetUp();
        if (HasFatalFailure()) return;
        ui::MainServices::current().booking = registers_;
        parselabels::LabelServices::current().window = std::make_shared<ui::MainLabelLink>();
        // The busy message is handed over as a plain pointer to a member of this fixture, so
        // TearDown has to take it back before the fixture is destroyed.
        databaseutils::setBusyMessage(&busy_);
        // The layouts are on disk before the list page is first shown and before any test asks for
        // a list.
        writeList(u"Item List"_s, init::itemsbase, u"items"_s, u"Item Register"_s);
        writeList(u"Location List"_s, init::locbase, u"locations"_s, u"Location Register"_s);
        showPage(ui::MainWindow::RecordListPage);
    }
    void TearDown() override {
        databaseutils::setBusyMessage(nullptr);
        parselabels::LabelServices::reset();
        RecordPagesTest::TearDown();
    }

    // A list layout of a table's IDs in ID order, its headings line titling the page.
    void writeList(const QString& name, const QString& database, const QString& table, const QString& title) {
        // The key is the ID column of the table. It serves both as the sort order of the query and
        // as the data of the only column, so the list comes out in ID order.
        const QString key = table == u"items" ? u"itemfield0"_s : table == u"users" ? u"userfield0"_s : u"locfield0"_s;
        const QStringList lines{
            u"<Label|T=0|L=0|A=1|D=30|W=50|H=10|select * from %1 order by %2|%3|PW=210|PH=297||||>"_s.arg(table, key,
                                                                                                          database),
            u"<Title=%1>"_s.arg(name),
            u"<Header>"_s,
            u"<Headings=%1|ID|>"_s.arg(title),
            u"</Header>"_s,
            u"<Text|X=0|Y=0|W=20|H=5|Data=%1|Font=|Size=|Style=|Align=|Item=1>"_s.arg(key)};
        // The file name is the list's name without an extension, and the layout lines are parted
        // by carriage returns alone.
        writeFile(u"LabelTemplates/"_s + name, lines.join(u'\r').toUtf8());
    }

    // Adds items I0001, I0002 and so on in a single transaction, then recounts. The number is
    // filled with zeros to four digits because IDs sort as text: I0002 comes before I0010, whereas
    // I10 would come before I2.
    void addItems(int count) {
        databaseutils::OpenDatabase db(init::itemsbase);
        ASSERT_TRUE(db && db->transaction());
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(databaseutils::datasqlexecute(*db, u"insert into items (itemfield0) values (?)"_s,
                                                      {u"I%1"_s.arg(i, 4, 10, QChar(u'0'))})
                            .ok());
        }
        ASSERT_TRUE(db->commit());
        db.close();
        recount();
    }

    // Reads the first column of the rows now in the list box, which is one page of the register
    // and not the whole table.
    QStringList listed() {
        QStringList rows;
        for (int row = 0; row < window().ListBox1().rowCount(); ++row) rows << window().ListBox1().cell(row, 0);
        return rows;
    }
    QString caption() { return text("countfiel"); }

    std::shared_ptr<RecordingRegisters> registers_ = std::make_shared<RecordingRegisters>();
    RecordingBusy busy_;
};

// Command 8 moves the start on by 200, command 9 moves it back by 200 but not below 0, and command
// 10 returns to the first record. With 450 items the page from 400 holds the last 50, I0401 to
// I0450. One step further the start becomes 600 and the list is empty.
TEST_P(RecordListPage, ItemRegisterPagesBy200) {
    addItems(450);
    window().getitemlist(u"select * from items"_s);
    EXPECT_EQ(caption(), u"Number of Items: 450"_s);
    EXPECT_EQ(window().Toplabel().text(), u"Item Register"_s);

    struct Step {
        int command;
        int start;
        QString first;
        int rows;
    };
    const Step steps[] = {
        {8, 200, u"I0201"_s, 200}, {9, 0, u"I0001"_s, 200}, {9, 0, u"I0001"_s, 200},  {8, 200, u"I0201"_s, 200},
        {8, 400, u"I0401"_s, 50},  {8, 600, QString(), 0},  {10, 0, u"I0001"_s, 200},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "command " << step.command << " to " << step.start);
        window().buttonitems(step.command);
        EXPECT_EQ(importstuff::currentstartrecord, step.start);
        const QStringList rows = listed();
        EXPECT_EQ(rows.size(), step.rows);
        // For an empty list value(0) yields an empty string instead of failing, which is what the
        // step to 600 expects.
        EXPECT_EQ(rows.value(0), step.first);
    }
}

TEST_P(RecordListPage, ItemRegisterFromAnotherPageStartsAtTheFirstRecord) {
    addItems(3);
    // A start left over from earlier paging would skip all three items if the list did not go back
    // to 0 when it is asked for from another page.
    importstuff::currentstartrecord = 200;
    showPage(ui::MainWindow::HomePage);
    window().getitemlist(u"select * from items"_s);
    EXPECT_EQ(importstuff::currentstartrecord, 0);
    EXPECT_EQ(listed(), (QStringList{u"I0001"_s, u"I0002"_s, u"I0003"_s}));
    EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::HomePage);  // the caller shows the page
}

// The captions are built from the titles in init: each word gets a capital and an s is added at
// the end, so "stock item" gives "Stock Items" and "box" gives "Boxs".
TEST_P(RecordListPage, CountCaptionsFollowTheTitles) {
    struct Case {
        QString itemTitle;
        QString locationTitle;
        QString items;
        QString locations;
    };
    addItems(5);
    for (const QString& id : {u"L1"_s, u"L2"_s, u"L3"_s}) insert(u"locations"_s, id);
    const Case cases[] = {
        {u"item"_s, u"location"_s, u"Number of Items: 5"_s, u"Number of Locations: 3"_s},
        {u"stock item"_s, u"box"_s, u"Number of Stock Items: 5"_s, u"Number of Boxs: 3"_s},
    };
    for (const Case& c : cases) {
        init::data1title = c.itemTitle;
        init::data3title = c.locationTitle;
        window().getitemlist(u"select * from items"_s);
        EXPECT_EQ(caption(), c.items);
        // The stale start and the home page show what the location list does by itself: it starts
        // at 0 again and brings up the list page, whereas the item list leaves the page to its
        // caller.
        importstuff::currentstartrecord = 200;
        showPage(ui::MainWindow::HomePage);
        window().getlocationlist(u"select * from locations"_s);
        EXPECT_EQ(caption(), c.locations);
        EXPECT_EQ(listed(), (QStringList{u"L1"_s, u"L2"_s, u"L3"_s}));
        EXPECT_EQ(importstuff::currentstartrecord, 0);
        EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::RecordListPage);
    }
}

// The title on the page decides which list a paging command fills again. "Overheads" leads to the
// same call as "Overdue Items", so the title need not match in full. The booking lists leave no
// rows here because the recorder only notes the call.
TEST_P(RecordListPage, PagingRefillsTheListThatTheTitleNames) {
    addItems(2);
    // This run puts the item layout in force, which the last case depends on.
    window().getitemlist(u"select * from items"_s);
    struct Case {
        QString title;
        QStringList calls;
        QStringList rows;
    };
    const Case cases[] = {
        {u"User Register"_s, {u"getuserlist select * from users"_s}, {}},
        {u"Overdue Items"_s, {u"getoverduenew"_s}, {}},
        {u"Overheads"_s, {u"getoverduenew"_s}, {}},
        // Another word for items: the layout in force runs again.
        {u"Book Register"_s, {}, {u"I0001"_s, u"I0002"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        registers_->calls.clear();
        // The list is emptied first, so rows found afterwards can only come from the refill.
        window().ListBox1().deleteAllRows();
        window().Toplabel().setText(c.title);
        window().buttonitems(10);
        EXPECT_EQ(registers_->calls, c.calls);
        EXPECT_EQ(listed(), c.rows);
    }
}

// Command 11 writes the quoted file with a heading line, and command 13 writes the bare values
// without one. Under a register title, command 11 only tells the operator to choose a list, once
// for each of the two titles tried.
TEST_P(RecordListPage, ExportWritesTheLayoutInForceExceptForTheRegisters) {
    addItems(2);
    window().getitemlist(u"select * from items"_s);
    for (const QString& title : {u"Item Register"_s, u"User Register"_s}) {
        window().Toplabel().setText(title);
        window().buttonitems(11);
    }
    EXPECT_EQ(responder_.messages(), QStringList(2, u"You need to choose a list from the popup to export it"_s));

    window().Toplabel().setText(u"Book Register"_s);
    // The two paths are used up in the order of the presses, the csv file first.
    responder_.choosePath(path(u"list.csv"_s)).choosePath(path(u"list.tab"_s));
    window().buttonitems(11);
    window().buttonitems(13);
    EXPECT_EQ(readFile(u"list.csv"_s), QByteArray("\"ID\",\r\n\"I0001\"\r\n\"I0002\"\r\n"));
    EXPECT_EQ(readFile(u"list.tab"_s), QByteArray("I0001\r\nI0002\r\n"));
}

// Rows 0, 4 and 9 are I0001, I0005 and I0010, so seven of the ten items remain. The progress text
// names the row number counted from 0, not the ID. The answers are Yes to the deletion and No to
// the linked rows.
TEST_P(RecordListPage, GroupDeleteDeletesTheChosenRows) {
    addItems(10);
    execute(init::logbase, u"insert into log (itemid, userid) values (?, ?)"_s, {u"I0005"_s, u"U1"_s});
    window().getitemlist(u"select * from items"_s);
    for (const int row : {0, 4, 9}) window().ListBox1().setSelected(row, true);
    responder_.answerYes().answerNo();
    window().buttonitems(6);

    EXPECT_EQ(ids(u"items"_s),
              (QStringList{u"I0002"_s, u"I0003"_s, u"I0004"_s, u"I0006"_s, u"I0007"_s, u"I0008"_s, u"I0009"_s}));
    EXPECT_EQ(init::numitems, 7);
    EXPECT_EQ(columnValues(init::logbase, u"log"_s, u"itemid"_s), QStringList{u"I0005"_s});  // links kept
    EXPECT_EQ(window().TabPanel1().value(), init::mainscreen);
    EXPECT_EQ(busy_.events,
              (QStringList{u"show:Deleting In Progress..."_s, u"text:Deleting In Progress...\rNow deleting item 0"_s,
                           u"text:Deleting In Progress...\rNow deleting item 4"_s,
                           u"text:Deleting In Progress...\rNow deleting item 9"_s, u"close"_s}));
    EXPECT_EQ(responder_.questions().first(),
              u"Are you sure you wish to delete these records?\rYou cannot undo deleted items"_s);
}

// Three ways in which a group delete leaves the three items alone: with no row selected it gives a
// message, after a No it stops silently, and with rows that are no record IDs it finds nothing to
// delete even though both answers are Yes.
TEST_P(RecordListPage, GroupDeleteRefusals) {
    addItems(3);
    struct Case {
        const char* name;
        QString title;
        bool select;
        QList<platform::Answer> answers;
        QStringList messages;
    };
    const Case cases[] = {
        {"nothing chosen", u"Item Register"_s, false, {}, {u"Nothing selected please select from the list"_s}},
        {"no to the first question", u"Item Register"_s, true, {platform::Answer::No}, {}},
        {"a report's rows", u"Item Report"_s, true, {platform::Answer::Yes, platform::Answer::Yes}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers and messages are dropped between cases, so a leftover from one cannot satisfy
        // the next.
        responder_.clear();
        window().getitemlist(u"select * from items"_s);
        window().Toplabel().setText(c.title);
        if (c.title == u"Item Report") {
            // The same IDs run in as a report name no records.
            window().ListBox1().deleteAllRows();
            // Each ID is added as the plain text of a row, in place of the rows that the register
            // filled in.
            for (const QString& id : ids(u"items"_s)) window().ListBox1().addRow(id);
        }
        showPage(ui::MainWindow::RecordListPage);
        if (c.select) window().ListBox1().setSelected(1, true);
        for (const platform::Answer answer : c.answers) responder_.answer(answer);
        window().groupdelete();
        EXPECT_EQ(responder_.messages(), c.messages);
        EXPECT_EQ(ids(u"items"_s).size(), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordListPage, ::testing::Values(Backend::Embedded), backendParamName);

}  // namespace
}  // namespace ambrel::testing

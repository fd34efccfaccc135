// The record list opens the chosen row's record on its page by the page title, and shades its rows.
#include "ui/details/DetailsWindowTest.h"

#include "core/Init.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Events.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"

#include <QImage>
#include <QPainter>
#include <array>

namespace ambrel::ui {
namespace {

// Tests what opening a row of ListBox1 by double click or by key does, and how the list's cells
// are painted. SetUp fills three tables and shows the list page, list() sets a title and four rows
// with the last one chosen, and key() and doubleClick() send the event through MainHandlers. The
// tests then read the page, the title, the record positions and the messages kept by responder_.
// The chosen ID sits in row 3 of the list but at position 1 of its table, so a position taken from
// the row would show up as 3.
class RecordListOpeningTest : public DetailsWindowTest {
protected:
    void SetUp() override {
        DetailsWindowTest::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so without this check the
        // inserts would run on a fixture that is half set up.
        if (HasFatalFailure()) return;
        // One record before each opened one: it opens at its own place in its table, not at its row.
        exec(init::itemsbase, QStringLiteral("insert into items (itemfield0) values ('I1')"));
        exec(init::userbase, QStringLiteral("insert into users (userfield0) values ('U1')"));
        exec(init::locbase, QStringLiteral("insert into locations (locfield0) values ('L1')"));
        exec(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values ('I4', 'Tripod')"));
        exec(init::userbase, QStringLiteral("insert into users (userfield0, userfield2) values ('U4', 'Ada')"));
        exec(init::locbase, QStringLiteral("insert into locations (locfield0, locfield1) values ('L4', 'Shed')"));
        window().TabPanel1().setValue(MainWindow::RecordListPage);
    }
    // A list of four rows whose last names the ID, under a page title.
    void list(const QString& title, const QString& lastId) {
        window().Toplabel().setText(title);
        platform::ListBox& box = window().ListBox1();
        box.deleteAllRows();
        for (const QString& id : {QStringLiteral("X1"), QStringLiteral("X2"), QStringLiteral("X3"), lastId}) {
            box.addRow(id);
        }
        // Rows count from 0, so 3 is the row that holds lastId.
        box.setListIndex(3);
    }
    // Passes on the handler's result: true means that the key was taken, false leaves it to the
    // list.
    bool key(const QString& text) {
        platform::EventArgs args{.text = text};
        return MainHandlers::call("ListBox1_KeyDown", window(), args);
    }
    void doubleClick() {
        platform::EventArgs args;
        MainHandlers::call("ListBox1_DoubleClick", window(), args);
    }
    // The order is item, person, location, as in the expected arrays: {0, 1, 0} means the second
    // user, with the other two positions reset.
    std::array<int, 3> positions() {
        return {recordPageState(window()).currentitem, recordPageState(window()).currentperson,
                recordPageState(window()).currentlocation};
    }
};

TEST_F(RecordListOpeningTest, ChosenRowOpensOnThePageThatTheTitleNames) {
    struct Case {
        const char* name;
        const char* pageTitle;
        const char* id;
        int page;
        const char* title;
        // Positions count from 0. Each opened record was inserted second, hence the 1; the two
        // tables that are not opened must be back at 0.
        std::array<int, 3> positions;
        const char* shown;  // the field that shows the opened record
        int field;
        const char* value;
    };
    const Case cases[] = {
        {"item register",
         "Item Register",
         "I4",
         MainWindow::ItemPage,
         "Item Details",
         {1, 0, 0},
         "Itemfield",
         1,
         "Tripod"},
        {"user register",
         "User Register",
         "U4",
         MainWindow::UserPage,
         "User Details",
         {0, 1, 0},
         "Userfield",
         2,
         "Ada"},
        {"location register",
         "Location Register",
         "L4",
         MainWindow::LocationPage,
         "Location Details",
         {0, 0, 1},
         "Userfield",
         76,
         "Shed"},
        // The test ignores letter case.
        {"title as stored",
         "overdue item list",
         "I4",
         MainWindow::ItemPage,
         "Item Details",
         {1, 0, 0},
         "Itemfield",
         1,
         "Tripod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window().TabPanel1().setValue(MainWindow::RecordListPage);
        // 7 is not an expected position, so one that the opening fails to set or reset shows up,
        // and nothing left by the case before can pass.
        recordPageState(window()).currentitem = recordPageState(window()).currentperson =
            recordPageState(window()).currentlocation = 7;
        list(QString::fromUtf8(c.pageTitle), QString::fromUtf8(c.id));
        EXPECT_TRUE(key(QStringLiteral("\r")));
        EXPECT_EQ(window().TabPanel1().value(), c.page);
        EXPECT_EQ(window().Toplabel().text(), QString::fromUtf8(c.title));
        EXPECT_EQ(positions(), c.positions);
        EXPECT_EQ(window().control(QString::fromUtf8(c.shown), c.field)->text(), QString::fromUtf8(c.value));
    }
    EXPECT_EQ(responder_.messages(), QStringList());
}

TEST_F(RecordListOpeningTest, ItemTitleWinsWhereTheUserTitleHoldsIt) {
    // The list title "Item Keeper Register" holds both "item" and this user title, so both tests
    // match it and their order decides which page opens.
    init::data2title = QStringLiteral("item keeper");
    list(QStringLiteral("Item Keeper Register"), QStringLiteral("I4"));
    doubleClick();
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::ItemPage);
    EXPECT_EQ(window().Toplabel().text(), QStringLiteral("Item Details"));
}

TEST_F(RecordListOpeningTest, WhatOpensNothing) {
    // A report's list: every opening is refused, and the positions stay reset.
    recordPageState(window()).currentitem = 5;
    list(QStringLiteral("Reports"), QStringLiteral("I4"));
    doubleClick();
    EXPECT_TRUE(key(QString(QChar(3))));  // Enter
    EXPECT_EQ(responder_.messages(),
              QStringList({QStringLiteral("No linked record"), QStringLiteral("No linked record")}));
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
    EXPECT_EQ(positions(), (std::array<int, 3>{0, 0, 0}));

    // A blank first column, or no chosen row: quietly nothing, and Return is still taken.
    list(QStringLiteral("Item Register"), QStringLiteral("  "));
    // The chosen row's ID is two spaces here, which counts as blank.
    EXPECT_TRUE(key(QStringLiteral("\r")));
    // With -1 the list has rows but none is chosen, so there is no ID to read.
    window().ListBox1().setListIndex(-1);
    EXPECT_TRUE(key(QStringLiteral("\r")));
    doubleClick();
    // Other keys are the list's own.
    EXPECT_FALSE(key(QStringLiteral("a")));
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
    // These two messages come from the refused openings on the "Reports" list; the blank ID and
    // the missing choice added none.
    EXPECT_EQ(responder_.messages().size(), 2);
}

TEST_F(RecordListOpeningTest, RowsAreShadedAlternatelyAndWhenChosen) {
    // Paints one cell into a small image and returns the colour of an inner pixel. Green is not
    // one of the row colours, so getting it back means that the handler painted nothing. The
    // handler has to return false whether it paints or not.
    const auto paint = [this](int row) {
        QImage cell(4, 4, QImage::Format_RGB32);
        cell.fill(Qt::green);
        QPainter g(&cell);
        platform::EventArgs args{.row = row, .column = 2, .painter = &g};
        EXPECT_FALSE(MainHandlers::call("ListBox1_CellBackgroundPaint", window(), args));
        // Painting ends before the pixel is read, and while the image that the painter draws on
        // still exists.
        g.end();
        return cell.pixelColor(1, 1);
    };
    window().ListBox1().deleteAllRows();
    EXPECT_EQ(paint(0), QColor(Qt::green));  // an empty list is not painted

    list(QStringLiteral("Item Register"), QStringLiteral("I4"));
    // list() has already chosen row 3, so now rows 1 and 3 are both chosen and take the strong
    // blue, while rows 0 and 2 show the light shade.
    window().ListBox1().setSelected(1, true);
    EXPECT_EQ(paint(0), QColor(232, 235, 255));
    EXPECT_EQ(paint(1), QColor(66, 82, 255));
    EXPECT_EQ(paint(2), QColor(232, 235, 255));
    EXPECT_EQ(paint(3), QColor(66, 82, 255));  // the chosen row as well
}

}  // namespace
}  // namespace ambrel::ui

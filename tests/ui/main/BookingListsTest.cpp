// What the booking screen shows besides the booking itself, on a real embedded database: overdue
// warnings of the lookups, the items held by a user and kept at a location, the record list of a
// location search, the overdue and user registers, the calendar's date and the money-box amounts.
#include "ui/main/BookingScreenFixture.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "platform/Dates.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/CalBlock.h"
#include "ui/main/BookingPage.h"
#include "ui/main/ListedRecords.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordLists.h"

#include <QTest>

#include <algorithm>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

class BookingListsTest : public BookingScreenFixture {
protected:
    void SetUp() override {
        BookingScreenFixture::SetUp();
        addUser(u"U1"_s, {{2, u"Ann"_s}, {3, u"Lee"_s}});
        addUser(u"U2"_s, {{2, u"Bob"_s}, {3, u"Kay"_s}});
        const QString past = platform::secondsText(platform::now().addDays(-3));
        const QString future = platform::secondsText(platform::now().addDays(3));
        // X1 is overdue with U1, X2 held by U1 in time, X3 at the store L1, X4 nowhere.
        addItem(u"X1"_s, {{1, u"Drill"_s}, {7, u"OUT"_s}, {9, u"01/01/2020"_s}, {12, u"U1"_s}, {17, past}});
        addItem(u"X2"_s, {{1, u"Saw"_s}, {7, u"OUT"_s}, {9, u"01/01/2099"_s}, {12, u"U1"_s}, {17, future}});
        addItem(u"X3"_s, {{1, u"Lamp"_s}, {5, u" 123 "_s}, {7, u"IN"_s}, {35, u"L1"_s}});
        addItem(u"X4"_s, {{1, u"Tape"_s}, {7, u"IN"_s}});
        addLocation(u"L1"_s, {{1, u"Store"_s}, {2, u"North"_s}});
        addLocation(u"L2"_s, {{1, u"Yard"_s}});
        execute(init::logbase,
                u"insert into curlist (date, time, seconds, itemid, userid, username, status, units, dispnum) values "
                u"('01/12/2026', '09:00', '3840000000', 'X1', 'U1', '', 'OUT', 1, 'D-7')"_s);
    }

    static QList<QStringList> listed(const platform::ListBox& list) {
        QList<QStringList> rows;
        for (int row = 0; row < list.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list.columnCount(); ++column) cells << list.cell(row, column);
            rows << cells;
        }
        return rows;
    }
    platform::ListBox& listBox(const char16_t* name) { return *window().control<platform::ListBox>(name); }
};

TEST_F(BookingListsTest, LookupsWarnOfOverdueItemsOnlyWhenTheSettingAsks) {
    struct Case {
        bool showoverdue;
        const char16_t* user;
        const char16_t* item;
        const char16_t* userComment;
        const char16_t* itemComment;
    };
    // clang-format off
    const Case cases[] = {
        {true,  u"U1", u"X1", u"This user has overdue items", u"This item is overdue"},
        {true,  u"U1", u"X2", u"This user has overdue items", u""},
        {true,  u"U2", u"X4", u"",                            u""},
        {false, u"U1", u"X1", u"",                            u""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::fromUtf16(c.user) + u' ' + QString::fromUtf16(c.item)).toStdString());
        setting(u"showoverdue"_s, c.showoverdue);
        openBookingPage(u"Process"_s);
        scan(QString::fromUtf16(c.user), Qt::Key_Equal);
        EXPECT_EQ(text("comment"), QString::fromUtf16(c.userComment));
        setText("itemid", QString::fromUtf16(c.item));
        find("itemid")->setFocus();
        press(Qt::Key_Equal);
        EXPECT_EQ(text("comment1"), QString::fromUtf16(c.itemComment));
        EXPECT_TRUE(responder_.messages().isEmpty());
    }
}

TEST_F(BookingListsTest, HeldItemsAndItemsAtALocationReplaceTheRowsBefore) {
    mainmod::getuseritems(window(), u"U1"_s);
    const QList<QStringList> held = listed(listBox(u"ListBox4"));
    ASSERT_EQ(held.size(), 2);
    // Each row: booked date and time, ID, description, due back, and the loan's transaction.
    EXPECT_EQ(held[0].mid(2, 4), (QStringList{u"X1"_s, u" Drill   "_s, u"01/01/2020"_s, u"D-7"_s}))
        << held[0].join(u'|').toStdString();
    EXPECT_EQ(held[1].value(2), u"X2");
    EXPECT_EQ(held[1].value(5), QString());

    // X3 was moved to L1, away and back, and never booked: its row has the date and time of its
    // last move there. X5, booked since its move, keeps its booking's.
    addItem(u"X5"_s, {{1, u"Fan"_s}, {7, u"IN"_s}, {10, u"02/12/2026"_s}, {11, u"08:15"_s}, {35, u"L1"_s}});
    execute(init::logbase,
            u"insert into loclist (date, time, seconds, itemid, locid, username) values "
            u"('01/11/2026', '10:00', '3837000000', 'X3', 'L1', 'Store,North'), "
            u"('05/11/2026', '11:30', '3837400000', 'X3', 'L2', 'Yard,'), "
            u"('09/11/2026', '14:45', '3837700000', 'X3', 'L1', 'Store,North'), "
            u"('01/12/2026', '07:00', '3840000000', 'X5', 'L1', 'Store,North')"_s);
    mainmod::getlocitems(window(), u"L1"_s);
    QList<QStringList> kept = listed(listBox(u"ListBox3"));
    std::sort(kept.begin(), kept.end(), [](const QStringList& a, const QStringList& b) { return a[2] < b[2]; });
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].mid(0, 3), (QStringList{u"09/11/2026"_s, u"14:45"_s, u"X3"_s}));
    EXPECT_TRUE(kept[0].value(3).endsWith(u"S/N:  123 ")) << kept[0].value(3).toStdString();
    EXPECT_EQ(kept[1].mid(0, 3), (QStringList{u"02/12/2026"_s, u"08:15"_s, u"X5"_s}));

    // No item: one row of blanks, so that nothing opens from it.
    mainmod::getlocitems(window(), u"L2"_s);
    ASSERT_EQ(listBox(u"ListBox3").rowCount(), 1);
    EXPECT_EQ(listBox(u"ListBox3").cell(0, 2), u" ");
    mainmod::getuseritems(window(), u"U2"_s);
    ASSERT_EQ(listBox(u"ListBox4").rowCount(), 1);
    EXPECT_EQ(listBox(u"ListBox4").cell(0, 0), u" ");
}

// A location search lists the locations themselves, not user headings over no rows.
TEST_F(BookingListsTest, ALocationSearchListsLocations) {
    window().ListBox1().deleteAllRows();
    databaseutils::OpenDatabase db(init::locbase);
    ASSERT_TRUE(db);
    const auto found = databaseutils::datasqlselect(*db, u"select * from locations order by locfield0"_s);
    ASSERT_TRUE(found);
    mainmod::addtolocationlist(window(), *found);
    found->close();
    db.close();
    const QList<QStringList> rows = listed(window().ListBox1());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{u"L1"_s, u"Store"_s, u"North"_s}));
    EXPECT_EQ(rows[1].value(0), u"L2");
    EXPECT_EQ(window().ListBox1().heading(0), u"Location ID");
    // Search hits are records: opening and group delete take them for locations.
    EXPECT_EQ(ui::listedRecord(window().ListBox1(), 1), ui::ListedRecord::Location);
}

TEST_F(BookingListsTest, TheRegistersListOverdueItemsAndAllUsers) {
    mainmod::getoverduenew(window());
    EXPECT_EQ(window().TabPanel1().value(), MainWindow::RecordListPage);
    QList<QStringList> rows = listed(window().ListBox1());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{u"X1"_s, u"Drill"_s, u"U1"_s}));
    // Overdue rows are loans, not records of one kind.
    EXPECT_EQ(ui::listedRecord(window().ListBox1(), 0), std::nullopt);

    mainmod::getuserlist(window());
    EXPECT_EQ(text("countfiel"), u"Number of Users: 2");
    rows = listed(window().ListBox1());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{u"U1"_s, u"Lee"_s, u"Ann"_s}));
    EXPECT_EQ(ui::listedRecord(window().ListBox1(), 1), ui::ListedRecord::User);
    // The overdue register after it keeps no count of users over its own rows.
    mainmod::getoverduenew(window());
    EXPECT_EQ(listed(window().ListBox1()).size(), 1);
    EXPECT_EQ(text("countfiel"), QString());
    EXPECT_TRUE(responder_.messages().isEmpty());
}

// With nothing overdue the register is empty under its own title and column headings, not under
// those of the list shown before it.
TEST_F(BookingListsTest, AnEmptyOverdueRegisterShowsItsOwnHeadings) {
    mainmod::getoverduenew(window());
    const QString title = window().Toplabel().text();
    QStringList headings;
    for (int column = 0; column < window().ListBox1().columnCount(); ++column)
        headings << window().ListBox1().heading(column);
    ASSERT_EQ(listed(window().ListBox1()).size(), 1);

    execute(init::itemsbase, u"update items set itemfield17 = '' where itemfield0 = 'X1'"_s);
    mainmod::getuserlist(window());
    ASSERT_NE(window().Toplabel().text(), title);
    mainmod::getoverduenew(window());
    EXPECT_TRUE(listed(window().ListBox1()).isEmpty());
    EXPECT_EQ(window().Toplabel().text(), title);
    for (int column = 0; column < headings.size(); ++column)
        EXPECT_EQ(window().ListBox1().heading(column), headings.at(column)) << column;
}

// Each calendar fills its own page's field, whatever pick another page has pending.
TEST_F(BookingListsTest, ADatePickedGoesToTheFieldOfItsOwnCalendar) {
    openBookingPage();
    platform::EditField* filter = window().control<platform::EditField>(u"userid");
    bookingpage::pickTarget(window()).impofield = filter;
    bookingpage::pickTarget(window()).imposcre = 2;
    setText("dueback", QString());
    filter->setText(QString());

    CalBlock* booking = window().CalBlock1(0);
    ASSERT_NE(booking, nullptr);
    booking->iddate = platform::now();
    QTest::mouseClick(booking->widget(), Qt::LeftButton, {}, QPoint(85, 70));
    const QString picked = platform::shortDate(booking->iddate.date());
    EXPECT_EQ(text("dueback"), picked);
    EXPECT_TRUE(filter->text().isEmpty());

    CalBlock* reports = window().CalBlock1(1);
    ASSERT_NE(reports, nullptr);
    setText("dueback", QString());
    bookingpage::pickTarget(window()).imposcre = 2;
    reports->iddate = platform::now().addMonths(1);
    QTest::mouseClick(reports->widget(), Qt::LeftButton, {}, QPoint(85, 70));
    EXPECT_EQ(filter->text(), platform::shortDate(reports->iddate.date()));
    EXPECT_TRUE(text("dueback").isEmpty());
}

TEST_F(BookingListsTest, MoneyBoxAmountsMustBePositiveSums) {
    struct Case {
        const char16_t* amount;
        bool posted;
    };
    const Case cases[] = {{u"-5", false}, {u"0", false}, {u"abc", false}, {u"1.234", false}, {u"12.50", true}};
    const QString refusal = u"Please enter an amount above 0, with at most two decimal places"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.amount).toStdString());
        const qsizetype before = responder_.messages().size();
        window().TabPanel1().setValue(MainWindow::MoneyBoxPage);
        find("EditField1")->setText(QString());
        find("EditField2")->setText(QString());
        find("EditField1")->setFocus();
        scan(u"U2"_s);
        EXPECT_EQ(focused(), u"EditField2");
        scan(QString::fromUtf16(c.amount));
        const QList<QStringList> box = rows(init::logbase, u"select units from depositlist where userid = 'U2'"_s);
        const QStringList said = responder_.messages().mid(before);
        if (c.posted) {
            EXPECT_FALSE(said.contains(refusal));
            EXPECT_EQ(box, QList<QStringList>{QStringList{u"12.5"_s}});
        } else {
            EXPECT_EQ(said, QStringList{refusal});
            EXPECT_TRUE(box.isEmpty());
            EXPECT_EQ(focused(), u"EditField2");
        }
    }
}

}  // namespace
}  // namespace ambrel::ui

/*
 * Checks the lists kept for one item (bookings, current holders, components, reservations and
 * location moves) against real tables, on the embedded and the MySQL back end. The tests insert
 * rows straight into the log database, ask a list function for an item ID and compare the
 * DetailList that comes back: headings, rows of text cells, the kind of record the rows name and,
 * for two of the lists, a holder line. The holder's name comes from the users table, which is in
 * another database. An item with nothing to list still gives one row of blank cells.
 */
#include "details/DetailLists.h"

#include "core/Init.h"
#include "details/DetailsTest.h"
#include "platform/Dates.h"

namespace ambrel::databaseentry {
namespace {

using testing::Backend;
using testing::DetailsTest;

// Seconds counts of whole days in December 2026, as the booking engine writes them.
QString daySeconds(int day, int hour = 10) {
    // The default hour of 10 puts a booking well inside its day, away from midnight at either end.
    return platform::secondsText(platform::secondsSince1904(QDate(2026, 12, day), QTime(hour, 0)));
}

class DetailListsTest : public DetailsTest {
protected:
    // Derives each cell from the arguments, so expected rows can be worked out: day 3 for U1 gives
    // 03/12/2026, 10:00, "Name of U1" and T3. The seconds come from the same day and hour as the
    // shown texts, so order by seconds is also order by shown date.
    void booking(const QString& item, int day, const QString& user, int hour = 10) {
        exec(init::logbase,
             QStringLiteral("insert into log (itemid, seconds, date, time, userid, username, status, units, dispnum) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {item, daySeconds(day, hour), QStringLiteral("%1/12/2026").arg(day, 2, 10, QChar(u'0')),
              QStringLiteral("%1:00").arg(hour, 2, 10, QChar(u'0')), user, QStringLiteral("Name of ") + user,
              QStringLiteral("OUT"), 1, QStringLiteral("T") + QString::number(day)});
    }
    void user(const QString& id, const QString& title, const QString& first, const QString& surname) {
        exec(init::userbase,
             QStringLiteral("insert into users (userfield0, userfield1, userfield2, userfield3) values (?, ?, ?, ?)"),
             {id, title, first, surname});
    }
};

// Each cell holds one blank, not an empty text; the comparisons tell the two apart.
const QStringList kBlankRow(7, QStringLiteral(" "));

TEST_P(DetailListsTest, BookingHistoryOrderRangeAndCap) {
    booking(QStringLiteral("A1"), 14, QStringLiteral("U2"));
    booking(QStringLiteral("A1"), 3, QStringLiteral("U1"));
    // At 23:00 on the last day of the range used below: an end bound taken as the start of 20
    // December would lose this row.
    booking(QStringLiteral("A1"), 20, QStringLiteral("U3"), 23);
    // Another item's booking, dated between those of A1, so a list that ignored the item ID would
    // show a fourth row.
    booking(QStringLiteral("B9"), 4, QStringLiteral("U1"));

    DetailList list = getitemhistory(QStringLiteral("A1"), QStringLiteral("seconds"), {}, {});
    EXPECT_EQ(list.headings, QStringList({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("UserID"),
                                          QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Units"),
                                          QStringLiteral("Ref")}));
    // Stops the test here if the count is wrong, because the indexes below would run past the end
    // of the list.
    ASSERT_EQ(list.rows.size(), 3);
    // Oldest first, whatever order the rows went in.
    EXPECT_EQ(list.rows[0], QStringList({QStringLiteral("03/12/2026"), QStringLiteral("10:00"), QStringLiteral("U1"),
                                         QStringLiteral("Name of U1"), QStringLiteral("OUT"), QStringLiteral("1"),
                                         QStringLiteral("T3")}));
    EXPECT_EQ(list.rows[1][2], QStringLiteral("U2"));
    EXPECT_EQ(list.rows[2][2], QStringLiteral("U3"));
    EXPECT_EQ(list.rowRecord, RowRecord::User);

    // Both bounds count, the end one to the end of its day.
    list = getitemhistory(QStringLiteral("A1"), QStringLiteral("seconds"),
                          {.start = QStringLiteral(" 14/12/2026 "), .end = QStringLiteral("20/12/2026")}, {});
    // Sorted before comparing, so this part checks which bookings fall in the range and not their
    // order. U1, booked on the 3rd, is before the start and must be missing.
    QStringList users;
    for (const QStringList& row : list.rows) users << row[2];
    users.sort();
    EXPECT_EQ(users, QStringList({QStringLiteral("U2"), QStringLiteral("U3")}));

    // One box filled, or boxes of blanks: no range.
    list = getitemhistory(QStringLiteral("A1"), QStringLiteral("seconds"),
                          {.start = QStringLiteral("14/12/2026"), .end = QStringLiteral("   ")}, {});
    // U1's booking of the 3rd is back although it lies before the filled start box, so a single
    // bound does not narrow the list.
    EXPECT_EQ(list.rows.size(), 3);

    // Nothing booked, or a range with nothing in it: one row of blanks.
    EXPECT_EQ(getitemhistory(QStringLiteral("C0"), QStringLiteral("seconds"), {}, {}).rows,
              QList<QStringList>{kBlankRow});
    // Both boxes are filled here, so the range applies and finds nothing; this differs from the
    // half-filled case, which gives all three rows.
    EXPECT_EQ(getitemhistory(QStringLiteral("A1"), QStringLiteral("seconds"),
                             {.start = QStringLiteral("01/01/2020"), .end = QStringLiteral("02/01/2020")}, {})
                  .rows,
              QList<QStringList>{kBlankRow});
}

TEST_P(DetailListsTest, LongListsStopAt200ExceptTheHolders) {
    // Each pass adds one row for A1 to each of four tables, which takes every list tested here 50
    // rows past the cap of 200.
    for (int n = 0; n < 250; ++n) {
        // Padded to three digits, U000 to U249, so the IDs sort as text in the order they were
        // inserted.
        const QString id = QStringLiteral("U%1").arg(n, 3, 10, QChar(u'0'));
        // The times are one second apart and all have ten digits, so they sort alike as text and
        // as numbers. They exceed the signed 32-bit range, hence the LL.
        exec(init::logbase, QStringLiteral("insert into log (itemid, seconds, userid) values (?, ?, ?)"),
             {QStringLiteral("A1"), platform::secondsText(3'000'000'000LL + n), id});
        exec(init::logbase, QStringLiteral("insert into curlist (itemid, userid, units) values (?, ?, ?)"),
             {QStringLiteral("A1"), id, 1});
        // Here A1 is the master item and the generated ID is the component, so the list is looked
        // up by masteritemid.
        exec(init::logbase, QStringLiteral("insert into complist (masteritemid, itemid) values (?, ?)"),
             {QStringLiteral("A1"), id});
        exec(init::logbase, QStringLiteral("insert into reservelist (itemid, userid) values (?, ?)"),
             {QStringLiteral("A1"), id});
    }
    const DetailList history = getitemhistory(QStringLiteral("A1"), QStringLiteral("seconds"), {}, {});
    // Rows 0 to 199 are kept, so the last one must be U199 and the 50 newest bookings, U200 to
    // U249, are cut off.
    ASSERT_EQ(history.rows.size(), 200);
    // The 200 oldest.
    EXPECT_EQ(history.rows.last()[2], QStringLiteral("U199"));
    EXPECT_EQ(getitemusers(QStringLiteral("A1")).rows.size(), 250);
    EXPECT_EQ(getcomponentlist(QStringLiteral("A1")).rows.size(), 200);
    EXPECT_EQ(getreservationlist(QStringLiteral("A1"), {}).rows.size(), 200);
}

TEST_P(DetailListsTest, HolderLine) {
    user(QStringLiteral("U1"), QStringLiteral("Dr"), QStringLiteral("Ada"), QStringLiteral("Lind"));
    user(QStringLiteral("U2"), QString(), QStringLiteral("Bo"), QStringLiteral("Berg"));
    // A1 has no bookings in this test, so the holder line does not depend on the rows found. It is
    // title, first name and surname joined by blanks.
    EXPECT_EQ(getitemhistory(QStringLiteral("A1"), {}, {}, QStringLiteral("U1")).holder, QStringLiteral("Dr Ada Lind"));
    // Both blanks also when a part is empty.
    EXPECT_EQ(getreservationlist(QStringLiteral("A1"), QStringLiteral("U2")).holder, QStringLiteral(" Bo Berg"));
    // An unknown or empty user ID gives a holder that is set to an empty text. An unset optional
    // would not compare equal to QString(), so this is a different result from the lists below.
    EXPECT_EQ(getitemhistory(QStringLiteral("A1"), {}, {}, QStringLiteral("nobody")).holder, QString());
    EXPECT_EQ(getreservationlist(QStringLiteral("A1"), QString()).holder, QString());
    // The other lists leave the holder line alone.
    EXPECT_FALSE(getitemusers(QStringLiteral("A1")).holder.has_value());
    EXPECT_FALSE(getcomponentlist(QStringLiteral("A1")).holder.has_value());
    EXPECT_FALSE(getlocationhistory(QStringLiteral("A1"), {}).holder.has_value());
}

TEST_P(DetailListsTest, EachListsColumnsHeadingsAndRecords) {
    // The item ID contains an apostrophe in all four inserts; a list function that pasted it into
    // its statement would end the quoted text early.
    exec(init::logbase,
         QStringLiteral("insert into loclist (itemid, seconds, date, time, locid, username) values (?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("A'1"), daySeconds(5), QStringLiteral("05/12/2026"), QStringLiteral("09:30"),
          QStringLiteral("L7"), QStringLiteral("Store room")});
    // In this table seconds receives a date text, not a count of seconds as in the other three
    // inserts.
    exec(init::logbase,
         QStringLiteral("insert into curlist (itemid, date, time, seconds, userid, username, units, dispnum, status) "
                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("A'1"), QStringLiteral("01/12/2026"), QStringLiteral("11:00"), QStringLiteral("08/12/2026"),
          QStringLiteral("U1"), QStringLiteral("Ada Lind"), 3, QStringLiteral("42"), QStringLiteral("OUT")});
    // The item name contains a comma and must come back as one cell; joining and splitting cells
    // at commas would make two of it. The column is spelled itename in the table.
    exec(init::logbase,
         QStringLiteral("insert into complist (date, time, seconds, masteritemid, itemid, itename, username) "
                        "values (?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("02/12/2026"), QStringLiteral("12:00"), daySeconds(2), QStringLiteral("A'1"),
          QStringLiteral("C5"), QStringLiteral("Lens,Acme"), QString()});
    // Status, units and dispnum are filled on purpose: the expected row ends after the name, so
    // none of them may appear.
    exec(init::logbase,
         QStringLiteral(
             "insert into reservelist (date, time, seconds, itemid, userid, username, status, units, dispnum) "
             "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("03/12/2026"), QStringLiteral("13:00"), daySeconds(3), QStringLiteral("A'1"),
          QStringLiteral("U2"), QStringLiteral("Mr Bo, Berg"), QStringLiteral("Res"), 1, QStringLiteral("0")});

    struct Case {
        const char* name;
        DetailList list;
        // May be longer than the row: location history has eight headings, the last of them empty,
        // over rows of four cells. Both are compared in full, so a padded or shortened list fails.
        QStringList headings;
        QStringList row;
        RowRecord record;
    };
    const QString apostrophe = QStringLiteral("A'1");  // matched exactly: it is bound
    // The list functions run while this array is being built, so the inserts above have to come
    // first.
    const Case cases[] = {
        {"location history", getlocationhistory(apostrophe, {}),
         QStringList{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("LocationID"),
                     QStringLiteral("Name"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QString()},
         QStringList{QStringLiteral("05/12/2026"), QStringLiteral("09:30"), QStringLiteral("L7"),
                     QStringLiteral("Store room")},
         RowRecord::Location},
        {"current holders: the due date stands in seconds", getitemusers(apostrophe),
         QStringList{QStringLiteral("Booked"), QStringLiteral("Due"), QStringLiteral("UserID"), QStringLiteral("Name"),
                     QStringLiteral("Quantity"), QStringLiteral("Ref"), QStringLiteral(" ")},
         QStringList{QStringLiteral("01/12/2026"), QStringLiteral("08/12/2026"), QStringLiteral("U1"),
                     QStringLiteral("Ada Lind"), QStringLiteral("3"), QStringLiteral("42")},
         RowRecord::User},
        {"components: the empty user name gives a blank cell 4", getcomponentlist(apostrophe),
         QStringList{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("ItemID"),
                     QStringLiteral("Item Name"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                     QString()},
         QStringList{QStringLiteral("02/12/2026"), QStringLiteral("12:00"), QStringLiteral("C5"),
                     QStringLiteral("Lens,Acme"), QString()},
         RowRecord::Item},
        {"reservations: no status, units or transaction", getreservationlist(apostrophe, {}),
         QStringList{QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("UserID"), QStringLiteral("Name"),
                     QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")},
         QStringList{QStringLiteral("03/12/2026"), QStringLiteral("13:00"), QStringLiteral("U2"),
                     QStringLiteral("Mr Bo, Berg")},
         RowRecord::User},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.list.headings, row.headings);
        // Also proves that there is exactly one row.
        EXPECT_EQ(row.list.rows, QList<QStringList>{row.row});
        EXPECT_EQ(row.list.rowRecord, row.record);
    }
    // The holders' blank row has six cells, the others seven.
    EXPECT_EQ(getitemusers(QStringLiteral("A1")).rows, QList<QStringList>{QStringList(6, QStringLiteral(" "))});
    // All rows above belong to A'1, so A1 has none and the blank row appears.
    EXPECT_EQ(getcomponentlist(QStringLiteral("A1")).rows, QList<QStringList>{kBlankRow});
}

// Runs each test above once per back end; without it the TEST_P bodies would not run at all.
INSTANTIATE_TEST_SUITE_P(Backends, DetailListsTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         testing::backendParamName);

}  // namespace
}  // namespace ambrel::databaseentry

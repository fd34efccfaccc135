// A booking that fails part way leaves nothing of itself; one that a crash interrupts between the
// two databases is completed, not doubled.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/Transactions.h"
#include "data/booking/BookingStep.h"
#include "data/booking/PendingItems.h"
#include "desk/BookingDesk.h"

#include <functional>
#include <stdexcept>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using ambrel::testing::Backend;
using ambrel::testing::execute;

// Books items in and out against the log and the items database while a statement is made to fail
// or the run is stopped between the two commits, then compares what both databases hold. One test
// plants a failing trigger with failOn, books, and calls heal before booking again. The others let
// a CrashBetweenCommits object throw during one booking, call PendingItems::reset, and let a later
// booking or PendingItems::settle bring the item up to the log. In both kinds expectAgreement
// closes the case by weighing stock against loans.
class BookingFailureTest : public ambrel::testing::BookingTest {
protected:
    // A trigger that makes the statement fail, as the back end refuses one: before `event` on
    // `table`, when `condition` (on the new and old row) holds.
    void failOn(const QString& database, const QString& table, const QString& event, const QString& condition) {
        // SQLite takes the condition as an optional `when` clause, so an empty condition drops the
        // clause and the trigger fires for each row the event touches.
        if (backend() == Backend::Embedded) {
            execute(database,
                    QStringLiteral("create trigger injected before %1 on %2 %3 begin select raise(abort, "
                                   "'injected failure'); end")
                        .arg(event, table, condition.isEmpty() ? QString() : QStringLiteral("when ") + condition));
        } else {
            // MySQL triggers have no `when` clause, so the condition moves into an `if` in the
            // body. An empty one becomes `true`, since `if then` would not parse. SQLSTATE 45000
            // is the general state for errors raised by a statement itself.
            execute(database,
                    QStringLiteral("create trigger injected before %1 on %2 for each row begin if %3 then "
                                   "signal sqlstate '45000' set message_text = 'injected failure'; end if; end")
                        .arg(event, table, condition.isEmpty() ? QStringLiteral("true") : condition));
        }
        // Just one database is remembered and the trigger name is fixed, so a second failOn has to
        // wait for heal.
        injectedIn_ = database;
    }
    // Works on the database of the last failOn and so has to follow one.
    void heal() { execute(injectedIn_, QStringLiteral("drop trigger injected")); }

    // Everything that a booking writes, item by item.
    QList<QList<QStringList>> records() {
        // The fixed order of each select lets two snapshots be compared with ==. Rows of
        // pendingitems and bookeditems are not part of the snapshot.
        return {rows(init::logbase,
                     QStringLiteral("select itemid, userid, status, units from log order by itemid, status")),
                rows(init::logbase, QStringLiteral("select itemid, userid, units, date from curlist order by itemid")),
                rows(init::logbase, QStringLiteral("select itemid, userid from reservelist order by seconds")),
                rows(init::itemsbase, QStringLiteral("select itemfield0, itemfield7, itemfield12, itemfield29 from "
                                                     "items order by itemfield0"))};
    }

    // Every item that is out has one loan and a log row of its holder; the stock and the loans add
    // up to what the item started with.
    void expectAgreement(const QString& item, int startingStock) {
        // The helper is called from many tests and loops; the trace names the item in whatever
        // fails below.
        SCOPED_TRACE(item.toStdString());
        const QString status = itemColumn(item, QStringLiteral("itemfield7"));
        const QString holder = itemColumn(item, QStringLiteral("itemfield12"));
        const auto loans =
            rows(init::logbase, QStringLiteral("select userid, units from curlist where itemid = ?"), {item});
        // Units on loan are summed over all holders. With 4 of 10 units lent, the item shows 6 and
        // the loan 4, which gives the starting 10 again.
        int held = 0;
        for (const QStringList& loan : loans) held += loan.value(1).toInt();
        EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")).toInt() + held, startingStock);
        // An item that is not OUT is held to the sum alone; the holder and the log row matter just
        // while it is out.
        if (status == u"OUT") {
            // An ASSERT, because the next line takes the first loan of the list. It leaves this
            // helper on failure, not the test that called it.
            ASSERT_EQ(loans.size(), 1);
            EXPECT_EQ(loans.first().first(), holder);
            EXPECT_FALSE(rows(init::logbase,
                              QStringLiteral("select status from log where itemid = ? and userid = ? and "
                                             "status = 'OUT'"),
                              {item, holder})
                             .isEmpty());
        }
    }

    // Set by failOn and read by heal.
    QString injectedIn_;
};

// The item is fixed to A1, so a test that uses this must have added A1 first.
Booking outTo(const QString& user, int units = 1) {
    return {.direction = Direction::Out, .itemId = QStringLiteral("A1"), .userId = user, .units = units};
}
// The counterpart of outTo, for the same item A1.
Booking inFrom(const QString& user, int units = 1) {
    return {.direction = Direction::In, .itemId = QStringLiteral("A1"), .userId = user, .units = units};
}

// Each row of the table names one statement of a booking and makes it fail. The booking must
// report Failed with a single message and leave the snapshot as it was; with the trigger gone, the
// same booking must then go through, which shows that the failed attempt left nothing to hinder
// it.
TEST_P(BookingFailureTest, AStatementThatFailsAtAnyStepLeavesNothingOfTheBooking) {
    struct Row {
        const char* name;
        std::function<void()> before;  // the bookings already made
        Booking booking;
        QString database;
        QString table;
        QString event;
        // Empty when the first matching statement is the one to fail.
        QString condition;
    };
    const QString log = init::logbase;
    const QString items = init::itemsbase;
    // Two rows below fail an update of `items`. Without a condition the first such update fails;
    // with this one an update that leaves itemfield7 alone passes, and the failure waits for the
    // one that turns IN into OUT.
    const QString changesStatus = QStringLiteral("new.itemfield7 <> old.itemfield7");
    // Leaves A1 with 6 units in stock and a loan of 4, for the rows that need a loan to change or
    // delete.
    auto lent = [this] { ASSERT_TRUE(bookinout(outTo(QStringLiteral("U1"), 4)).written()); };
    // The units choose the statement reached: from the loan of 4, one more unit out or 2 back
    // updates the curlist row, while all 4 back deletes it.
    const Row table[] = {
        {"the user's reservation",
         {},
         outTo(QStringLiteral("U1")),
         log,
         QStringLiteral("reservelist"),
         QStringLiteral("delete"),
         {}},
        {"the log row", {}, outTo(QStringLiteral("U1")), log, QStringLiteral("log"), QStringLiteral("insert"), {}},
        {"a new loan", {}, outTo(QStringLiteral("U1")), log, QStringLiteral("curlist"), QStringLiteral("insert"), {}},
        {"a loan extended",
         lent,
         outTo(QStringLiteral("U1")),
         log,
         QStringLiteral("curlist"),
         QStringLiteral("update"),
         {}},
        {"a loan partly returned",
         lent,
         inFrom(QStringLiteral("U1"), 2),
         log,
         QStringLiteral("curlist"),
         QStringLiteral("update"),
         {}},
        {"a loan returned",
         lent,
         inFrom(QStringLiteral("U1"), 4),
         log,
         QStringLiteral("curlist"),
         QStringLiteral("delete"),
         {}},
        {"the pending item row",
         {},
         outTo(QStringLiteral("U1")),
         log,
         QStringLiteral("pendingitems"),
         QStringLiteral("insert"),
         {}},
        {"the item's mark of the booking",
         {},
         outTo(QStringLiteral("U1")),
         items,
         QStringLiteral("bookeditems"),
         QStringLiteral("insert"),
         {}},
        {"the settled row of the booking before",
         lent,
         inFrom(QStringLiteral("U1"), 4),
         log,
         QStringLiteral("pendingitems"),
         QStringLiteral("delete"),
         {}},
        {"the item's lock",
         {},
         outTo(QStringLiteral("U1")),
         items,
         QStringLiteral("items"),
         QStringLiteral("update"),
         {}},
        {"the item's update",
         {},
         outTo(QStringLiteral("U1")),
         items,
         QStringLiteral("items"),
         QStringLiteral("update"),
         changesStatus},
    };
    // Added once, outside the loop, because the loop does not clear the users.
    addUser(QStringLiteral("U1"));
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // One data source holds both databases: one transaction, and no pending rows to write.
        if (backend() == Backend::Odbc && (row.table == u"pendingitems" || row.table == u"bookeditems")) continue;
        // Every row starts from empty tables, so the loans and pending rows of the row before
        // cannot meet its trigger or enter its snapshot.
        for (const char* name : {"log", "curlist", "reservelist", "pendingitems"}) {
            execute(init::logbase, QStringLiteral("delete from ") + QString::fromLatin1(name));
        }
        execute(init::itemsbase, QStringLiteral("delete from items"));
        // The pending rows have just been deleted by plain SQL, so reset comes before the next
        // booking runs.
        PendingItems::reset();
        addItem(QStringLiteral("A1"), QStringLiteral("IN"), QStringLiteral("10"));
        // The reservation is U1's own: it does not stand in the way of U1's book-out, and it gives
        // that booking a reservelist row to delete.
        addReservation(QStringLiteral("A1"), QStringLiteral("U1"), QStringLiteral("Mr Tom, Reed"), 3'000'000'000);
        // Rows without earlier bookings hold an empty std::function, and calling one would throw.
        if (row.before) row.before();
        // Taken after the earlier bookings, so that their loan counts as the state to keep, and
        // before the trigger, which could otherwise stop those bookings instead of the one under
        // test.
        const auto written = records();
        failOn(row.database, row.table, row.event, row.condition);

        const BookingOutcome outcome = bookinout(row.booking);
        EXPECT_EQ(outcome.result, BookingResult::Failed);
        const QStringList messages = outcome.status.messages();
        // An ASSERT, since the checks that follow read the first message.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(
            messages.first().startsWith(u"The booking of A1 could not be written. Nothing has been changed.\n"));
        // The trigger's own text must reach the message; this tells the injected failure from a
        // booking that failed for some other reason.
        EXPECT_TRUE(messages.first().contains(u"injected failure")) << messages.first().toStdString();
        EXPECT_EQ(records(), written);

        // The trigger has to go first, or the second attempt would fail at the same statement.
        heal();
        EXPECT_TRUE(bookinout(row.booking).written());
        // The total is 10 in every row. After the extended loan, for example, 5 units are in stock
        // and 5 are on loan.
        expectAgreement(QStringLiteral("A1"), 10);
    }
}

// Commits the log and then stops, as a crash between the two databases would.
class CrashBetweenCommits {
public:
    // The hook runs once the log is committed, and the exception keeps the item's commit from
    // happening. Its text, "crash", turns up again in the operator's message.
    CrashBetweenCommits() {
        Transactions::setBetweenCommitsHook([] { throw std::runtime_error("crash"); });
    }
    // An empty hook lets later bookings commit both databases again, so the object's scope must
    // end before the booking that is to do the repair.
    ~CrashBetweenCommits() { Transactions::setBetweenCommitsHook({}); }
    // A copy would clear the hook in its own destructor while the first object still counts on it.
    CrashBetweenCommits(const CrashBetweenCommits&) = delete;
    CrashBetweenCommits& operator=(const CrashBetweenCommits&) = delete;
};

// Gives the whole text of the note, which the tests compare exactly. `booking` holds item,
// direction and user, as in "A1 OUT to U1".
QString completedNote(const char* booking) {
    return QStringLiteral("The booking of ") + QString::fromLatin1(booking) +
           QStringLiteral(" was interrupted before it was complete; it has been completed.");
}

TEST_P(BookingFailureTest, ABookingInterruptedBetweenTheDatabasesIsCompletedAndTheOperatorToldWhich) {
    if (backend() == Backend::Odbc) GTEST_SKIP() << "one data source holds both: one transaction, no window between";
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"), QStringLiteral("IN"), QStringLiteral("1"));
    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    {
        CrashBetweenCommits crash;
        // The exception does not leave the desk call: it comes back as false and a message.
        EXPECT_FALSE(desk::dbbookout(desk::kBookingPage));
    }
    // The operator hears why the booking stopped.
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("The booking of A1 stopped before it was complete.\ncrash")});
    // The log is ahead of the item.
    EXPECT_EQ(logOf(QStringLiteral("A1")), QStringList{QStringLiteral("OUT 1 U1")});
    EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("IN"));

    // The operator scans the same booking again before any start: the checks saw the item as the
    // crash left it, so the booking completes the interrupted one and the checks ask again on the
    // item as it now stands, telling first which booking was completed; nothing advises booking
    // it again, and a No writes nothing of its own.
    PendingItems::reset();
    // Set before the call, because the booking asks its question while it runs.
    responder_.answerNo();
    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    EXPECT_FALSE(desk::dbbookout(desk::kBookingPage));
    // The responder was not cleared, so its first message is still the one from the crash; mid(1)
    // skips it.
    EXPECT_EQ(responder_.messages().mid(1), QStringList{completedNote("A1 OUT to U1")});
    EXPECT_EQ(responder_.questions(),
              QStringList{QStringLiteral("This item is already booked out, extend the Due Back Date?")});
    // Still one OUT row: the repair changed the item without logging the booking again, and the No
    // kept the second scan out of the log.
    EXPECT_EQ(logOf(QStringLiteral("A1")), QStringList{QStringLiteral("OUT 1 U1")});
    EXPECT_EQ(loansOf(QStringLiteral("A1")), QStringList{QStringLiteral("U1 1")});
    // The single unit is on loan, so the stock must have come down to 0.
    expectAgreement(QStringLiteral("A1"), 1);
}

// A reader window's book-in line without a user, under Book Multiples, stopped between the
// databases once it brought one of U1's 3 units back: the next line completes it first, with the
// item out to U1, who still holds units, and then brings back a unit of its own.
TEST_P(BookingFailureTest, AnInterruptedBookInLineWithoutAUserIsCompletedWithTheItemStillOut) {
    if (backend() == Backend::Odbc) GTEST_SKIP() << "one data source holds both: one transaction, no window between";
    addUser(QStringLiteral("U1"));
    setting(QStringLiteral("batchmode"), true);
    // The state is built by hand instead of by a booking: 2 units in stock and 3 with U1, 5 in
    // all. The holder, the log row and the loan are written separately below and have to agree
    // with each other.
    addItem(QStringLiteral("A1"), QStringLiteral("OUT"), QStringLiteral("2"));
    execute(init::itemsbase, QStringLiteral("update items set itemfield12 = 'U1'"));
    execute(init::logbase,
            QStringLiteral("insert into log (itemid, userid, status, units) values ('A1', 'U1', 'OUT', 3)"));
    execute(init::logbase, QStringLiteral("insert into curlist (itemid, userid, units) values ('A1', 'U1', 3)"));
    typeIds(QStringLiteral("0000"), QStringLiteral("A1"));
    {
        CrashBetweenCommits crash;
        EXPECT_FALSE(desk::dbbookin(desk::kHandheldLine));
    }
    // The log already names U1 as the one who brought the unit back, though the line gave no user.
    // The item still shows a stock of 2, where a complete booking would show 3.
    EXPECT_EQ(logOf(QStringLiteral("A1")), (QStringList{QStringLiteral("OUT 3 U1"), QStringLiteral("IN 1 U1")}));
    EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield29")), QStringLiteral("2"));

    PendingItems::reset();
    // Cleared so that the messages checked below are those of the second line alone.
    responder_.clear();
    typeIds(QStringLiteral("0000"), QStringLiteral("A1"));
    EXPECT_TRUE(desk::dbbookin(desk::kHandheldLine));
    EXPECT_EQ(responder_.messages(), QStringList{completedNote("A1 IN from U1")});
    // Two IN rows, one from the interrupted line and one from the line that followed. The repair
    // itself adds none.
    EXPECT_EQ(logOf(QStringLiteral("A1")),
              (QStringList{QStringLiteral("OUT 3 U1"), QStringLiteral("IN 1 U1"), QStringLiteral("IN 1 U1")}));
    EXPECT_EQ(loansOf(QStringLiteral("A1")), QStringList{QStringLiteral("U1 1")});
    EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("OUT"));
    // The repair raises the stock from 2 to 3 and the line's own unit makes it 4; with the 1 unit
    // still on loan that is 5.
    expectAgreement(QStringLiteral("A1"), 5);
}

TEST_P(BookingFailureTest, AnyLaterBookingCompletesInterruptedOnesInTheOrderTheyWereWritten) {
    if (backend() == Backend::Odbc) GTEST_SKIP() << "one data source holds both: one transaction, no window between";
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"), QStringLiteral("IN"), QStringLiteral("1"));
    addItem(QStringLiteral("A2"));
    {
        CrashBetweenCommits crash;
        EXPECT_EQ(bookinout(outTo(QStringLiteral("U1"))).result, BookingResult::Failed);
    }
    // The book-in that followed it stopped between the databases too (as an earlier version could
    // leave them): its row is numbered after the book-out's but stands before it in the table.
    // The numbering row stays where it is.
    const QStringList out = rows(init::logbase, QStringLiteral("select booking, seq, itemid, userid, direction, "
                                                               "itembefore, itemafter from pendingitems where booking "
                                                               "<> 'sequence'"))
                                .value(0);
    // value(0) gives an empty list when no row was found, and the indexing below would then run
    // out of range.
    ASSERT_EQ(out.size(), 7);
    const QString insert = QStringLiteral(
        "insert into pendingitems (booking, seq, itemid, userid, direction, itembefore, itemafter) values (?, ?, ?, "
        "?, ?, ?, ?)");
    execute(init::logbase, QStringLiteral("delete from pendingitems where booking <> 'sequence'"));
    // The book-in is the book-out turned round: it starts from the item as the book-out leaves it
    // (out[6]) and ends with the item as it was before (out[5]). Its seq is one higher, yet it is
    // inserted first.
    execute(init::logbase, insert,
            {QStringLiteral("in"), out[1].toInt() + 1, out[2], out[3], QStringLiteral("IN"), out[6], out[5]});
    // The book-out goes back in with its old seq, now behind the book-in. A repair that followed
    // the table's order instead of seq would take the book-in first.
    execute(init::logbase, insert, {out[0], out[1].toInt(), out[2], out[3], out[4], out[5], out[6]});
    // The log row, and the loan deleted below, are the log's half of the book-in, which is
    // committed by the time a booking stops between the databases.
    execute(init::logbase,
            QStringLiteral("insert into log (itemid, userid, status, units) values ('A1', 'U1', 'IN', 1)"));
    execute(init::logbase, QStringLiteral("delete from curlist"));
    // The item is IN because neither booking has reached it, not because it came back.
    EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("IN"));
    PendingItems::reset();
    const BookingOutcome other =
        bookinout({.direction = Direction::Out, .itemId = QStringLiteral("A2"), .userId = QStringLiteral("U1")});
    EXPECT_TRUE(other.written());
    // One note for each completed booking, in the order of seq. The booking of A2 that set off the
    // repair adds no note of its own.
    EXPECT_EQ(other.status.messages(), (QStringList{completedNote("A1 OUT to U1"), completedNote("A1 IN from U1")}));
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield12, itemfield29 from items where "
                                                   "itemfield0 = 'A1'")),
              (QList<QStringList>{{QStringLiteral("IN"), QStringLiteral("<null>"), QStringLiteral("1")}}));
    expectAgreement(QStringLiteral("A1"), 1);
    // Rows of completed bookings go with the bookings that follow.
    EXPECT_TRUE(bookinout({.direction = Direction::In, .itemId = QStringLiteral("A2"), .userId = QStringLiteral("U1")})
                    .written());
    // Four bookings have had a pending row by now, two of A1 and two of A2; one row is left, and
    // it belongs to A2.
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select itemid from pendingitems where booking <> 'sequence'")),
              (QList<QStringList>{{QStringLiteral("A2")}}));
    // The marks on the items side are cleared in the same way, down to one.
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select count(*) from bookeditems")),
              (QList<QStringList>{{QStringLiteral("1")}}));
}

// What happens between the crash and the repair, and after the repair, is a booking or a write of
// its own: none of it loses the repair, and the repair swallows none of it.
TEST_P(BookingFailureTest, WhatComesBetweenTheCrashAndTheRepairOrAfterItKeepsBothItsOwnAndTheRepair) {
    if (backend() == Backend::Odbc) GTEST_SKIP() << "one data source holds both: one transaction, no window between";
    struct Row {
        const char* name;
        // After the crash of a book-out of 2 of A1's 5 units to U1.
        std::function<void()> meanwhile;
        QList<QStringList> item;  // status, holder, stock
        QStringList loans;
        // The units that stock and loans must add up to at the end; a row that changes the stock
        // by hand gives its own total.
        int started = 5;
    };
    // Without interference the repair turns a stock of 5 into 3. In the second row the stock was
    // raised to 7 by hand and must end at 5: the repair takes off the 2 units that were booked,
    // where writing back a stock of 3 would lose the units counted in.
    const Row table[] = {
        {"a booking refused for a reservation right after the repair",
         [this] {
             // Another item's booking completes A1 in its transactions, then is refused.
             addItem(QStringLiteral("A2"));
             addReservation(QStringLiteral("A2"), QStringLiteral("U2"), QStringLiteral("Mr Tom, Reed"), 3'000'000'000);
             const BookingOutcome refused = bookinout(
                 {.direction = Direction::Out, .itemId = QStringLiteral("A2"), .userId = QStringLiteral("U1")});
             // Refused, not Failed: the booking of A2 is turned down, and the repair of A1 made on
             // the way must stay.
             EXPECT_EQ(refused.result, BookingResult::Refused);
             execute(init::logbase, QStringLiteral("delete from reservelist"));
         },
         {{QStringLiteral("OUT"), QStringLiteral("U1"), QStringLiteral("3")}},
         {QStringLiteral("U1 2")}},
        {"a write to the item's booking columns before the repair",
         [this] {
             // Two units more, counted in by hand; the changed date moves with it.
             execute(init::itemsbase, QStringLiteral("update items set itemfield29 = '7', itemfield13 = '01/01/2020' "
                                                     "where itemfield0 = 'A1'"));
         },
         {{QStringLiteral("OUT"), QStringLiteral("U1"), QStringLiteral("5")}},
         {QStringLiteral("U1 2")},
         7},
        {"a genuine booking of the same item, user and direction after the repair",
         [this] {
             // The repair comes first, leaving 3 in stock and 2 on loan. The new booking then
             // takes one more unit, to 2 and 3, although it looks like the one just repaired.
             EXPECT_TRUE(PendingItems::settle().ok());
             const BookingOutcome again = bookinout(outTo(QStringLiteral("U1"), 1));
             EXPECT_TRUE(again.written());
             // No note is due, since settle has already completed the interrupted booking.
             EXPECT_TRUE(again.status.messages().isEmpty());
         },
         {{QStringLiteral("OUT"), QStringLiteral("U1"), QStringLiteral("2")}},
         {QStringLiteral("U1 3")}},
    };
    addUser(QStringLiteral("U1"));
    addUser(QStringLiteral("U2"));
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        for (const char* name : {"log", "curlist", "reservelist", "pendingitems"}) {
            execute(init::logbase, QStringLiteral("delete from ") + QString::fromLatin1(name));
        }
        execute(init::itemsbase, QStringLiteral("delete from items"));
        // The marks go together with the pending rows, so that neither database remembers a
        // booking from the row before.
        execute(init::itemsbase, QStringLiteral("delete from bookeditems"));
        addItem(QStringLiteral("A1"), QStringLiteral("IN"), QStringLiteral("5"));
        {
            CrashBetweenCommits crash;
            EXPECT_EQ(bookinout(outTo(QStringLiteral("U1"), 2)).result, BookingResult::Failed);
        }
        PendingItems::reset();
        row.meanwhile();
        // In the second row this call does the repair. In the other two A1 is complete already,
        // and a further settle must not take the 2 units off again.
        const platform::Status settled = PendingItems::settle();
        EXPECT_TRUE(settled.ok());
        EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield12, itemfield29 from items where "
                                                       "itemfield0 = 'A1'")),
                  row.item);
        EXPECT_EQ(loansOf(QStringLiteral("A1")), row.loans);
        expectAgreement(QStringLiteral("A1"), row.started);
    }
}

TEST_P(BookingFailureTest, APendingRowThatCannotBeReadIsReportedAndKept) {
    if (backend() == Backend::Odbc) GTEST_SKIP() << "one data source holds both: one transaction, no window between";
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"));
    {
        CrashBetweenCommits crash;
        EXPECT_EQ(bookinout(outTo(QStringLiteral("U1"))).result, BookingResult::Failed);
    }
    // Only the item's later state is spoilt. Item, user and direction stay readable, so the
    // message can still name the booking; the numbering row is left out.
    execute(init::logbase, QStringLiteral("update pendingitems set itemafter = 'garbled' where booking <> 'sequence'"));
    PendingItems::reset();
    const platform::Status settled = PendingItems::settle();
    ASSERT_EQ(settled.messages().size(), 1);
    EXPECT_TRUE(settled.messages().first().startsWith(u"The booking of A1 OUT to U1 was interrupted"))
        << settled.messages().first().toStdString();
    // The row stays as the record of a booking that the item has not received.
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select itemid from pendingitems where booking <> 'sequence'")),
              (QList<QStringList>{{QStringLiteral("A1")}}));
    // Later bookings leave it where it is.
    addItem(QStringLiteral("A2"));
    EXPECT_TRUE(bookinout({.direction = Direction::Out, .itemId = QStringLiteral("A2"), .userId = QStringLiteral("U1")})
                    .written());
    // A2's booking goes through, but A1's row is not swept away with the completed ones, because
    // its own booking never was.
    EXPECT_EQ(rows(init::logbase,
                   QStringLiteral("select itemid from pendingitems where booking <> 'sequence' order by itemid")),
              (QList<QStringList>{{QStringLiteral("A1")}, {QStringLiteral("A2")}}));
}

// Each test runs once per back end. On Odbc the crash tests skip themselves, which leaves the
// failing statements, without the two rows on pending items and marks.
INSTANTIATE_TEST_SUITE_P(Backends, BookingFailureTest,
                         ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace

// A deposit, a withdrawal and a location move stopped between the log's commit and their record's,
// as a crash there leaves them: the next change of their kind, or the start-up, makes the record's
// part once, tells which change it completed, and never completes it twice.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Transactions.h"
#include "data/booking/PendingItems.h"
#include "data/schema/Schema.h"
#include "data/upgrade/SchemaUpgrade.h"
#include "desk/BookingDesk.h"

#include <functional>
#include <stdexcept>

namespace {

using namespace ambrel;
using ambrel::desk::Field;
using ambrel::testing::Backend;

class RecordChangeTest : public ambrel::testing::BookingTest {
protected:
    QStringList money() {
        return {rows(init::userbase, QStringLiteral("select userfield24 from users where userfield0 = 'U3'"))
                    .value(0)
                    .value(0),
                rows(init::logbase, QStringLiteral("select count(*) from depositlist")).value(0).value(0)};
    }
    QStringList place() {
        return {itemColumn(QStringLiteral("F1"), QStringLiteral("itemfield35")),
                rows(init::logbase, QStringLiteral("select count(*) from loclist")).value(0).value(0)};
    }
    void changeBalance(int code, const QString& amount) {
        page_.setText(Field::userid, QStringLiteral("U3"));
        page_.setText(Field::itemid, amount);
        desk::dbwithdraw(code);
    }
    void move(const QString& location) {
        typeIds(location, QStringLiteral("F1"));
        std::ignore = desk::dbchangelocation();
    }
};

TEST_P(RecordChangeTest, AChangeStoppedBetweenItsJournalAndItsRecordIsCompletedOnce) {
    struct Row {
        const char* name;
        std::function<void()> change;
        std::function<QStringList()> held;
        QStringList interrupted;  // what the crash leaves: the log's part alone
        QString completed;        // the note of its completion
        bool atStart;             // completed by the start-up, else by the next change of its kind
        std::function<void()> next;
        QStringList toldNext;  // what the next change says after the note
        QStringList after;
        QString balance;  // U3's before the change
    };
    const QString deposit =
        QStringLiteral("The deposit of 10.00 for U3 was interrupted before it was complete; it has been completed.");
    const QString moved =
        QStringLiteral("The move of item F1 to LOC1 was interrupted before it was complete; it has been completed.");
    const Row table[] = {
        {"a deposit, completed by the next one",
         [this] { changeBalance(1, QStringLiteral("10")); },
         [this] { return money(); },
         {QStringLiteral("<null>"), QStringLiteral("1")},
         deposit,
         false,
         [this] { changeBalance(1, QStringLiteral("5")); },
         {QStringLiteral("This User now has 15.00 on deposit. Deposit accepted.")},
         {QStringLiteral("15.00"), QStringLiteral("2")}},
        {"a deposit, completed by the start-up",
         [this] { changeBalance(1, QStringLiteral("10")); },
         [this] { return money(); },
         {QStringLiteral("<null>"), QStringLiteral("1")},
         deposit,
         true,
         {},
         {},
         {QStringLiteral("10.00"), QStringLiteral("1")}},
        {"a withdrawal that the next one finds done",
         [this] { changeBalance(0, QStringLiteral("10")); },
         [this] { return money(); },
         {QStringLiteral("10.00"), QStringLiteral("1")},
         QStringLiteral(
             "The withdrawal of 10.00 from U3 was interrupted before it was complete; it has been completed."),
         false,
         // Decided on the balance as the completion left it.
         [this] { changeBalance(0, QStringLiteral("5")); },
         {QStringLiteral("This User has only .00 on deposit. Withdrawal cancelled.")},
         {QStringLiteral(".00"), QStringLiteral("1")},
         QStringLiteral("10.00")},
        {"a location move, completed by the next one",
         [this] { move(QStringLiteral("LOC1")); },
         [this] { return place(); },
         {QStringLiteral("<null>"), QStringLiteral("1")},
         moved,
         false,
         [this] { move(QStringLiteral("LOC2")); },
         {},
         {QStringLiteral("LOC2"), QStringLiteral("2")}},
        {"a location move, completed by the start-up",
         [this] { move(QStringLiteral("LOC1")); },
         [this] { return place(); },
         {QStringLiteral("<null>"), QStringLiteral("1")},
         moved,
         true,
         {},
         {},
         {QStringLiteral("LOC1"), QStringLiteral("1")}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        for (const char* journal : {"depositlist", "loclist"}) {
            ambrel::testing::execute(init::logbase, QStringLiteral("delete from ") + QString::fromLatin1(journal));
        }
        ambrel::testing::execute(init::userbase, QStringLiteral("delete from users"));
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from items"));
        ambrel::testing::execute(init::locbase, QStringLiteral("delete from locations"));
        addUser(QStringLiteral("U3"), QStringLiteral("Mr"), QStringLiteral("Tom"), QStringLiteral("Reed"), row.balance);
        addItem(QStringLiteral("F1"));
        addLocation(QStringLiteral("LOC1"), QStringLiteral("Shed"), QStringLiteral("Yard"));
        addLocation(QStringLiteral("LOC2"), QStringLiteral("Barn"), QStringLiteral("Yard"));
        datastore::Transactions::setBetweenCommitsHook([] { throw std::runtime_error("crash"); });
        row.change();
        datastore::Transactions::setBetweenCommitsHook({});
        EXPECT_EQ(row.held(), row.interrupted);

        responder_.clear();
        datastore::PendingItems::reset();
        if (row.atStart) {
            const platform::Status settled = datastore::PendingItems::settle();
            EXPECT_EQ(settled.messages(), QStringList{row.completed});
        } else {
            row.next();
            EXPECT_EQ(responder_.messages(), QStringList{row.completed} + row.toldNext);
        }
        EXPECT_EQ(row.held(), row.after);
        // Nothing is left to complete a second time.
        EXPECT_EQ(datastore::PendingItems::settle().messages(), QStringList());
        EXPECT_EQ(row.held(), row.after);
    }
}

// A change or a booking whose mark cannot be shown to be missing is never made again on a guess: a
// deposit that was complete, its pending row still there, whose table of marks a later version
// dropped, or that was made again empty since, is told as may or may not and left as it is, at every
// start. A booking is marked beside bookeditems (which an earlier version empties of every row that
// no pending row names, so that it keeps no witness) in changeditems too: a bookeditems made again
// says nothing and applies nothing again.
TEST_P(RecordChangeTest, AChangeWhoseMarkCannotBeShownMissingIsNeverMadeAgain) {
    struct Row {
        const char* name;
        QStringList marks;  // the tables of marks that go
        bool laterVersion;  // its database is then a later version's
        bool madeAgain;     // and it is made again, empty, as a start of this version makes it
        bool earlierDesks;  // the deposit was kept as an earlier version keeps it, in pendingitems
        bool booking;       // SR2 booked out to U3 in place of the deposit
        QStringList told;   // at each start
    };
    const QStringList deposit{QStringLiteral(
        "The deposit of 5.00 for U3 may or may not be complete: whether it reached its record cannot be read, so it is "
        "not completed. Check the record against the log.")};
    const Row table[] = {
        {"its table of marks dropped by a later version",
         {QStringLiteral("changedusers")},
         true,
         false,
         false,
         false,
         deposit},
        {"its table of marks made again empty", {QStringLiteral("changedusers")}, false, true, false, false, deposit},
        {"an earlier version's deposit, its table of marks dropped by a later version",
         {QStringLiteral("bookedusers")},
         true,
         false,
         true,
         false,
         deposit},
        {"a booking whose bookeditems is made again empty",
         {QStringLiteral("bookeditems")},
         false,
         true,
         false,
         true,
         {}},
        {"a booking whose changeditems is made again empty",
         {QStringLiteral("changeditems")},
         false,
         true,
         false,
         true,
         {}},
        {"a booking whose two tables of marks are made again empty",
         {QStringLiteral("bookeditems"), QStringLiteral("changeditems")},
         false,
         true,
         false,
         true,
         {QStringLiteral("The booking of SR2 OUT to U3 may or may not be complete: whether it reached its record "
                         "cannot be read, so it is not completed. Check the record against the log.")}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const QString& database = row.booking ? init::itemsbase : init::userbase;
        // This version's databases again, with nothing pending.
        for (const QString* part : {&init::itemsbase, &init::userbase}) {
            ambrel::testing::execute(*part, QStringLiteral("update schemaversion set version = ?"),
                                     {databaseutils::kSchemaVersion});
        }
        ambrel::testing::setUpDatabases();
        datastore::PendingItems::reset();
        for (const char* journal : {"depositlist", "pendingchanges", "log", "curlist"}) {
            ambrel::testing::execute(init::logbase, QStringLiteral("delete from ") + QString::fromLatin1(journal));
        }
        ambrel::testing::execute(init::logbase, QStringLiteral("delete from pendingitems where booking <> 'sequence'"));
        ambrel::testing::execute(init::userbase, QStringLiteral("delete from users"));
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from items"));
        addUser(QStringLiteral("U3"));
        addItem(QStringLiteral("SR2"), QStringLiteral("IN"), QStringLiteral("5"));
        const auto held = [&] {
            return row.booking
                       ? QStringList{itemColumn(QStringLiteral("SR2"), QStringLiteral("itemfield29")),
                                     rows(init::logbase, QStringLiteral("select count(*) from log")).value(0).value(0)}
                       : money();
        };
        if (row.booking) {
            typeIds(QStringLiteral("U3"), QStringLiteral("SR2"));
            ASSERT_TRUE(desk::dbbookout(desk::kBookingPage));
            // Its pending row stays until the next booking.
            ASSERT_EQ(rows(init::logbase, QStringLiteral("select count(*) from pendingitems where booking <> "
                                                         "'sequence'")),
                      QList<QStringList>{{QStringLiteral("1")}});
        } else if (row.earlierDesks) {
            // What a deposit of that version leaves: its journal row, the balance, its pending row.
            ambrel::testing::execute(init::logbase,
                                     QStringLiteral("insert into depositlist (date, time, userid, units) values "
                                                    "('01/01/2026', '09:00', 'U3', '5.00')"));
            ambrel::testing::execute(init::userbase,
                                     QStringLiteral("update users set userfield24 = '5.00' where userfield0 = 'U3'"));
            ambrel::testing::execute(
                init::logbase,
                QStringLiteral("insert into pendingitems (booking, seq, itemid, userid, direction, itembefore, "
                               "itemafter) values ('t1', 9, 'U3', '', 'BAL', '', '{\"amount\":\"5.00\"}')"));
        } else {
            changeBalance(1, QStringLiteral("5"));
        }
        const QStringList written = row.booking ? QStringList{QStringLiteral("4"), QStringLiteral("1")}
                                                : QStringList{QStringLiteral("5.00"), QStringLiteral("1")};
        ASSERT_EQ(held(), written);
        for (const QString& marks : row.marks)
            ambrel::testing::execute(database, QStringLiteral("drop table ") + marks);
        if (row.laterVersion) {
            ambrel::testing::execute(database, QStringLiteral("update schemaversion set version = ?"),
                                     {databaseutils::kSchemaVersion + 1});
        }
        for (const QString& marks : row.marks) {
            if (row.madeAgain) std::ignore = databaseutils::dbcreatetablesB(database, marks);
        }

        // A start, and the one after it.
        for (int start = 0; start < 2; ++start) {
            datastore::PendingItems::reset();
            EXPECT_EQ(datastore::PendingItems::settle().messages(), row.told);
            EXPECT_EQ(held(), written);
        }
        if (row.laterVersion) {
            // Nothing of the later version's database was shaped.
            EXPECT_EQ(rows(database, QStringLiteral("select count(*) from schemaversion where version = ?"),
                           {databaseutils::kSchemaVersion + 1})
                          .size(),
                      1);
            databaseutils::OpenDatabase users(database);
            ASSERT_TRUE(users);
            EXPECT_FALSE(
                databaseutils::datasqlselect(*users, QStringLiteral("select * from ") + row.marks.first()).ok());
        }
    }
}

// Today's changes keep their rows where an earlier version, which reads every row of pendingitems
// as a booking, does not look: in pendingchanges.
TEST_P(RecordChangeTest, TodaysChangesLeaveNothingInPendingItemsThatAnEarlierVersionReadsAsABooking) {
    addUser(QStringLiteral("U3"));
    addItem(QStringLiteral("F1"));
    addLocation(QStringLiteral("LOC1"), QStringLiteral("Shed"), QStringLiteral("Yard"));
    changeBalance(1, QStringLiteral("5"));
    move(QStringLiteral("LOC1"));
    EXPECT_EQ(money(), (QStringList{QStringLiteral("5.00"), QStringLiteral("1")}));
    EXPECT_EQ(place(), (QStringList{QStringLiteral("LOC1"), QStringLiteral("1")}));
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select booking, direction from pendingitems where booking <> "
                                                 "'sequence'")),
              QList<QStringList>());
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select recordid, kind from pendingchanges order by seq")),
              (QList<QStringList>{{QStringLiteral("U3"), QStringLiteral("BAL")},
                                  {QStringLiteral("F1"), QStringLiteral("LOC")}}));
}

// On ODBC one data source holds both databases: one transaction, no window between.
INSTANTIATE_TEST_SUITE_P(Backends, RecordChangeTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace

// A booking that fails part way leaves nothing of itself; one that a crash interrupts between the
// two databases is completed, not doubled.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/booking/BookingStep.h"
#include "data/booking/PendingItems.h"
#include "data/booking/Transactions.h"
#include "desk/BookingDesk.h"

#include <functional>
#include <stdexcept>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using ambrel::testing::Backend;
using ambrel::testing::execute;

class BookingFailureTest : public ambrel::testing::BookingTest {
protected:
    // A trigger that makes the statement fail, as the back end refuses one: before `event` on
    // `table`, when `condition` (on the new and old row) holds.
    void failOn(const QString& database, const QString& table, const QString& event, const QString& condition) {
        if (backend() == Backend::Embedded) {
            execute(database,
                    QStringLiteral("create trigger injected before %1 on %2 %3 begin select raise(abort, "
                                   "'injected failure'); end")
                        .arg(event, table, condition.isEmpty() ? QString() : QStringLiteral("when ") + condition));
        } else {
            execute(database,
                    QStringLiteral("create trigger injected before %1 on %2 for each row begin if %3 then "
                                   "signal sqlstate '45000' set message_text = 'injected failure'; end if; end")
                        .arg(event, table, condition.isEmpty() ? QStringLiteral("true") : condition));
        }
        injectedIn_ = database;
    }
    void heal() { execute(injectedIn_, QStringLiteral("drop trigger injected")); }

    // Everything that a booking writes, item by item.
    QList<QList<QStringList>> records() {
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
        SCOPED_TRACE(item.toStdString());
        const QString status = itemColumn(item, QStringLiteral("itemfield7"));
        const QString holder = itemColumn(item, QStringLiteral("itemfield12"));
        const auto loans =
            rows(init::logbase, QStringLiteral("select userid, units from curlist where itemid = ?"), {item});
        int held = 0;
        for (const QStringList& loan : loans) held += loan.value(1).toInt();
        EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")).toInt() + held, startingStock);
        if (status == u"OUT") {
            ASSERT_EQ(loans.size(), 1);
            EXPECT_EQ(loans.first().first(), holder);
            EXPECT_FALSE(rows(init::logbase,
                              QStringLiteral("select status from log where itemid = ? and userid = ? and "
                                             "status = 'OUT'"),
                              {item, holder})
                             .isEmpty());
        }
    }

    QString injectedIn_;
};

Booking outTo(const QString& user, int units = 1) {
    return {.direction = Direction::Out, .itemId = QStringLiteral("A1"), .userId = user, .units = units};
}
Booking inFrom(const QString& user, int units = 1) {
    return {.direction = Direction::In, .itemId = QStringLiteral("A1"), .userId = user, .units = units};
}

TEST_P(BookingFailureTest, AStatementThatFailsAtAnyStepLeavesNothingOfTheBooking) {
    struct Row {
        const char* name;
        std::function<void()> before;  // the bookings already made
        Booking booking;
        QString database;
        QString table;
        QString event;
        QString condition;
    };
    const QString log = init::logbase;
    const QString items = init::itemsbase;
    const QString changesStatus = QStringLiteral("new.itemfield7 <> old.itemfield7");
    auto lent = [this] { ASSERT_TRUE(bookinout(outTo(QStringLiteral("U1"), 4)).written()); };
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
    addUser(QStringLiteral("U1"));
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // One data source holds both databases: one transaction, and no pending rows to write.
        if (backend() == Backend::Odbc && row.table == u"pendingitems") continue;
        for (const char* name : {"log", "curlist", "reservelist", "pendingitems"}) {
            execute(init::logbase, QStringLiteral("delete from ") + QString::fromLatin1(name));
        }
        execute(init::itemsbase, QStringLiteral("delete from items"));
        PendingItems::reset();
        addItem(QStringLiteral("A1"), QStringLiteral("IN"), QStringLiteral("10"));
        addReservation(QStringLiteral("A1"), QStringLiteral("U1"), QStringLiteral("Mr Tom, Reed"), 3'000'000'000);
        if (row.before) row.before();
        const auto written = records();
        failOn(row.database, row.table, row.event, row.condition);

        const BookingOutcome outcome = bookinout(row.booking);
        EXPECT_EQ(outcome.result, BookingResult::Failed);
        const QStringList messages = outcome.status.messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(
            messages.first().startsWith(u"The booking of A1 could not be written. Nothing has been changed.\n"));
        EXPECT_TRUE(messages.first().contains(u"injected failure")) << messages.first().toStdString();
        EXPECT_EQ(records(), written);

        heal();
        EXPECT_TRUE(bookinout(row.booking).written());
        expectAgreement(QStringLiteral("A1"), 10);
    }
}

// Commits the log and then stops, as a crash between the two databases would.
class CrashBetweenCommits {
public:
    CrashBetweenCommits() {
        Transactions::setBetweenCommitsHook([] { throw std::runtime_error("crash"); });
    }
    ~CrashBetweenCommits() { Transactions::setBetweenCommitsHook({}); }
    CrashBetweenCommits(const CrashBetweenCommits&) = delete;
    CrashBetweenCommits& operator=(const CrashBetweenCommits&) = delete;
};

TEST_P(BookingFailureTest, ABookingInterruptedBetweenTheDatabasesIsCompletedByItsRerunNotDoubled) {
    if (backend() == Backend::Odbc) GTEST_SKIP() << "one data source holds both: one transaction, no window between";
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"), QStringLiteral("IN"), QStringLiteral("1"));
    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    {
        CrashBetweenCommits crash;
        EXPECT_FALSE(desk::dbbookout(desk::kBookingPage));
    }
    // The operator hears why the booking stopped.
    EXPECT_EQ(responder_.messages(),
              QStringList{QStringLiteral("The booking of A1 stopped before it was complete.\ncrash")});
    // The log is ahead of the item.
    EXPECT_EQ(logOf(QStringLiteral("A1")), QStringList{QStringLiteral("OUT 1 U1")});
    EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("IN"));

    // The program starts again, and the operator scans the same booking.
    PendingItems::reset();
    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    EXPECT_TRUE(desk::dbbookout(desk::kBookingPage));
    EXPECT_EQ(page_.resets, 1);
    EXPECT_EQ(logOf(QStringLiteral("A1")), QStringList{QStringLiteral("OUT 1 U1")});
    EXPECT_EQ(loansOf(QStringLiteral("A1")), QStringList{QStringLiteral("U1 1")});
    expectAgreement(QStringLiteral("A1"), 1);

    // Once completed, the same booking asked for again is a booking of its own (here a question).
    responder_.answerNo();
    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    EXPECT_FALSE(desk::dbbookout(desk::kBookingPage));
    EXPECT_EQ(responder_.questions().size(), 1);
}

TEST_P(BookingFailureTest, AnyLaterBookingCompletesAnInterruptedOne) {
    if (backend() == Backend::Odbc) GTEST_SKIP() << "one data source holds both: one transaction, no window between";
    addUser(QStringLiteral("U1"));
    addItem(QStringLiteral("A1"), QStringLiteral("OUT"), QStringLiteral("0"));
    addItem(QStringLiteral("A2"));
    execute(init::itemsbase, QStringLiteral("update items set itemfield12 = 'U1' where itemfield0 = 'A1'"));
    execute(init::logbase, QStringLiteral("insert into curlist (itemid, userid, units) values ('A1', 'U1', 1)"));
    {
        CrashBetweenCommits crash;
        EXPECT_EQ(bookinout(inFrom(QStringLiteral("U1"))).result, BookingResult::Failed);
    }
    PendingItems::reset();
    EXPECT_TRUE(bookinout({.direction = Direction::Out, .itemId = QStringLiteral("A2"), .userId = QStringLiteral("U1")})
                    .written());
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield12, itemfield29 from items where "
                                                   "itemfield0 = 'A1'")),
              (QList<QStringList>{{QStringLiteral("IN"), QString(), QStringLiteral("1")}}));
    expectAgreement(QStringLiteral("A1"), 1);
    // Its re-run, after other bookings, finds it done.
    EXPECT_TRUE(bookinout(inFrom(QStringLiteral("U1"))).written());
    EXPECT_EQ(logOf(QStringLiteral("A1")), QStringList{QStringLiteral("IN 1 U1")});
    // Rows of completed bookings go with the bookings that follow.
    EXPECT_TRUE(bookinout({.direction = Direction::In, .itemId = QStringLiteral("A2"), .userId = QStringLiteral("U1")})
                    .written());
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select itemid from pendingitems")),
              (QList<QStringList>{{QStringLiteral("A2")}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, BookingFailureTest,
                         ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace

// A deposit, a withdrawal and a location move stopped between the log's commit and their record's,
// as a crash there leaves them: the next change of their kind, or the start-up, makes the record's
// part once, tells which change it completed, and never completes it twice.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/Transactions.h"
#include "data/booking/PendingItems.h"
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

// On ODBC one data source holds both databases: one transaction, no window between.
INSTANTIATE_TEST_SUITE_P(Backends, RecordChangeTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace

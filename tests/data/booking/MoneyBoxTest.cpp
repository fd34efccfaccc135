// Deposits and withdrawals of a user's money box, and their journal.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "data/booking/MoneyBox.h"
#include "desk/BookingDesk.h"

#include <optional>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using ambrel::desk::Field;
using ambrel::testing::Backend;
using ambrel::testing::execute;

// Cases type into page_, call desk::dbwithdraw with a code and then compare three places: the
// balance in userbase, the depositlist rows in logbase, and what the page and responder_ were left
// with.
class MoneyBoxTest : public ambrel::testing::BookingTest {
protected:
    // A fatal assertion inside BookingTest::SetUp only returns from that function, so the check
    // keeps addUser from running on a fixture that is not ready.
    void SetUp() override {
        BookingTest::SetUp();
        if (HasFatalFailure()) return;
        addUser(QStringLiteral("U1"));
    }
    // Returns the stored text, not a number, so the form of the balance is compared as well. If U1
    // has no row, value(0) yields an empty string instead of failing.
    QString balance() {
        return rows(init::userbase, QStringLiteral("select userfield24 from users where userfield0 = 'U1'"))
            .value(0)
            .value(0);
    }
    // The query has no order by, so compare the result only where at most one row is expected.
    QList<QStringList> journal() {
        return rows(init::logbase, QStringLiteral("select date, time, userid, units from depositlist"));
    }
};

TEST_P(MoneyBoxTest, DepositsAndWithdrawalsChangeTheBalanceInWholeCentsAndJournalEachOne) {
    struct Row {
        const char* name;
        int code;
        QString balanceBefore;
        QString user = QStringLiteral("U1");
        QString amount;
        QString balanceAfter;
        QStringList messages;
        // Signed, and without padding: a withdrawal of 10 is journalled as -10 and a deposit of
        // .20 as 0.2, unlike the two decimals of the balance.
        QString journal;  // the units of the journal row; empty: none
        // An accepted change goes back to the ID box, a refused amount to the amount box and an
        // unknown user to the ID box. With too little on deposit no focus is set.
        std::optional<Field> focus;
    };
    const QString refusedAmount = QStringLiteral("Please enter an amount above 0, with at most two decimal places");
    // The amounts sit on the edges: .10 and .20 must give exactly .30, which binary fractions
    // would miss; 10.01 is one cent more than the 10.00 held; 10.004 must be refused, not rounded
    // down to a withdrawal that the balance would cover.
    const Row table[] = {
        {"a deposit to a blank balance",
         11,
         QString(),
         QStringLiteral("U1"),
         QStringLiteral("5"),
         QStringLiteral("5.00"),
         {QStringLiteral("This User now has 5.00 on deposit. Deposit accepted.")},
         QStringLiteral("5"),
         Field::EditField1},
        {"half a unit",
         11,
         QString(),
         QStringLiteral("U1"),
         QStringLiteral("0.5"),
         QStringLiteral(".50"),
         {QStringLiteral("This User now has .50 on deposit. Deposit accepted.")},
         QStringLiteral("0.5"),
         Field::EditField1},
        {"cents add up exactly",
         11,
         QStringLiteral(".10"),
         QStringLiteral("U1"),
         QStringLiteral(".20"),
         QStringLiteral(".30"),
         {QStringLiteral("This User now has .30 on deposit. Deposit accepted.")},
         QStringLiteral("0.2"),
         Field::EditField1},
        {"all of it withdrawn",
         10,
         QStringLiteral("10.00"),
         QStringLiteral("U1"),
         QStringLiteral("10"),
         QStringLiteral(".00"),
         {QStringLiteral("This User now has .00 on deposit. Withdrawal accepted.")},
         QStringLiteral("-10"),
         Field::EditField6},
        {"more than the balance",
         10,
         QStringLiteral("10.00"),
         QStringLiteral("U1"),
         QStringLiteral("10.01"),
         QStringLiteral("10.00"),
         {QStringLiteral("This User has only 10.00 on deposit. Withdrawal cancelled.")},
         QString(),
         std::nullopt},
        {"a negative withdrawal",
         10,
         QStringLiteral("10.00"),
         QStringLiteral("U1"),
         QStringLiteral("-5"),
         QStringLiteral("10.00"),
         {refusedAmount},
         QString(),
         Field::EditField5},
        {"a negative deposit",
         11,
         QStringLiteral("10.00"),
         QStringLiteral("U1"),
         QStringLiteral("-12.50"),
         QStringLiteral("10.00"),
         {refusedAmount},
         QString(),
         Field::EditField2},
        {"nothing",
         11,
         QStringLiteral("10.00"),
         QStringLiteral("U1"),
         QStringLiteral("0.00"),
         QStringLiteral("10.00"),
         {refusedAmount},
         QString(),
         Field::EditField2},
        {"a third decimal place",
         10,
         QStringLiteral("10.00"),
         QStringLiteral("U1"),
         QStringLiteral("10.004"),
         QStringLiteral("10.00"),
         {refusedAmount},
         QString(),
         Field::EditField5},
        {"no number",
         11,
         QStringLiteral("10.00"),
         QStringLiteral("U1"),
         QStringLiteral("ten"),
         QStringLiteral("10.00"),
         {refusedAmount},
         QString(),
         Field::EditField2},
        {"an ID with a blank in front",
         11,
         QStringLiteral("10.00"),
         QStringLiteral(" U1"),
         QStringLiteral("5"),
         QStringLiteral("10.00"),
         {QStringLiteral("No such User")},
         QString(),
         Field::EditField1},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        execute(init::logbase, QStringLiteral("delete from depositlist"));
        // No where clause is needed, as U1 is the only user this case adds.
        execute(init::userbase, QStringLiteral("update users set userfield24 = ?"), {row.balanceBefore});
        // Fresh fields also drop the focus of the row before; otherwise the row that expects none
        // would still see EditField6 from the full withdrawal.
        page_ = desk::FieldValues();
        // The last digit picks the direction: 11 % 10 is 1, a deposit, and 10 % 10 is 0, a
        // withdrawal. The two directions have their own pairs of boxes.
        const bool deposit = row.code % 10 == 1;
        const Field id = deposit ? Field::EditField1 : Field::EditField6;
        const Field amount = deposit ? Field::EditField2 : Field::EditField5;
        page_.setText(id, row.user);
        page_.setText(amount, row.amount);
        responder_.clear();

        desk::dbwithdraw(row.code);
        EXPECT_EQ(balance(), row.balanceAfter);
        EXPECT_EQ(responder_.messages(), row.messages);
        EXPECT_EQ(page_.focus, row.focus);
        // The expected journal decides both checks below: a row with units must be journalled and
        // clear the boxes, a row without must do neither.
        const bool accepted = !row.journal.isEmpty();
        if (accepted) {
            // The literal date and time match only while the fixture holds the clock at that
            // moment.
            EXPECT_EQ(journal(), (QList<QStringList>{{QStringLiteral("16/12/2026"), QStringLiteral("10:00"),
                                                      QStringLiteral("U1"), row.journal}}));
        } else {
            EXPECT_EQ(journal(), QList<QStringList>());
        }
        // Accepted: the box is emptied for the next one; refused: the operator corrects it.
        EXPECT_EQ(page_.text(id), accepted ? QString() : row.user);
        EXPECT_EQ(page_.text(amount), accepted ? QString() : row.amount);
    }
}

TEST_P(MoneyBoxTest, TheBookingPageIsResetAndTheUserPageShowsItsOwnUsersBalanceOnly) {
    addUser(QStringLiteral("U2"));
    // On the booking page the amount is typed as the second value, where an item ID otherwise
    // goes.
    typeIds(QStringLiteral("U1"), QStringLiteral("7.25"));
    desk::dbwithdraw(1);
    EXPECT_EQ(balance(), QStringLiteral("7.25"));
    EXPECT_EQ(page_.resets, 1);
    typeIds(QStringLiteral("U1"), QStringLiteral("2"));
    desk::dbwithdraw(0);
    EXPECT_EQ(balance(), QStringLiteral("5.25"));
    // The counter runs on from the deposit above, so 2 means one more reset, for the withdrawal.
    EXPECT_EQ(page_.resets, 2);

    // The user page shows U1 with 5.25. Withdrawing 1 for that same user must bring the shown
    // balance to 4.25.
    page_.setText(Field::Userfield0, QStringLiteral("U1"));
    page_.setText(Field::Userfield24, QStringLiteral("5.25"));
    page_.setText(Field::EditField6, QStringLiteral("U1"));
    page_.setText(Field::EditField5, QStringLiteral("1"));
    desk::dbwithdraw(20);
    EXPECT_EQ(page_.text(Field::Userfield24), QStringLiteral("4.25"));
    // The deposit is for U2 while the page still shows U1, so the shown 4.25 must stay.
    page_.setText(Field::EditField1, QStringLiteral("U2"));
    page_.setText(Field::EditField2, QStringLiteral("100"));
    desk::dbwithdraw(21);
    EXPECT_EQ(page_.text(Field::Userfield24), QStringLiteral("4.25"));
    // The money-box page's own boxes never touch the user page.
    page_.setText(Field::EditField1, QStringLiteral("U1"));
    // Stored and shown balance part here on purpose: 4.25 + 1 gives 5.25 in the database, while
    // the user page keeps 4.25.
    page_.setText(Field::EditField2, QStringLiteral("1"));
    desk::dbwithdraw(11);
    EXPECT_EQ(page_.text(Field::Userfield24), QStringLiteral("4.25"));
    EXPECT_EQ(balance(), QStringLiteral("5.25"));
}

// A trigger makes one of the two writes fail, first the balance and then the journal row. Either
// failure must leave both tables as they were.
TEST_P(MoneyBoxTest, ABalanceThatCannotBeWrittenIsNeitherConfirmedNorJournalled) {
    for (const char* failing : {"users", "depositlist"}) {
        SCOPED_TRACE(failing);
        // Comparing through QByteArray compares the text; == on two char pointers would compare
        // addresses.
        const bool users = QByteArray(failing) == "users";
        const QString database = users ? init::userbase : init::logbase;
        const QString event = users ? QStringLiteral("update") : QStringLiteral("insert");
        // Must come before the trigger is created, which in the first pass rejects updates of
        // users.
        execute(init::userbase, QStringLiteral("update users set userfield24 = '3.00'"));
        // The backends need different statements to fail a write: raise(abort) in the embedded
        // one, signal with sqlstate 45000 in MySQL.
        if (backend() == Backend::Embedded) {
            execute(database,
                    QStringLiteral("create trigger injected before %1 on %2 begin select raise(abort, 'injected "
                                   "failure'); end")
                        .arg(event, QString::fromLatin1(failing)));
        } else {
            execute(database, QStringLiteral("create trigger injected before %1 on %2 for each row signal sqlstate "
                                             "'45000' set message_text = 'injected failure'")
                                  .arg(event, QString::fromLatin1(failing)));
        }
        responder_.clear();
        page_.setText(Field::EditField1, QStringLiteral("U1"));
        page_.setText(Field::EditField2, QStringLiteral("5"));
        desk::dbwithdraw(11);
        ASSERT_EQ(responder_.messages().size(), 1);
        // Only the beginning is compared, so the text after the line break may differ between
        // backends.
        EXPECT_TRUE(
            responder_.messages().first().startsWith(u"The balance could not be changed. Nothing has been written.\n"));
        // The second pass creates a trigger of the same name and updates users again, which the
        // first trigger would reject.
        execute(database, QStringLiteral("drop trigger injected"));
        EXPECT_EQ(balance(), QStringLiteral("3.00"));
        EXPECT_EQ(journal(), QList<QStringList>());
    }
}

TEST(MoneyBoxText, BalancesAreWrittenInTheHashPointNoughtNoughtForm) {
    struct Row {
        qint64 cents;
        const char* text;
    };
    // A zero whole part is left out, the cents keep two digits and the sign comes first, so -5
    // cents is -.05. Thousands get no separator.
    const Row table[] = {{0, ".00"}, {50, ".50"}, {1250, "12.50"}, {-5, "-.05"}, {-300, "-3.00"}, {100000, "1000.00"}};
    for (const Row& row : table) {
        EXPECT_EQ(balanceText(platform::Money::fromCents(row.cents)), QString::fromLatin1(row.text));
    }
}

// Runs the TEST_P cases once per backend; the MoneyBoxText case needs no database and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, MoneyBoxTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace

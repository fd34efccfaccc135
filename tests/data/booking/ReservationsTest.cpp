// Joining and leaving an item's queue, and the waiting estimate.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "desk/BookingDesk.h"
#include "platform/Dates.h"

#include <optional>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using ambrel::desk::Field;
using ambrel::platform::Answer;
using ambrel::testing::Backend;
using ambrel::testing::execute;

// The booking fixture with one item, A1, and three users whose names differ in shape: U1 keeps the
// defaults of addUser, U2 has all three parts, and U3 has only the middle one.
class ReservationsTest : public ambrel::testing::BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        // A fatal assertion in the base only returns from the base's SetUp, so without this check
        // the records would be added to databases that may not be there.
        if (HasFatalFailure()) return;
        addUser(QStringLiteral("U1"));
        addUser(QStringLiteral("U2"), QStringLiteral("Ms"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        addUser(QStringLiteral("U3"), QString(), QStringLiteral("Kim"), QString());
        addItem(QStringLiteral("A1"));
    }
    // Users of A1's queue, first in line first. Seconds decide, and arrival breaks the tie between
    // rows of one second.
    QList<QStringList> queue() {
        return rows(init::logbase, QStringLiteral("select userid, username from reservelist where itemid = 'A1' order "
                                                  "by seconds, arrival"));
    }
};

// Each case seeds a queue for A1, reserves once and compares the question, the page and the
// queue's length. The row written is checked after the loop, so the last case must be one that
// adds a row for U1.
TEST_P(ReservationsTest, AReservationJoinsTheQueueAskingFirstWhenOthersWait) {
    struct Row {
        const char* name;
        QStringList waiting;  // users already in the queue, first first
        QString loanperiod = QStringLiteral("30");
        QString user;
        std::vector<Answer> answers;
        QStringList questions;
        bool added;
    };
    // The first marker takes the name at the head of the queue, the second the rows behind that
    // one, the third the rows in the queue times the loan period.
    const QString waitFor = QStringLiteral(
        "This Item is reserved by another %1 and %2 others\rWaiting is approx %3 days. "
        "Do you want to reserve?");
    // With three rows waiting at 14 days each, the question says 2 others and 3 * 14 = 42 days. U2
    // stands in that queue twice and counts twice: rows are counted, not different users. A
    // fraction is kept, so one row at 7.5 days gives 7.5.
    const Row table[] = {
        {"nobody waits: no question", {}, QStringLiteral("30"), QStringLiteral("U1"), {}, {}, true},
        {"one waits: 30 days",
         {QStringLiteral("U2")},
         QStringLiteral("30"),
         QStringLiteral("U1"),
         {Answer::Yes},
         {waitFor.arg(QStringLiteral("Ms Ann, Lee")).arg(0).arg(30)},
         true},
        {"three wait, 14 days each: No adds nothing",
         {QStringLiteral("U2"), QStringLiteral("U3"), QStringLiteral("U2")},
         QStringLiteral("14"),
         QStringLiteral("U1"),
         {Answer::No},
         {waitFor.arg(QStringLiteral("Ms Ann, Lee")).arg(2).arg(42)},
         false},
        {"a loan period with a fraction",
         {QStringLiteral("U2")},
         QStringLiteral("7.5"),
         QStringLiteral("U1"),
         {Answer::Yes},
         {waitFor.arg(QStringLiteral("Ms Ann, Lee")).arg(0).arg(QStringLiteral("7.5"))},
         true},
        {"the first in the queue is named, also to itself",
         {QStringLiteral("U1")},
         QStringLiteral("30"),
         QStringLiteral("U1"),
         {Answer::Yes},
         {waitFor.arg(QStringLiteral("Mr Tom, Reed")).arg(0).arg(30)},
         true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        execute(init::logbase, QStringLiteral("delete from reservelist"));
        // Counts up so that the seeded rows queue in the order listed. The values must stay below
        // the seconds of the test clock's moment, since the query after the loop takes the highest
        // as the row just written.
        qint64 seconds = 3'000'000'000;
        for (const QString& user : row.waiting) {
            const QList<QStringList> names = rows(init::userbase,
                                                  QStringLiteral("select userfield1, userfield2, "
                                                                 "userfield3 from users where userfield0 = ?"),
                                                  {user});
            // The seeded name is put together from the user record in the form the question is
            // expected to show, such as "Ms Ann, Lee".
            const QStringList name = names.value(0);
            addReservation(QStringLiteral("A1"), user,
                           name.value(0) + u' ' + name.value(1) + QStringLiteral(", ") + name.value(2), seconds++);
        }
        setting(QStringLiteral("loanperiod"), row.loanperiod);
        // A fresh page starts its count of resets again, so the 1 expected below belongs to this
        // reservation alone.
        page_ = desk::FieldValues();
        typeIds(row.user, QStringLiteral("A1"));
        responder_.clear();
        for (Answer answer : row.answers) responder_.answer(answer);

        // Answering No is not a failure: the call still returns true and the page is still reset,
        // only no row is added.
        EXPECT_TRUE(desk::dbreserve());
        EXPECT_EQ(responder_.questions(), row.questions);
        EXPECT_EQ(page_.resets, 1);
        EXPECT_EQ(queue().size(), row.waiting.size() + (row.added ? 1 : 0));
    }
    // The row written: dated now, named from the user record, one unit of no transaction.
    EXPECT_EQ(
        rows(init::logbase, QStringLiteral("select date, time, seconds, itemid, userid, username, status, dispnum, "
                                           "units from reservelist order by seconds desc"))
            .value(0),
        (QStringList{QStringLiteral("16/12/2026"), QStringLiteral("10:00"),
                     platform::secondsText(QDateTime(QDate(2026, 12, 16), QTime(10, 0))), QStringLiteral("A1"),
                     QStringLiteral("U1"), QStringLiteral("Mr Tom, Reed"), QStringLiteral("Res"), QStringLiteral("0"),
                     QStringLiteral("1")}));
}

// Reservations made in the same second (at two desks, say) share their moment: the queue goes by
// the order they arrived in, whatever order the database keeps the rows in (a restored copy may
// keep them in any).
TEST_P(ReservationsTest, ReservationsOfOneSecondQueueInTheOrderTheyArrived) {
    // The test's clock stands still: all three in one second.
    for (const QString& user : {QStringLiteral("U1"), QStringLiteral("U2"), QStringLiteral("U3")}) {
        typeIds(user, QStringLiteral("A1"));
        // U1 finds the queue empty and is not asked, so an answer is lined up only for the two who
        // come after.
        if (user != u"U1") responder_.answer(Answer::Yes);
        EXPECT_TRUE(desk::dbreserve());
    }
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select userid, arrival from reservelist order by seconds, arrival")),
              (QList<QStringList>{{QStringLiteral("U1"), QStringLiteral("1")},
                                  {QStringLiteral("U2"), QStringLiteral("2")},
                                  {QStringLiteral("U3"), QStringLiteral("3")}}));
    responder_.clear();

    execute(init::logbase, QStringLiteral("delete from reservelist"));
    // Rows go in backwards, U3 first with arrival 3 and U1 last with arrival 1, all with the same
    // seconds. A queue read in the order of insertion would put U3 at its head and fail below.
    for (const auto& [user, arrival] : {std::pair{"U3", 3}, std::pair{"U2", 2}, std::pair{"U1", 1}}) {
        addReservation(QStringLiteral("A1"), QString::fromLatin1(user), QString::fromLatin1(user), 3'000'000'000,
                       arrival);
    }
    // Only the first to arrive takes the item out.
    typeIds(QStringLiteral("U3"), QStringLiteral("A1"));
    // U3 is refused because U1 arrived before it.
    EXPECT_FALSE(desk::dbbookout(desk::kBookingPage));
    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    EXPECT_TRUE(desk::dbbookout(desk::kBookingPage));
    EXPECT_EQ(loansOf(QStringLiteral("A1")), QStringList{QStringLiteral("U1 1")});
    // Taking the item out also used up U1's reservation, and the other two keep their order. The
    // names equal the IDs because the rows were seeded that way.
    EXPECT_EQ(queue(), (QList<QStringList>{{QStringLiteral("U2"), QStringLiteral("U2")},
                                           {QStringLiteral("U3"), QStringLiteral("U3")}}));
}

// U3 has neither a first nor a third part, yet the space and the comma stay: empty, space, "Kim",
// comma and space, empty gives " Kim, ".
TEST_P(ReservationsTest, ANameKeepsItsSeparatorsAroundEmptyParts) {
    typeIds(QStringLiteral("U3"), QStringLiteral("A1"));
    EXPECT_TRUE(desk::dbreserve());
    EXPECT_EQ(queue(), (QList<QStringList>{{QStringLiteral("U3"), QStringLiteral(" Kim, ")}}));
}

// Reserving and cancelling must refuse alike, so each case runs through both. The user is checked
// before the item: with both unknown, a single message names the user and the focus goes to that
// field.
TEST_P(ReservationsTest, UnknownUsersAndItemsAreRefusedUserFirst) {
    struct Row {
        const char* name;
        QString user;
        QString item;
        QString message;
        Field focus;
    };
    const Row table[] = {
        {"neither exists: only the user is named", QStringLiteral("U9"), QStringLiteral("Z9"),
         QStringLiteral("No such User"), Field::userid},
        {"no such item", QStringLiteral("U1"), QStringLiteral("Z9"), QStringLiteral("No such item"), Field::itemid},
    };
    for (const Row& row : table) {
        for (bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (cancel ? " (cancel)" : " (reserve)"));
            // Renewed for each run, or the focus left by the run before could pass for this one's.
            page_ = desk::FieldValues();
            typeIds(row.user, row.item);
            responder_.clear();
            EXPECT_FALSE(cancel ? desk::dbcancelreserveitem() : desk::dbreserve());
            EXPECT_EQ(responder_.messages(), QStringList{row.message});
            EXPECT_EQ(page_.focus, std::optional<Field>(row.focus));
            // A refusal leaves the page as typed, so that the wrong ID can be corrected.
            EXPECT_EQ(page_.resets, 0);
        }
    }
    EXPECT_EQ(queue(), QList<QStringList>());
}

// U1 has two rows for A1 with U2's between them, and one for A2. Both A1 rows must go in one call,
// while U2's row and the one for A2 stay.
TEST_P(ReservationsTest, CancellingTakesEveryRowOfTheUserForTheItemAndNothingElse) {
    addItem(QStringLiteral("A2"));
    addReservation(QStringLiteral("A1"), QStringLiteral("U1"), QStringLiteral("a"), 1);
    addReservation(QStringLiteral("A1"), QStringLiteral("U2"), QStringLiteral("b"), 2);
    addReservation(QStringLiteral("A1"), QStringLiteral("U1"), QStringLiteral("c"), 3);
    addReservation(QStringLiteral("A2"), QStringLiteral("U1"), QStringLiteral("d"), 4);
    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    EXPECT_TRUE(desk::dbcancelreserveitem());
    // U3 has no reservation for A1. Cancelling still succeeds and resets the page, which makes the
    // second of the two resets counted below.
    typeIds(QStringLiteral("U3"), QStringLiteral("A1"));
    EXPECT_TRUE(desk::dbcancelreserveitem());
    EXPECT_EQ(page_.resets, 2);
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select itemid, userid from reservelist order by seconds")),
              (QList<QStringList>{{QStringLiteral("A1"), QStringLiteral("U2")},
                                  {QStringLiteral("A2"), QStringLiteral("U1")}}));
    // Neither call asks or tells the user anything, not even the one that found no row to remove.
    EXPECT_EQ(responder_.prompts().size(), 0U);
}

// Runs each test above once per back end listed. The ODBC source is not among them, so these tests
// say nothing about queues there.
INSTANTIATE_TEST_SUITE_P(Backends, ReservationsTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace

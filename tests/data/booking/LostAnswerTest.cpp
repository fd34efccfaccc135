// A connection that the database server drops in the middle of a booking's commits, through a relay
// that drops it at the commit: after the server applied the log's commit and before its answer came
// back, between the log's commit and the item's, or before the commit reached the server. What the
// desk says is true, the next booking completes what was left and says what it did without
// advising a second booking, and no number is written for two bookings; a sale finished again books
// each of its lines once.
#include "data/booking/RelayedBookingTest.h"

#include "core/Init.h"
#include "data/booking/LostAnswers.h"
#include "data/booking/Reservations.h"
#include "data/booking/TransactionNumbers.h"
#include "desk/BookingDesk.h"
#include "mainmod/TransactionNumber.h"
#include "pos/SaleFinish.h"

#include <QRegularExpression>

namespace {

using namespace ambrel;
using ambrel::desk::Field;
using ambrel::testing::Backend;
using ambrel::testing::DroppingRelay;
using Drop = DroppingRelay::Drop;

const QString kInLogOnly = QStringLiteral(
    "The booking of W36 OUT to U1 under number D290 is in the log, but the connection to the database was lost "
    "before its item record was brought up to date. The next booking completes it.");
const QString kCompleted =
    QStringLiteral("The booking of W36 OUT to U1 was interrupted before it was complete; it has been completed.");

class LostAnswerTest : public ambrel::testing::RelayedBookingTest {
protected:
    void SetUp() override {
        RelayedBookingTest::SetUp();
        if (HasFatalFailure()) return;
        addUser(QStringLiteral("U1"));
        setting(QStringLiteral("dispnumpre"), QStringLiteral("D"));
        // The booking screen's reset: the next free number.
        page_.onReset = [] { std::ignore = mainmod::advanceTransactionNumber(); };
    }

    // No booking, no item and nothing kept of the rounds before.
    void startOver() {
        for (const char* name : {"log", "curlist", "pendingitems", "dispnumber", "transdata"}) {
            ambrel::testing::execute(init::logbase, QStringLiteral("delete from ") + QString::fromLatin1(name) +
                                                        (QString::fromLatin1(name) == u"pendingitems"
                                                             ? QStringLiteral(" where booking <> 'sequence'")
                                                             : QString()));
        }
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from items"));
        ambrel::testing::execute(init::itemsbase, QStringLiteral("delete from bookeditems"));
        datastore::forgetLostAnswers();
    }
};

TEST_P(LostAnswerTest, TheDeskSaysWhatWasWrittenAndTheNextBookingCompletesItUnderANumberOfItsOwn) {
    struct Row {
        const char* name;
        int commit;  // which commit of the booking is dropped: 1 the log's, 2 the item's
        Drop drop;
        bool serverAway = false;  // no new connection until the next booking
        bool batch = false;       // a despatch batch goes on under the number
        bool written = false;     // the first booking's result
        QString told;             // what the desk says of it: the whole text, or how it starts
        QStringList next;         // what the next booking says on its way
        bool completed = true;    // W36 is out at the end
    };
    const QString unknown = QStringLiteral(
        "The booking of W36 OUT to U1 under number D290 may or may not have been written: the connection to the "
        "database was lost before the database answered. The next booking looks it up and tells what was written.");
    const QString notWritten = QStringLiteral(
        "The booking of W36 OUT to U1 could not be written: the connection to the database was lost before the "
        "database answered. Nothing has been changed.");
    const QString lookedUp = QStringLiteral(
        "The booking of W36 OUT to U1 under number D290, whose answer was lost with the connection to the database, "
        "was written.");
    // On ODBC one transaction covers every database: no booking stands between two commits, and a
    // commit applied is the whole booking.
    const bool single = backend() == Backend::Odbc;
    std::vector<Row> table = {
        {.name = "the first commit (the log's) applied, its answer lost",
         .commit = 1,
         .drop = Drop::AfterApplied,
         .written = single,
         .told = single ? QStringLiteral("The booking of W36 OUT to U1 under number D290 was written, although the "
                                         "connection to the database was lost before the database answered.")
                        : kInLogOnly,
         .next = single ? QStringList() : QStringList{kCompleted}},
        {.name = "the first commit never reached the server",
         .commit = 1,
         .drop = Drop::BeforeSent,
         .told = notWritten,
         .completed = false},
        {.name = "the answer lost and the server away until the next booking",
         .commit = 1,
         .drop = Drop::AfterApplied,
         .serverAway = true,
         .told = unknown,
         .next = single ? QStringList{lookedUp} : QStringList{kCompleted, lookedUp}},
    };
    if (!single) {
        table.push_back({.name = "dropped between the two commits",
                         .commit = 2,
                         .drop = Drop::BeforeSent,
                         .told = kInLogOnly,
                         .next = {kCompleted}});
        table.push_back({.name = "a despatch batch goes on under the number of its interrupted booking",
                         .commit = 2,
                         .drop = Drop::BeforeSent,
                         .batch = true,
                         .told = kInLogOnly,
                         .next = {kCompleted}});
    }
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        startOver();
        addItem(QStringLiteral("W36"));
        addItem(QStringLiteral("Q1"));
        datastore::forgetHeldTransactionNumber();
        setting(QStringLiteral("dispnumbody"), QStringLiteral("290"));
        setting(QStringLiteral("multiitem"), row.batch);
        responder_.clear();

        relay_->dropAtCommit(row.commit, row.drop, row.serverAway);
        typeIds(QStringLiteral("U1"), QStringLiteral("W36"));
        EXPECT_EQ(desk::dbbookout(desk::kBookingPage), row.written);
        EXPECT_TRUE(relay_->dropped());
        relay_->refuseConnections(false);
        ASSERT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u'|').toStdString();
        if (row.serverAway) {
            EXPECT_TRUE(responder_.messages().first().startsWith(row.told + u'\n'))
                << responder_.messages().first().toStdString();
        } else {
            EXPECT_EQ(responder_.messages().first(), row.told);
        }

        // The next booking, of another item, at the same desk.
        responder_.clear();
        typeIds(QStringLiteral("U1"), QStringLiteral("Q1"));
        EXPECT_TRUE(desk::dbbookout(desk::kBookingPage));
        EXPECT_EQ(responder_.messages(), row.next);

        EXPECT_EQ(itemColumn(QStringLiteral("W36"), QStringLiteral("itemfield7")),
                  row.completed ? QStringLiteral("OUT") : QStringLiteral("IN"));
        const QList<QStringList> numbers =
            rows(init::logbase, QStringLiteral("select itemid, dispnum from log order by itemid"));
        if (row.completed) {
            // The interrupted booking keeps its number; the next takes its own unless its batch goes on.
            EXPECT_EQ(numbers, (QList<QStringList>{
                                   {QStringLiteral("Q1"), row.batch ? QStringLiteral("D290") : QStringLiteral("D291")},
                                   {QStringLiteral("W36"), QStringLiteral("D290")}}));
        } else {
            EXPECT_EQ(numbers, (QList<QStringList>{{QStringLiteral("Q1"), QStringLiteral("D290")}}));
        }
    }
}

// A reservation whose commit's answer is lost is looked up and the desk says what was written; when
// the server is still away, the operator's second try looks it up and tells, and is a reservation of
// its own: asked behind the one that was written, as any other.
TEST_P(LostAnswerTest, AReservationWhoseAnswerWasLostIsLookedUpAndTheNextIsOneOfItsOwn) {
    struct Row {
        const char* name;
        Drop drop;
        bool serverAway = false;
        bool ok = false;
        QString told;           // the whole text, or how it starts when the server is away
        QStringList retryTold;  // what the operator's second try says, where one is made
        int reservations = 0;
    };
    const Row table[] = {
        {.name = "the commit applied, its answer lost",
         .drop = Drop::AfterApplied,
         .ok = true,
         .told = QStringLiteral("The reservation of W36 for U1 was written, although the connection to the database "
                                "was lost before the database answered."),
         .reservations = 1},
        {.name = "the commit never reached the server",
         .drop = Drop::BeforeSent,
         .told = QStringLiteral("The reservation of W36 for U1 could not be written: the connection to the database "
                                "was lost before the database answered. Nothing has been changed."),
         .reservations = 0},
        {.name = "the answer lost and the server away until the operator tries again",
         .drop = Drop::AfterApplied,
         .serverAway = true,
         .told = QStringLiteral("The reservation of W36 for U1 may or may not have been written: the connection to the "
                                "database was lost before the database answered. The next reservation looks it up and "
                                "tells what was written."),
         .retryTold = {QStringLiteral("The reservation of W36 for U1, whose answer was lost with the connection to the "
                                      "database, was written.")},
         .reservations = 2},
    };
    addItem(QStringLiteral("W36"));
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        ambrel::testing::execute(init::logbase, QStringLiteral("delete from reservelist"));
        relay_->dropAtCommit(1, row.drop, row.serverAway);
        QStringList asked;
        const auto reserve = [&asked] {
            return datastore::dbreserve(QStringLiteral("U1"), QStringLiteral("W36"),
                                        [&asked](const platform::Question& question) {
                                            asked.append(question.text);
                                            return true;
                                        });
        };
        const datastore::CheckOutcome first = reserve();
        EXPECT_TRUE(relay_->dropped());
        relay_->refuseConnections(false);
        EXPECT_EQ(first.ok(), row.ok);
        ASSERT_EQ(first.status.messages().size(), 1) << first.status.reason().toStdString();
        if (row.serverAway) {
            EXPECT_TRUE(first.status.messages().first().startsWith(row.told + u'\n'))
                << first.status.reason().toStdString();
            const datastore::CheckOutcome second = reserve();
            EXPECT_TRUE(second.ok());
            EXPECT_EQ(second.status.messages(), row.retryTold);
            EXPECT_EQ(asked.size(), 1);
        } else {
            EXPECT_EQ(first.status.messages().first(), row.told);
        }
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from reservelist")),
                  QList<QStringList>{{QString::number(row.reservations)}});
    }
}

// A handheld batch line whose answer was lost with the server away, and the batch run again: the
// line, under its own time stamp, is found written and is not booked a second time. A line whose
// commit never reached the server right after an identical line of the same second is told as not
// written, at once or when the batch is run again, and is booked then.
TEST_P(LostAnswerTest, ABatchLineRunAgainAfterItsAnswerWasLostIsNotBookedTwice) {
    struct Row {
        const char* name;
        bool identical;  // the same line booked just before it
        Drop drop;
        bool serverAway;
        QString told;   // what the line says, or how it starts
        QString again;  // what running it again says of it, where it looks it up
        QStringList log;
    };
    const QString unknown = QStringLiteral(
        "The booking of SR2 OUT to U1 may or may not have been written: the connection to the database was lost "
        "before the database answered. The next booking looks it up and tells what was written.");
    const Row table[] = {
        {"the answer lost after the server applied it, the server away",
         false,
         Drop::AfterApplied,
         true,
         unknown,
         QStringLiteral(
             "The booking of SR2 OUT to U1, whose answer was lost with the connection to the database, was written."),
         {QStringLiteral("OUT 1 U1")}},
        {"an identical line of the same second before it, its commit never sent",
         true,
         Drop::BeforeSent,
         false,
         QStringLiteral("The booking of SR2 OUT to U1 could not be written: the connection to the database was lost "
                        "before the database answered. Nothing has been changed."),
         QString(),
         {QStringLiteral("OUT 1 U1"), QStringLiteral("OUT 1 U1")}},
        {"an identical line of the same second before it, its commit never sent, the server away",
         true,
         Drop::BeforeSent,
         true,
         unknown,
         QStringLiteral("The booking of SR2 OUT to U1, whose answer was lost with the connection to the database, was "
                        "not written: nothing of it has been changed."),
         {QStringLiteral("OUT 1 U1"), QStringLiteral("OUT 1 U1")}},
    };
    page_.importScreen = 1;
    batch_.date = QStringLiteral("01/12/2026");
    batch_.time = QStringLiteral("09:30:00");
    page_.onLookupuser = [this](int) {
        page_.setText(Field::copycat0, QStringLiteral("Mr Tom Reed"));
        return true;
    };
    // The batch's lines under its one number, as the booking page's reset leaves it with multiitem
    // on: two lines of one item and second are alike in every column.
    setting(QStringLiteral("multiitem"), true);
    page_.onReset = [] {};
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        startOver();
        datastore::forgetHeldTransactionNumber();
        setting(QStringLiteral("dispnumbody"), QStringLiteral("290"));
        addItem(QStringLiteral("SR2"), QStringLiteral("IN"), QStringLiteral("5"));
        if (row.identical) {
            typeIds(QStringLiteral("U1"), QStringLiteral("SR2"));
            ASSERT_TRUE(desk::dbbookout(desk::kHandheldLine));
        }
        responder_.clear();
        relay_->dropAtCommit(1, row.drop, row.serverAway);
        typeIds(QStringLiteral("U1"), QStringLiteral("SR2"));
        EXPECT_FALSE(desk::dbbookout(desk::kHandheldLine));
        EXPECT_TRUE(relay_->dropped());
        relay_->refuseConnections(false);
        ASSERT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u'|').toStdString();
        // The line's transaction number aside.
        const QString told =
            QString(responder_.messages().first()).remove(QRegularExpression(QStringLiteral(" under number D\\d+")));
        EXPECT_TRUE(told == row.told || told.startsWith(row.told + u'\n')) << told.toStdString();

        // The batch run again: the line under its own time stamp.
        responder_.clear();
        typeIds(QStringLiteral("U1"), QStringLiteral("SR2"));
        EXPECT_TRUE(desk::dbbookout(desk::kHandheldLine));
        // Where each database has its own commit, what the lost one left in the log is completed first.
        if (!row.again.isEmpty()) {
            EXPECT_EQ(responder_.messages().filter(QStringLiteral("whose answer was lost")), QStringList{row.again});
        } else {
            EXPECT_EQ(responder_.messages(), QStringList());
        }
        EXPECT_EQ(logOf(QStringLiteral("SR2")), row.log);
        EXPECT_EQ(itemColumn(QStringLiteral("SR2"), QStringLiteral("itemfield29")),
                  QString::number(5 - row.log.size()));
    }
}

// A handheld book-in line without a user under Book Multiples, booked in the name of the customer
// whose loan it takes from, its answer lost with the server away: run again under its time stamp,
// it is found written and brings no second unit back from the loan.
TEST_P(LostAnswerTest, ABookInLineWithoutAUserRunAgainAfterItsAnswerWasLostTakesOneUnitBack) {
    page_.importScreen = 1;
    batch_.date = QStringLiteral("01/12/2026");
    batch_.time = QStringLiteral("09:30:00");
    setting(QStringLiteral("batchmode"), true);
    addItem(QStringLiteral("E4"), QStringLiteral("OUT"), QStringLiteral("3"));
    ambrel::testing::execute(init::logbase,
                             QStringLiteral("insert into curlist (itemid, userid, units) values ('E4', 'U1', 2)"));
    relay_->dropAtCommit(1, Drop::AfterApplied, true);
    typeIds(QStringLiteral("0000"), QStringLiteral("E4"));
    EXPECT_FALSE(desk::dbbookin(desk::kHandheldLine));
    EXPECT_TRUE(relay_->dropped());
    relay_->refuseConnections(false);
    ASSERT_EQ(responder_.messages().size(), 1) << responder_.messages().join(u'|').toStdString();
    EXPECT_TRUE(responder_.messages().first().startsWith(QStringLiteral("The booking of E4 IN from U1 ")))
        << responder_.messages().first().toStdString();

    responder_.clear();
    typeIds(QStringLiteral("0000"), QStringLiteral("E4"));
    EXPECT_TRUE(desk::dbbookin(desk::kHandheldLine));
    EXPECT_EQ(responder_.messages().filter(QStringLiteral("whose answer was lost")),
              QStringList{QStringLiteral("The booking of E4 IN from U1, whose answer was lost with the connection to "
                                         "the database, was written.")});
    EXPECT_EQ(logOf(QStringLiteral("E4")), QStringList{QStringLiteral("IN 1 U1")});
    EXPECT_EQ(loansOf(QStringLiteral("E4")), QStringList{QStringLiteral("U1 1")});
    EXPECT_EQ(itemColumn(QStringLiteral("E4"), QStringLiteral("itemfield29")), QStringLiteral("4"));
}

// A sale whose line's answer was lost while the server was away: finishing the sale again, once the
// server is back, looks the line up first, books it only where it was not written, tells what it
// found, and ends the sale with its one transaction record; a new sale of the same item instead
// tells what became of the first sale's line, and books its own. A second line of the same item
// whose commit never reached the server is not written, whatever the first line wrote.
TEST_P(LostAnswerTest, ASaleFinishedAgainAfterALineWhoseAnswerWasLostBooksEachLineOnceAndTellsWhatItFound) {
    struct Row {
        const char* name;
        int commit;  // 1 the log's, 2 the item's
        Drop drop;
        bool newSale = false;  // a new sale of the same item in place of finishing again
        QStringList told;      // what the sale finished the second time says
        int booked = 1;        // log rows of the item
        // Two lines of the item, the second one's commit dropped; the server away until the sale
        // is finished again.
        bool twoLines = false;
        bool serverAway = true;
    };
    const QString unknown = QStringLiteral(
        "The booking of SR2 OUT to U1 under number D290 may or may not have been written: the connection to the "
        "database was lost before the database answered. The next booking looks it up and tells what was written.");
    const QString written = QStringLiteral(
        "The booking of SR2 OUT to U1, whose answer was lost with the connection to the database, was "
        "written.");
    const QString completed =
        QStringLiteral("The booking of SR2 OUT to U1 was interrupted before it was complete; it has been completed.");
    const bool single = backend() == Backend::Odbc;
    const QString notWritten = QStringLiteral(
        "The booking of SR2 OUT to U1, whose answer was lost with the connection to the database, was not written: "
        "nothing of it has been changed.");
    std::vector<Row> table = {
        {.name = "the commit never reached the server", .commit = 1, .drop = Drop::BeforeSent, .told = {notWritten}},
        // The first line's commits are one on ODBC, two where each database has its own.
        {.name = "two lines of one item, the second line's commit never reached the server",
         .commit = single ? 2 : 3,
         .drop = Drop::BeforeSent,
         .booked = 2,
         .twoLines = true,
         .serverAway = false},
        {.name = "two lines of one item, the second line's commit never reached the server, the server away",
         .commit = single ? 2 : 3,
         .drop = Drop::BeforeSent,
         .told = {notWritten},
         .booked = 2,
         .twoLines = true},
        {.name = "the first commit applied, its answer lost",
         .commit = 1,
         .drop = Drop::AfterApplied,
         .told = single ? QStringList{written} : QStringList{completed, written}},
        {.name = "a new sale of the same item in its place",
         .commit = 1,
         .drop = Drop::AfterApplied,
         .newSale = true,
         .told = single ? QStringList{QStringLiteral("The booking of SR2 OUT to U1 under number D290, whose answer "
                                                     "was lost with the connection to the database, was written.")}
                        : QStringList{completed, QStringLiteral("The booking of SR2 OUT to U1 under number D290, "
                                                                "whose answer was lost with the connection to the "
                                                                "database, was written.")},
         .booked = 2},
    };
    if (!single) {
        // The server answered the log's commit and went away at the item's.
        table.push_back({.name = "the item's commit applied, its answer lost",
                         .commit = 2,
                         .drop = Drop::AfterApplied,
                         .told = {written}});
        table.push_back({.name = "the item's commit never reached the server",
                         .commit = 2,
                         .drop = Drop::BeforeSent,
                         .told = {completed, written}});
    }
    setting(QStringLiteral("bookingmode"), 8);
    const datastore::BookingDecisions decisions{.extendLoan = [](const platform::Question&) { return true; },
                                                .takeFromHolder = [](const platform::Question&) { return true; },
                                                .reserveBehindOthers = [](const platform::Question&) { return true; }};
    const auto line = [](pos::Sale& sale, const QString& price = QStringLiteral("2.50")) {
        ASSERT_TRUE(sale.add({.code = QStringLiteral("SR2"),
                              .description = QStringLiteral("Batteries"),
                              .price = price,
                              .discount = QStringLiteral("0"),
                              .rate = QStringLiteral("0")}));
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        startOver();
        addItem(QStringLiteral("SR2"), QStringLiteral("IN"), QStringLiteral("5"));
        datastore::forgetHeldTransactionNumber();
        setting(QStringLiteral("dispnumbody"), QStringLiteral("290"));

        pos::Sale sale;
        line(sale);
        // At another price: a line of its own.
        if (row.twoLines) line(sale, QStringLiteral("2.00"));
        relay_->dropAtCommit(row.commit, row.drop, row.serverAway);
        const pos::FinishOutcome first = pos::finishSale(sale, {.customer = QStringLiteral("U1")}, decisions);
        EXPECT_TRUE(relay_->dropped());
        relay_->refuseConnections(false);
        EXPECT_FALSE(first.finished());
        const QString lineTold = row.serverAway ? unknown
                                                : QStringLiteral(
                                                      "The booking of SR2 OUT to U1 could not be written: the "
                                                      "connection to the database was lost before the database "
                                                      "answered. Nothing has been changed.");
        EXPECT_TRUE(first.status.reason().startsWith(QStringLiteral("The transaction is not finished.\nBooked: ") +
                                                     (row.twoLines ? QStringLiteral("SR2") : QStringLiteral("none")) +
                                                     QStringLiteral("\nNot booked: SR2: ") + lineTold))
            << first.status.reason().toStdString();
        // One line's unit off the stock, or none.
        const bool logged = row.twoLines || row.drop == Drop::AfterApplied || row.commit == 2;
        EXPECT_EQ(logOf(QStringLiteral("SR2")).size(), logged ? 1 : 0);
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from transdata")),
                  QList<QStringList>{{QStringLiteral("0")}});

        // A minute later, in the same window.
        setNow(now_.addSecs(60));
        if (row.newSale) {
            sale.clear();
            line(sale);
        }
        const pos::FinishOutcome again = pos::finishSale(sale, {.customer = QStringLiteral("U1")}, decisions);
        ASSERT_TRUE(again.finished()) << again.status.reason().toStdString();
        EXPECT_EQ(again.status.messages(), row.told);
        EXPECT_EQ(logOf(QStringLiteral("SR2")).size(), row.booked);
        EXPECT_EQ(loansOf(QStringLiteral("SR2")), QStringList{QStringLiteral("U1 %1").arg(row.booked)});
        EXPECT_EQ(itemColumn(QStringLiteral("SR2"), QStringLiteral("itemfield29")), QString::number(5 - row.booked));
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from transdata")),
                  QList<QStringList>{{QStringLiteral("1")}});
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LostAnswerTest, ::testing::Values(Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace

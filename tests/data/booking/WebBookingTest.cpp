// The web booking page's entry points: the booking page's road with the web's own rules and answers;
// every refusal comes back as text, and nothing reaches the host's screen.
#include "data/booking/BookingTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/booking/WebBooking.h"

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using ambrel::testing::Backend;
using ambrel::testing::execute;

// Drives webdbbookout and webdbbookin against databases the fixture fills, on an embedded and a
// MySQL back end in turn. A test sets up users, items and settings, sends a booking, then compares
// the returned bool, the message the caller passed in, and the rows left in the log. The fixture's
// responder_ and page_ stand for the desk's screen, so their counts and texts show whether a web
// booking touched it. Questions of the booking road are answered through a BookingDecisions object
// passed with the call. The last test breaks the databases themselves, first the users table and
// then the log-on.
class WebBookingTest : public ambrel::testing::BookingTest {};

TEST_P(WebBookingTest, TheEntryPointsReplyWithTheirRefusalOrBookWithoutAQuestion) {
    // A row states only what differs from the defaults: item A1 in, with a stock of 1, nobody
    // holding it, and a booking that succeeds. The log left out means that no log row is expected,
    // which is what the refused rows rely on.
    struct Row {
        const char* name;
        bool out;
        QString user;
        QString status = QStringLiteral("IN");
        QString stock = QStringLiteral("1");
        QString holder;
        QString due;
        // The reservation is made for U2 while U1 sends the booking, so the sender is not the one
        // it is kept for.
        bool reservedByAnother = false;
        bool result = true;
        // The same text as unchanged below: a row that succeeds expects its message untouched, so
        // the two must be kept equal.
        QString message = QStringLiteral("as the caller left it");
        QStringList log;
    };
    const QString unchanged = QStringLiteral("as the caller left it");
    const QString out = QStringLiteral("OUT");
    // Three rows pin down when an item that is already out is refused. With the status OUT, a
    // stock of "0" is refused, a stock of "2" goes out again, and an empty stock goes out as well
    // because the comparison is with the text 0 and not with a number.
    const Row table[] = {
        {.name = "a user with a blank in front is looked up as sent",
         .out = true,
         .user = QStringLiteral(" U1"),
         .result = false,
         .message = QStringLiteral("No such user")},
        {.name = "a blank user is looked up on a book-out",
         .out = true,
         .user = QString(),
         .result = false,
         .message = QStringLiteral("No such user")},
        // Not to whom: anyone who reaches the port could read each item's holder.
        {.name = "an item that another user holds with no stock left",
         .out = true,
         .user = QStringLiteral("U1"),
         .status = out,
         .stock = QStringLiteral("0"),
         .holder = QStringLiteral("U2"),
         .result = false,
         .message = QStringLiteral("This item is already booked out")},
        {.name = "an item that is out with stock goes out again",
         .out = true,
         .user = QStringLiteral("U1"),
         .status = out,
         .stock = QStringLiteral("2"),
         .holder = QStringLiteral("U2"),
         .log = {QStringLiteral("OUT 1 U1")}},
        {.name = "an empty stock is not the text 0",
         .out = true,
         .user = QStringLiteral("U1"),
         .status = out,
         .stock = QString(),
         .holder = QStringLiteral("U2"),
         .log = {QStringLiteral("OUT 1 U1")}},
        {.name = "a new item goes out",
         .out = true,
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("NEW"),
         .log = {QStringLiteral("OUT 1 U1")}},
        {.name = "a due date that is no date",
         .out = true,
         .user = QStringLiteral("U1"),
         .due = QStringLiteral("soon"),
         .result = false,
         .message = QStringLiteral("The Due Back Date \"soon\" is not a date. Please type it as 16/12/2026.")},
        {.name = "the booking step's refusal reaches the web",
         .out = true,
         .user = QStringLiteral("U1"),
         .reservedByAnother = true,
         .result = false,
         .message = QStringLiteral("This Item is reserved by another User, Unable to book out")},
        {.name = "a new item is already in",
         .out = false,
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("NEW"),
         .result = false,
         .message = QStringLiteral("Item already booked in")},
        {.name = "another holder's item comes in for the sender",
         .out = false,
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .log = {QStringLiteral("IN 1 U1")}},
        {.name = "a blank user books in without a check, from the holder and in the holder's name",
         .out = false,
         .user = QStringLiteral("  "),
         .status = out,
         .holder = QStringLiteral("U2"),
         .log = {QStringLiteral("IN 1 U2")}},
        {.name = "no such user on a book-in",
         .out = false,
         .user = QStringLiteral("U9"),
         .status = out,
         .result = false,
         .message = QStringLiteral("No such user")},
    };
    // The users are added once, before the loop, because the clean-up in each round leaves the
    // users table alone.
    addUser(QStringLiteral("U1"));
    addUser(QStringLiteral("U2"));
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        // Bookings, loans and reservations of the row before would otherwise change the outcome of
        // this one. The table name is joined into the statement since SQL cannot bind a table name
        // as a parameter.
        for (const char* name : {"log", "curlist", "reservelist"}) {
            execute(init::logbase, QStringLiteral("delete from ") + QString::fromLatin1(name));
        }
        execute(init::itemsbase, QStringLiteral("delete from items"));
        addItem(QStringLiteral("A1"), row.status, row.stock);
        // No where clause is needed: the table was emptied just above, so A1 is its one item. The
        // field itemfield12 carries the holder's user ID.
        execute(init::itemsbase, QStringLiteral("update items set itemfield12 = ?"), {row.holder});
        if (row.reservedByAnother) addReservation(QStringLiteral("A1"), QStringLiteral("U2"), QStringLiteral("Ann"), 1);
        // Cleared for each row, so that a prompt counted below belongs to the row named in the
        // trace.
        responder_.clear();

        // Starts from a known text and not from an empty one, so a success that clears or
        // overwrites the caller's message is noticed.
        QString message = unchanged;
        // Called without decisions or a serial number, as both are optional. The due date goes
        // along on a book-in too, though the rows that set one are book-outs.
        const bool result = row.out ? webdbbookout(row.user, QStringLiteral("A1"), row.due, message)
                                    : webdbbookin(row.user, QStringLiteral("A1"), row.due, message);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(message, row.message);
        // Checked for refusals as well: a booking that returns false must not have left a log row
        // behind.
        EXPECT_EQ(logOf(QStringLiteral("A1")), row.log);
        EXPECT_EQ(responder_.prompts().size(), 0U);
        // Not set back between rows, so it stays 0 only if no row so far has reset the page.
        EXPECT_EQ(page_.resets, 0);
    }
}

// The log and the loan name the user from the user's record, as a desk booking does: nothing else
// shows the sender to the site.
TEST_P(WebBookingTest, AWebBookingNamesItsUserAndCarriesTheRequestsSerialNumberABookInTheTransactionNumber) {
    // The empty second argument leaves out what would stand before the name: the rows below expect
    // "Tom Reed" with nothing in front, whereas U2 of the next test is shown as "Ms Ann Lee".
    addUser(QStringLiteral("U1"), QString());
    addItem(QStringLiteral("A1"));
    // Prefix and body join to the transaction number: "D" and "17" give the D17 expected on the IN
    // row, while the OUT row expects an empty one.
    setting(QStringLiteral("dispnumpre"), QStringLiteral("D"));
    setting(QStringLiteral("dispnumbody"), QStringLiteral("17"));
    setting(QStringLiteral("confirmbooking"), true);
    // What the operator at the desk has typed is no input of a web booking.
    page_.setText(desk::Field::BookQuantity, QStringLiteral("typed at the desk"));
    QString message;
    // An assertion that stops the test, because the book-in and the log rows below make sense only
    // once the item is out.
    ASSERT_TRUE(webdbbookout(QStringLiteral("U1"), QStringLiteral("A1"), QStringLiteral("20/12/2026"), message,
                             webDecisions(), QStringLiteral("SN-1")));
    // The loan is read here, between the two bookings, while the item is still out.
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select username from curlist")),
              (QList<QStringList>{{QStringLiteral("Tom Reed")}}));
    ASSERT_TRUE(webdbbookin(QStringLiteral("U1"), QStringLiteral("A1"), QStringLiteral("20/12/2026"), message,
                            webDecisions(), QStringLiteral("SN-1")));
    // Sorting by status in descending order puts OUT before IN, so the expected list does not
    // depend on the order in which the database returns its rows.
    EXPECT_EQ(
        rows(init::logbase, QStringLiteral("select status, dispnum, serial, username, units from log order by status "
                                           "desc")),
        (QList<QStringList>{
            {QStringLiteral("OUT"), QString(), QStringLiteral("SN-1"), QStringLiteral("Tom Reed"), QStringLiteral("1")},
            {QStringLiteral("IN"), QStringLiteral("D17"), QStringLiteral("SN-1"), QStringLiteral("Tom Reed"),
             QStringLiteral("1")}}));
    // The book-in used number 17 but must not advance it: the setting belongs to the desk, and a
    // web booking leaves it as it was.
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("dispnumbody")), QStringLiteral("17"));
    EXPECT_EQ(busy_.log, QStringList());
    EXPECT_EQ(page_.text(desk::Field::BookQuantity), QStringLiteral("typed at the desk"));
}

// The web's answers to the road's questions come from the request: a decision object of its own
// is asked what the desk would ask the operator, and nothing of it reaches the host's screen.
TEST_P(WebBookingTest, TheRequestsAnswersDecideTheQuestionsOfTheBookingRoad) {
    addUser(QStringLiteral("U1"));
    // Given a full name because the question and the refusal about another holder spell it out.
    addUser(QStringLiteral("U2"), QStringLiteral("Ms"), QStringLiteral("Ann"), QStringLiteral("Lee"));
    QStringList asked;
    // Builds a decision that notes the question's text and gives a fixed answer. The answer is
    // captured by value since the inner function outlives this call; the list is captured by
    // reference, so it must outlive the decisions made from it.
    const auto answering = [&asked](bool answer) {
        return [&asked, answer](const platform::Question& question) {
            asked << question.text;
            return answer;
        };
    };
    struct Row {
        const char* name;
        bool out;
        bool answer;
        bool result;
        QString message;
        QString question;
        QStringList log;
    };
    const QString unchanged = QStringLiteral("as the caller left it");
    // These rows are filled by position, so a field added to or moved within Row shifts the
    // values. In the refused rows the message is the opening part of the question: the text up to
    // the comma in one, the first line in the other.
    const Row table[] = {
        {"a request that extends the loan books the item out again",
         true,
         true,
         true,
         unchanged,
         QStringLiteral("This item is already booked out, extend the Due Back Date?"),
         {QStringLiteral("OUT 1 U1")}},
        {"a request that does not is refused with the road's words",
         true,
         false,
         false,
         QStringLiteral("This item is already booked out"),
         QStringLiteral("This item is already booked out, extend the Due Back Date?"),
         {}},
        {"a request that leaves the item with its holder is refused",
         false,
         false,
         false,
         QStringLiteral("Item was booked out to a different user: Ms Ann Lee."),
         QStringLiteral("Item was booked out to a different user: Ms Ann Lee.\rBook in with this user? (Click 'No' to "
                        "change user)"),
         {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        execute(init::logbase, QStringLiteral("delete from log"));
        execute(init::itemsbase, QStringLiteral("delete from items"));
        // OUT with a stock of 0 is what brings up the question of extending the loan; with stock
        // left the item would go out again unasked, as the table of the first test shows.
        addItem(QStringLiteral("A1"), QStringLiteral("OUT"), QStringLiteral("0"));
        // Only the holder's own loan is extended; the book-in is asked of another holder's item.
        execute(init::itemsbase, QStringLiteral("update items set itemfield12 = ?"),
                {row.out ? QStringLiteral("U1") : QStringLiteral("U2")});
        asked.clear();
        // Starts from the web's usual answers and replaces just the one this row is about, so any
        // other question keeps its normal web answer.
        BookingDecisions decisions = webDecisions();
        (row.out ? decisions.extendLoan : decisions.takeFromHolder) = answering(row.answer);
        QString message = unchanged;
        const bool result = row.out ? webdbbookout(QStringLiteral("U1"), QStringLiteral("A1"), {}, message, decisions)
                                    : webdbbookin(QStringLiteral("U1"), QStringLiteral("A1"), {}, message, decisions);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(message, row.message);
        // Compares the whole list, so a question that is skipped, asked twice or joined by another
        // one fails the row.
        EXPECT_EQ(asked, QStringList{row.question});
        EXPECT_EQ(logOf(QStringLiteral("A1")), row.log);
    }
    // Checked once after the loop: the responder is not cleared between rows, so the count covers
    // all of them.
    EXPECT_EQ(responder_.prompts().size(), 0U);
}

// A database that cannot answer is no missing record: the web caller reads why, as the operator
// at the desk does.
TEST_P(WebBookingTest, ARefusedQueryOrADatabaseThatCannotBeOpenedReachesTheWebWithItsCause) {
    addItem(QStringLiteral("A1"));
    // Without its table the lookup itself fails, which differs from a lookup that finds no row and
    // answers "No such user".
    execute(init::userbase, QStringLiteral("drop table users"));
    QString message;
    EXPECT_FALSE(webdbbookout(QStringLiteral("U1"), QStringLiteral("A1"), {}, message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("\"U1\" could not be looked up in users.\n")))
        << message.toStdString();
    // The text must go on after the fixed first line, since that is where the cause stands. Its
    // wording is left open because it differs between back ends.
    EXPECT_GT(message.size(), QStringLiteral("\"U1\" could not be looked up in users.\n").size());

    EXPECT_EQ(responder_.prompts().size(), 0U);
    // An embedded file that cannot be opened ends the program; a server that refuses the log-on says so.
    if (backend() != Backend::MySql) return;
    datastore::dbpassword = QStringLiteral("wrong");
    // Emptied so that the checks below cannot be met by text left from the book-out.
    message.clear();
    EXPECT_FALSE(webdbbookin(QStringLiteral("U1"), QStringLiteral("A1"), {}, message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot access MySQL database "))) << message.toStdString();
    // Once, with the server's words.
    EXPECT_TRUE(message.contains(QStringLiteral("Access denied"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Cannot access database(s)"))) << message.toStdString();
    EXPECT_EQ(responder_.prompts().size(), 0U);
}

// Runs each test above once per back end; the MySQL run is the one that goes past the early return
// of the last test.
INSTANTIATE_TEST_SUITE_P(Backends, WebBookingTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace

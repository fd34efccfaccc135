// The book-out and book-in checks at the desk: the page read, the questions asked and the outcomes
// shown through the responder; and book all in.
#include "data/booking/BookingTest.h"

#include "core/Init.h"
#include "core/MainMod.h"
#include "data/booking/WebBooking.h"
#include "desk/BookingDesk.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace ambrel;
using namespace ambrel::datastore;
using ambrel::desk::Field;
using ambrel::desk::kBookingPage;
using ambrel::desk::kHandheldLine;
using ambrel::platform::Answer;
using ambrel::testing::Backend;
using ambrel::testing::execute;

// What the operator typed and answered, the item as it stands, and what must come of it.
struct CheckCase {
    // The cases name only what differs from these defaults: item A1 is in with a stock of 1 and no
    // holder, and the booking goes through without a word. Messages, questions and log rows that a
    // case leaves out are therefore expected to be empty, not ignored. The initialisers have to
    // follow the order of the fields, so moving a field here breaks the tables below.
    const char* name;
    QString user;
    QString status = QStringLiteral("IN");
    // Goes straight into the item's record and makes no loan. A case that needs the holder's loan
    // as well lists it in `held`.
    QString holder;
    // Text, because the stored stock may be empty: one extension case uses an empty stock and
    // expects the same question as for "0".
    QString stock = QStringLiteral("1");
    int mode = 0;
    bool quantityRow = false;
    // Free text as typed. It is put on the page even when `quantityRow` is false, and its meaning
    // depends on the mode: "5" is a count in mode 0 but a serial number in mode 7, and "Glued" is
    // a stage in mode 10.
    QString quantity;
    QString dueBack;
    QString hire = QStringLiteral("Do not evaluate");
    bool multiitem = false;
    bool multiples = false;  // Book Multiples
    // Only what is typed. The item that `run` creates is A1 in each case, so "Z9" is how a case
    // asks for an item that does not exist.
    QString item = QStringLiteral("A1");
    int source = kBookingPage;
    // The item's current loans before, "user units".
    QStringList held;
    // Queued before the booking, in the order in which the questions are expected. A case may
    // queue an answer that must not be used: the book-out refused for another holder queues Yes
    // and expects no question.
    std::vector<Answer> answers;

    // Also decides the number of page resets that `run` expects, 1 for true and 0 for false.
    bool result = true;
    QStringList messages;
    QStringList questions;
    // Empty means that the booking must leave the focus unset, as after a success or after "Item
    // already booked in".
    std::optional<Field> focus;
    QStringList log;  // "status units user" of the item's log rows
    // The item's current loans afterwards, where the case says.
    std::optional<QStringList> loans;
    // The item's "status|holder" afterwards, where the case says.
    std::optional<QString> after;
};

// Plays bookings through the desk with the operator's answers prepared. The users added in SetUp
// stay for a whole test, while `run` builds the item, its loans, the settings and the page anew
// for each case. U1 appears in the expected texts as Mr Tom Reed; U7 and U9 are not created and
// serve as IDs without a record.
class BookingChecksTest : public ambrel::testing::BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the users would be added to databases that may not be there.
        if (HasFatalFailure()) return;
        addUser(QStringLiteral("U1"));
        addUser(QStringLiteral("U2"), QStringLiteral("Ms"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        // The user without a title, for the case that checks that no stray blank comes before the
        // name.
        addUser(QStringLiteral("U4"), QString(), QStringLiteral("Joe"), QStringLiteral("Bell"));
    }

    // Runs the cases one after the other on the same databases. Log, loans and items are emptied
    // first, so that a case cannot pass or fail on what an earlier one booked. `check` makes the
    // one booking call, and the rest compares what the operator saw, what the page was told and
    // what was written.
    void run(const std::vector<CheckCase>& table, const std::function<bool(int)>& check) {
        for (const CheckCase& row : table) {
            SCOPED_TRACE(row.name);
            execute(init::logbase, QStringLiteral("delete from log"));
            execute(init::logbase, QStringLiteral("delete from curlist"));
            execute(init::itemsbase, QStringLiteral("delete from items"));
            addItem(QStringLiteral("A1"), row.status, row.stock);
            // Needs no where clause, since A1 is the only item after the delete above.
            execute(init::itemsbase, QStringLiteral("update items set itemfield12 = ?"), {row.holder});
            // Splits at the blank: "U1 5" becomes a loan of 5 units to U1. The loans are written
            // past the booking code, so they may disagree with the item's status, which several
            // book-in cases rely on.
            for (const QString& loan : row.held) {
                execute(init::logbase,
                        QStringLiteral("insert into curlist (itemid, userid, units) values ('A1', ?, ?)"),
                        {loan.section(u' ', 0, 0), loan.section(u' ', 1).toInt()});
            }
            // All four settings are written for each case, defaults included, or the mode of one
            // case would still be in force in the next.
            setting(QStringLiteral("bookingmode"), row.mode);
            setting(QStringLiteral("duedatequantity"), row.hire);
            setting(QStringLiteral("multiitem"), row.multiitem);
            setting(QStringLiteral("batchmode"), row.multiples);
            // A new page drops the focus and the count of resets along with the old texts. It has
            // to come before the IDs are typed, which would otherwise be lost.
            page_ = desk::FieldValues();
            typeIds(row.user, row.item);
            page_.quantityRow = row.quantityRow;
            page_.setText(Field::BookQuantity, row.quantity);
            page_.setText(Field::dueback, row.dueBack);
            // Messages and questions are compared as whole lists, so those of the case before have
            // to go first. The answers are queued after the clearing.
            responder_.clear();
            for (Answer answer : row.answers) responder_.answer(answer);

            EXPECT_EQ(check(row.source), row.result);
            EXPECT_EQ(responder_.messages(), row.messages);
            EXPECT_EQ(responder_.questions(), row.questions);
            EXPECT_EQ(page_.focus, row.focus);
            // A booking that goes through resets the page exactly once. A refused one leaves it
            // alone, so that the operator can correct what was typed.
            EXPECT_EQ(page_.resets, row.result ? 1 : 0);
            // Reads the rows of A1 even where another item was typed, so a refused Z9 must not
            // leave a booking on A1 either.
            EXPECT_EQ(logOf(QStringLiteral("A1")), row.log);
            // An empty list and no list are different things here: QStringList() demands that no
            // loan is left, while a case that leaves the field out says nothing about loans.
            if (row.loans) {
                EXPECT_EQ(loansOf(QStringLiteral("A1")), *row.loans);
            }
            // Status and holder are joined with a bar: "OUT|U1" is an item still out to U1, and
            // "IN|" is one that is in with its holder emptied.
            if (row.after) {
                EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")) + u'|' +
                              itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield12")),
                          *row.after);
            }
        }
    }
};

// Shared with the tests further down, which compare the same question, so a change of wording in
// the program is followed here once.
const QString kExtend = QStringLiteral("This item is already booked out, extend the Due Back Date?");

// For an item that is out with a stock of 0 or none, the holder decides: with no holder, or with
// the same user in any letter case, the extension question is asked; with another user the booking
// is refused by name and nothing is asked. Stock left over, such as 3, needs no question even when
// the status is OUT. The time keeper in mode 2 passes this check too and is logged as IN.
TEST_P(BookingChecksTest, BookOutChecksTheUserTheItemAndTheDueDateAndAsksBeforeExtendingALoan) {
    // Only the exact text "0" books without a user record; " 0", "0000" and an empty user are
    // looked up, and the refusal repeats the text with its blanks, hence two blanks before the 0
    // in "No such User  0". Quantities lose their sign, so -3 moves 3, and "abc" moves 1. With
    // daily hire, 19/12/2026 gives 3 units, which is 19 less 16, the day shown as the pattern in
    // the refused date's message.
    const std::vector<CheckCase> table = {
        {.name = "the user 0 books without a user record",
         .user = QStringLiteral("0"),
         .log = {QStringLiteral("OUT 1 0")}},
        {.name = "' 0' is looked up",
         .user = QStringLiteral(" 0"),
         .result = false,
         .messages = {QStringLiteral("No such User  0")},
         .focus = Field::userid},
        {.name = "an empty user is looked up",
         .user = QString(),
         .result = false,
         .messages = {QStringLiteral("No such User ")},
         .focus = Field::userid},
        {.name = "0000 needs a record on the booking page",
         .user = QStringLiteral("0000"),
         .result = false,
         .messages = {QStringLiteral("No such User 0000")},
         .focus = Field::userid},
        {.name = "no such item",
         .user = QStringLiteral("U1"),
         .item = QStringLiteral("Z9"),
         .result = false,
         .messages = {QStringLiteral("No such item Z9")},
         .focus = Field::itemid},
        {.name = "an item out with no stock: No keeps the loan as it is",
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("OUT"),
         .stock = QStringLiteral("0"),
         .answers = {Answer::No},
         .result = false,
         .questions = {kExtend},
         .focus = Field::itemid},
        {.name = "an item out with no stock: Yes extends it",
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("OUT"),
         .stock = QString(),
         .answers = {Answer::Yes},
         .questions = {kExtend},
         .log = {QStringLiteral("OUT 1 U1")}},
        {.name = "an item out with no stock, held by the same user: Yes extends the holder's loan",
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("OUT"),
         .holder = QStringLiteral("u1"),
         .stock = QStringLiteral("0"),
         .answers = {Answer::Yes},
         .questions = {kExtend},
         .log = {QStringLiteral("OUT 1 U1")}},
        // The booking page shows the stored due-back text, which may carry a time of day.
        {.name = "the holder's loan due back at a time of day is extended",
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("OUT"),
         .holder = QStringLiteral("U1"),
         .stock = QStringLiteral("0"),
         .dueBack = QStringLiteral("19/12/2026-14:30"),
         .answers = {Answer::Yes},
         .questions = {kExtend},
         .log = {QStringLiteral("OUT 1 U1")}},
        // A Yes here would lend the one unit twice: two loans and a stock of -1.
        {.name = "an item out with no stock, held by another user: refused with the holder's name, no question",
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("OUT"),
         .holder = QStringLiteral("U2"),
         .stock = QStringLiteral("0"),
         .answers = {Answer::Yes},
         .result = false,
         .messages = {QStringLiteral("This item is already booked out to Ms Ann Lee")},
         .focus = Field::itemid},
        {.name = "held by a user without a title: one blank before the name",
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("OUT"),
         .holder = QStringLiteral("U4"),
         .stock = QStringLiteral("0"),
         .result = false,
         .messages = {QStringLiteral("This item is already booked out to Joe Bell")},
         .focus = Field::itemid},
        {.name = "an item out with stock left goes out without a question",
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("OUT"),
         .stock = QStringLiteral("3"),
         .log = {QStringLiteral("OUT 1 U1")}},
        {.name = "the time keeper in mode 2 is recorded in, without a question",
         .user = QStringLiteral(" **TIME "),
         .status = QStringLiteral("OUT"),
         .stock = QStringLiteral("0"),
         .mode = 2,
         .log = {QStringLiteral("IN 1  **TIME ")}},
        {.name = "the time keeper in mode 3 books out",
         .user = QStringLiteral("**TIME"),
         .mode = 3,
         .log = {QStringLiteral("OUT 1 **TIME")}},
        {.name = "mode 9 records the process word",
         .user = QStringLiteral("U1"),
         .mode = 9,
         .log = {QStringLiteral("Done 1 U1")}},
        {.name = "a quantity of 5",
         .user = QStringLiteral("U1"),
         .stock = QStringLiteral("9"),
         .quantityRow = true,
         .quantity = QStringLiteral("5"),
         .log = {QStringLiteral("OUT 5 U1")}},
        {.name = "a quantity of -3 moves 3",
         .user = QStringLiteral("U1"),
         .stock = QStringLiteral("9"),
         .quantityRow = true,
         .quantity = QStringLiteral("-3"),
         .log = {QStringLiteral("OUT 3 U1")}},
        {.name = "a quantity that is no number moves 1",
         .user = QStringLiteral("U1"),
         .quantityRow = true,
         .quantity = QStringLiteral("abc"),
         .log = {QStringLiteral("OUT 1 U1")}},
        {.name = "the serial number box of mode 7 is no quantity",
         .user = QStringLiteral("U1"),
         .mode = 7,
         .quantityRow = true,
         .quantity = QStringLiteral("5"),
         .log = {QStringLiteral("OUT 1 U1")}},
        {.name = "daily hire units from the due date",
         .user = QStringLiteral("U1"),
         .dueBack = QStringLiteral("19/12/2026"),
         .hire = QStringLiteral("Daily"),
         .log = {QStringLiteral("OUT 3 U1")}},
        {.name = "a due date that is no date is refused",
         .user = QStringLiteral("U1"),
         .dueBack = QStringLiteral("31/02/2026"),
         .result = false,
         .messages = {QStringLiteral("The Due Back Date \"31/02/2026\" is not a date. Please type it as 16/12/2026.")},
         .focus = Field::dueback},
    };
    // No case here sets a source, so all of them book from the booking page. Book-outs from
    // handheld lines have a test of their own, because they accept users and items that do not
    // exist.
    run(table, [](int source) { return desk::dbbookout(source); });
}

// The last line of the question both when the holder is named and when it is not, as in the 0000
// case, so it is kept apart from the name.
const QString kBookInWithThisUser = QStringLiteral("Book in with this user? (Click 'No' to change user)");
// The holder question when the booking has a user of its own, and when it has none.
QString otherHolder(const QString& name) {
    // The line break is a single carriage return, and the comparison is exact, so "\n" would not
    // match.
    return QStringLiteral("Item was booked out to a different user: ") + name + QStringLiteral(".\r") +
           kBookInWithThisUser;
}
QString fromHolder(const QString& name) {
    // Asked when the booking has no user of its own. Yes then means the holder's own return,
    // logged under the holder's ID, and not a return by somebody else.
    return QStringLiteral("Item was booked out to ") + name + QStringLiteral(".\rBook it in from this user?");
}

// Two sources decide whether there is anything to book in. With a quantity row that counts units,
// or a handheld line with Book Multiples, the loans decide, so units come back even when the
// status says IN. Otherwise the status decides, and an item that is IN or NEW is refused. With
// mode 7 the row holds a serial number, so the same item with a loan of 1 is refused as already
// in.
TEST_P(BookingChecksTest, BookInChecksTheUserAndTheItemAndAsksBeforeTakingAnItemFromAnotherHolder) {
    // When two users hold the item and the booking names none, the loans are asked about in turn
    // until a Yes. With "U1 2" and "U2 1", the answers No and Yes take the unit from U2, leave "U1
    // 2", and make U1 the item's holder while it stays OUT. After No and No, nothing is written
    // and the focus goes to the user.
    const QString out = QStringLiteral("OUT");
    // Title, first name and last name of U2 as added in SetUp. A holder without a record, U7 in
    // the table, is named by the bare ID instead.
    const QString ann = QStringLiteral("Ms Ann Lee");
    const std::vector<CheckCase> table = {
        {.name = "0000 books in without a lookup, and the question names no holder",
         .user = QStringLiteral("0000"),
         .status = out,
         .holder = QStringLiteral("U1"),
         .answers = {Answer::Yes},
         .questions = {QStringLiteral("Item was booked out to a different user.\r") + kBookInWithThisUser},
         .log = {QStringLiteral("IN 1 0000")}},
        {.name = "' 0000' is looked up",
         .user = QStringLiteral(" 0000"),
         .status = out,
         .result = false,
         .messages = {QStringLiteral("No such User")},
         .focus = Field::userid},
        {.name = "the time keeper books in without a lookup",
         .user = QStringLiteral("**TIME"),
         .status = out,
         .mode = 2,
         .log = {QStringLiteral("IN 1 **TIME")}},
        {.name = "no such item",
         .user = QStringLiteral("U1"),
         .item = QStringLiteral("Z9"),
         .result = false,
         .messages = {QStringLiteral("No such item Z9")},
         .focus = Field::itemid},
        {.name = "a new item is already in",
         .user = QStringLiteral("U1"),
         .status = QStringLiteral("NEW"),
         .result = false,
         .messages = {QStringLiteral("Item already booked in")}},
        // Another loan of the item may have been booked in last: the units come back all the same.
        {.name = "the quantity row books in the units the user holds whatever the status says",
         .user = QStringLiteral("U1"),
         .holder = QStringLiteral("U2"),
         .quantityRow = true,
         .quantity = QStringLiteral("5"),
         .held = {QStringLiteral("U1 5"), QStringLiteral("U2 1")},
         .log = {QStringLiteral("IN 5 U1")},
         .loans = QStringList{QStringLiteral("U2 1")}},
        {.name = "the quantity row: more units than the user holds are refused, naming what they hold",
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("U1"),
         .quantityRow = true,
         .quantity = QStringLiteral("5"),
         .held = {QStringLiteral("U1 3")},
         .result = false,
         .messages = {QStringLiteral("U1 holds only 3 of A1, not 5.")},
         .loans = QStringList{QStringLiteral("U1 3")}},
        // The reader window's book-in lines name no user ("0000").
        {.name = "a handheld line with Book Multiples brings a unit back from the loan that holds it, whatever the "
                 "status says, in the holder's name; the rest keeps the item out",
         .user = QStringLiteral("0000"),
         .multiples = true,
         .source = kHandheldLine,
         .held = {QStringLiteral("U1 2")},
         .log = {QStringLiteral("IN 1 U1")},
         .loans = QStringList{QStringLiteral("U1 1")},
         .after = QStringLiteral("OUT|U1")},
        {.name = "a handheld line with Book Multiples, held by two: asked whose, and that loan gives the unit",
         .user = QStringLiteral("0000"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .multiples = true,
         .source = kHandheldLine,
         .held = {QStringLiteral("U1 2"), QStringLiteral("U2 1")},
         .answers = {Answer::No, Answer::Yes},
         .questions = {fromHolder(QStringLiteral("Mr Tom Reed")), fromHolder(ann)},
         .log = {QStringLiteral("IN 1 U2")},
         .loans = QStringList{QStringLiteral("U1 2")},
         .after = QStringLiteral("OUT|U1")},
        {.name = "a handheld line with Book Multiples, held by two, taken from neither: nothing written",
         .user = QStringLiteral("0000"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .multiples = true,
         .source = kHandheldLine,
         .held = {QStringLiteral("U1 2"), QStringLiteral("U2 1")},
         .answers = {Answer::No, Answer::No},
         .result = false,
         .questions = {fromHolder(QStringLiteral("Mr Tom Reed")), fromHolder(ann)},
         .focus = Field::userid,
         .loans = QStringList{QStringLiteral("U1 2"), QStringLiteral("U2 1")}},
        {.name = "a handheld line without Book Multiples takes the item from its holder in its own name",
         .user = QStringLiteral("0000"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .source = kHandheldLine,
         .held = {QStringLiteral("U2 1")},
         .log = {QStringLiteral("IN 1 0000")},
         .loans = QStringList(),
         .after = QStringLiteral("IN|")},
        {.name = "no user typed, with the quantity row, held by two after another's return: asked of each in turn",
         .user = QString(),
         .quantityRow = true,
         .quantity = QStringLiteral("1"),
         .held = {QStringLiteral("U1 2"), QStringLiteral("U2 1")},
         .answers = {Answer::Yes},
         .questions = {fromHolder(QStringLiteral("Mr Tom Reed"))},
         .log = {QStringLiteral("IN 1 U1")},
         .loans = QStringList{QStringLiteral("U1 1"), QStringLiteral("U2 1")},
         .after = QStringLiteral("OUT|U1")},
        {.name = "the quantity row: a user who holds none of an item that is in is refused",
         .user = QStringLiteral("U1"),
         .quantityRow = true,
         .quantity = QStringLiteral("5"),
         .result = false,
         .messages = {QStringLiteral("Item already booked in")}},
        {.name = "the quantity row: a user who holds none of an item another holds is asked, and ends that loan",
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .quantityRow = true,
         .quantity = QStringLiteral("1"),
         .held = {QStringLiteral("U2 1")},
         .answers = {Answer::Yes},
         .questions = {otherHolder(ann)},
         .log = {QStringLiteral("IN 1 U1")},
         .loans = QStringList()},
        {.name = "the serial number row of mode 7 is no quantity",
         .user = QStringLiteral("U1"),
         .mode = 7,
         .quantityRow = true,
         .quantity = QStringLiteral("5"),
         .held = {QStringLiteral("U1 1")},
         .result = false,
         .messages = {QStringLiteral("Item already booked in")}},
        {.name = "the stage row of mode 10 books in one unit at that stage",
         .user = QStringLiteral("U1"),
         .mode = 10,
         .quantityRow = true,
         .quantity = QStringLiteral("Glued"),
         .log = {QStringLiteral("Glued 1 U1")}},
        {.name = "another holder: No sends the operator to the user",
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .answers = {Answer::No},
         .result = false,
         .questions = {otherHolder(ann)},
         .focus = Field::userid},
        {.name = "another holder in a despatch batch: No sends the operator to the item",
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .multiitem = true,
         .answers = {Answer::No},
         .result = false,
         .questions = {otherHolder(ann)},
         .focus = Field::itemid},
        {.name = "another holder: Yes books it in with this user and ends the holder's loan",
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .held = {QStringLiteral("U2 1")},
         .answers = {Answer::Yes},
         .questions = {otherHolder(ann)},
         .log = {QStringLiteral("IN 1 U1")},
         .loans = QStringList()},
        {.name = "no user typed: Yes books it in from the holder, in the holder's name",
         .user = QString(),
         .status = out,
         .holder = QStringLiteral("U2"),
         .held = {QStringLiteral("U2 1")},
         .answers = {Answer::Yes},
         .questions = {fromHolder(ann)},
         .log = {QStringLiteral("IN 1 U2")},
         .loans = QStringList()},
        {.name = "no user typed, with the quantity row: the same",
         .user = QStringLiteral(" "),
         .status = out,
         .holder = QStringLiteral("U2"),
         .quantityRow = true,
         .quantity = QStringLiteral("1"),
         .held = {QStringLiteral("U2 1")},
         .answers = {Answer::Yes},
         .questions = {fromHolder(ann)},
         .log = {QStringLiteral("IN 1 U2")},
         .loans = QStringList()},
        {.name = "no user typed: No sends the operator to the user",
         .user = QString(),
         .status = out,
         .holder = QStringLiteral("U2"),
         .held = {QStringLiteral("U2 1")},
         .answers = {Answer::No},
         .result = false,
         .questions = {fromHolder(ann)},
         .focus = Field::userid,
         .loans = QStringList{QStringLiteral("U2 1")}},
        {.name = "a holder whose record is gone is named by the ID",
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("U7"),
         .answers = {Answer::Yes},
         .questions = {otherHolder(QStringLiteral("U7"))},
         .log = {QStringLiteral("IN 1 U1")}},
        {.name = "a handheld line takes it from another holder without a question",
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("U2"),
         .source = kHandheldLine,
         .log = {QStringLiteral("IN 1 U1")}},
        {.name = "the holder is the user, whatever the letter case",
         .user = QStringLiteral("U1"),
         .status = out,
         .holder = QStringLiteral("u1"),
         .log = {QStringLiteral("IN 1 U1")}},
    };
    // The source comes from the case here, because it changes the outcome: U1 taking an item from
    // U2 is asked on the booking page, but a handheld line books it in without a question.
    run(table, [](int source) { return desk::dbbookin(source); });
}

// In mode 8 the call's argument is the index of a row in the till, and not a source as in the
// tables above. Item, quantity and prices come from that row, user and due date from the till, so
// no IDs are typed on the page. S2 is out with a stock of 0 and would raise the extension question
// in an ordinary book-out.
TEST_P(BookingChecksTest, SaleRowsBookWithTheirOwnQuantitiesAndPricesWithoutAQuestion) {
    setting(QStringLiteral("bookingmode"), 8);
    addItem(QStringLiteral("S1"), QStringLiteral("IN"), QStringLiteral("10"));
    addItem(QStringLiteral("S2"), QStringLiteral("OUT"), QStringLiteral("0"));
    till_.userId = QStringLiteral("U2");
    till_.dueBack = QStringLiteral("20/12/2026");
    // The cells are item, description, quantity, price, discount, tax and line total, as the log
    // columns checked below show. The second row has a quantity of 0, which must be logged as 0
    // units and not be raised to 1.
    till_.rows = {{QStringLiteral("S1"), QStringLiteral("Saw"), QStringLiteral("2"), QStringLiteral("9.99"),
                   QStringLiteral("0.50"), QStringLiteral("1.75"), QStringLiteral("21.73")},
                  {QStringLiteral("S2"), QStringLiteral("Drill"), QStringLiteral("0"), QStringLiteral("5.00"),
                   QStringLiteral("0"), QStringLiteral("0.88"), QStringLiteral("0")}};
    page_.setText(Field::copycat0, QStringLiteral("Mr Tom Reed"));
    EXPECT_TRUE(desk::dbbookout(0));
    EXPECT_TRUE(desk::dbbookout(1));
    // The booking copies the row's item and the till's user to the page, so after the second call
    // the page shows S2 and U2.
    EXPECT_EQ(page_.text(Field::itemid), QStringLiteral("S2"));
    EXPECT_EQ(page_.text(Field::userid), QStringLiteral("U2"));
    // The line's tax is its total less its net: 21.73 - 2 x 9.49. The rows name the customer as the
    // page's user line does.
    const QString name = QStringLiteral("Mr Tom Reed");
    EXPECT_EQ(
        rows(init::logbase, QStringLiteral("select itemid, userid, username, units, price, discount, tax, serial, "
                                           "linetax from log order by itemid")),
        (QList<QStringList>{
            {QStringLiteral("S1"), QStringLiteral("U2"), name, QStringLiteral("2"), QStringLiteral("9.99"),
             QStringLiteral("0.50"), QStringLiteral("1.75"), QString(), QStringLiteral("2.75")},
            {QStringLiteral("S2"), QStringLiteral("U2"), name, QStringLiteral("0"), QStringLiteral("5.00"),
             QStringLiteral("0"), QStringLiteral("0.88"), QString(), QStringLiteral("0.00")}}));
    EXPECT_EQ(itemColumn(QStringLiteral("S1"), QStringLiteral("itemfield9")), QStringLiteral("20/12/2026"));

    // Goods in: the row's quantity comes back.
    till_.rows[0][2] = QStringLiteral("2");
    EXPECT_TRUE(desk::dbbookin(0));
    // The stock started at 10, the sale of 2 left 8, and the 2 that came back make it 10 again.
    EXPECT_EQ(itemColumn(QStringLiteral("S1"), QStringLiteral("itemfield29")), QStringLiteral("10"));
    EXPECT_EQ(responder_.prompts().size(), 0U);
}

// A handheld line was scanned earlier, so an unknown ID must not lose the movement: the line is
// booked anyway and the ID is kept in a global text for later. The question about an item that is
// out is the exception and still waits for the operator.
TEST_P(BookingChecksTest, AHandheldBatchBooksMissingUsersAndItemsAndKeepsTheirIds) {
    int lookups = 0;
    // Stands in for the page's user lookup and counts its calls. It always reports a user found,
    // so the number of calls shows for which lines the booking asked the page at all.
    page_.onLookupuser = [&](int which) {
        EXPECT_EQ(which, 0);
        ++lookups;
        page_.setText(Field::copycat0, QStringLiteral("Mr Tom Reed"));
        return true;
    };
    addItem(QStringLiteral("H1"));
    addItem(QStringLiteral("H2"), QStringLiteral("OUT"), QStringLiteral("0"));
    typeIds(QStringLiteral("U9"), QStringLiteral("H1"));
    EXPECT_TRUE(desk::dbbookout(kHandheldLine));
    // U9 has no record, so the booking goes to 0000 under the name "No User", and the page shows
    // both.
    EXPECT_EQ(page_.text(Field::userid), QStringLiteral("0000"));
    EXPECT_EQ(page_.text(Field::copycat0), QStringLiteral("No User"));
    typeIds(QStringLiteral("U1"), QStringLiteral("Z1"));
    EXPECT_TRUE(desk::dbbookout(kHandheldLine));
    typeIds(QStringLiteral("U1"), QStringLiteral("Z1"));
    EXPECT_TRUE(desk::dbbookout(kHandheldLine));
    // Three lines were booked but only the two of U1 reach the page's lookup; the line of U9 was
    // turned into 0000 without it.
    EXPECT_EQ(lookups, 2);
    // The two lists are built differently: the missing user stands here without a separator, while
    // each missing item is preceded by a carriage return and is noted once per line, so Z1 appears
    // twice.
    EXPECT_EQ(mainmod::nouser, QStringLiteral("U9"));
    EXPECT_EQ(mainmod::noitem, QStringLiteral("\rZ1\rZ1"));
    EXPECT_EQ(logOf(QStringLiteral("H1")), QStringList{QStringLiteral("OUT 1 0000")});
    // The two lines of one unit each join in a single loan of 2, although Z1 has no item record.
    EXPECT_EQ(loansOf(QStringLiteral("Z1")), QStringList{QStringLiteral("U1 2")});

    // A batch line of an item that is out waits for the question like a scan.
    responder_.answerNo();
    typeIds(QStringLiteral("U1"), QStringLiteral("H2"));
    EXPECT_FALSE(desk::dbbookout(kHandheldLine));
    EXPECT_EQ(responder_.questions(), QStringList{kExtend});
}

// Answers the next question only after something else has run, as a nested event loop lets it.
class MeanwhileResponder final : public platform::Responder {
public:
    // Keeps only a reference, so the wrapped responder has to outlive this one. `meanwhile` may be
    // empty, and then questions are simply passed on.
    MeanwhileResponder(platform::Responder& answers, std::function<void()> meanwhile)
        : answers_(answers), meanwhile_(std::move(meanwhile)) {}
    void message(const QString& text) override { answers_.message(text); }
    platform::Answer ask(const QString& text, const platform::QuestionOptions& options) override {
        // The function is taken out before it is run, so it runs for the first question only. A
        // second question in the same booking goes straight to the prepared answers, which the
        // cases with two answers depend on.
        if (meanwhile_) std::exchange(meanwhile_, {})();
        return answers_.ask(text, options);
    }
    // The remaining calls are passed on unchanged, so that the wrapped responder still records and
    // answers whatever the booking does besides asking.
    QString openFile(const platform::FileDialogOptions& options) override { return answers_.openFile(options); }
    QString saveFile(const platform::FileDialogOptions& options) override { return answers_.saveFile(options); }
    QString chooseFolder(const platform::FileDialogOptions& options) override { return answers_.chooseFolder(options); }
    int popupMenu(const QStringList& items, const QPoint& at) override { return answers_.popupMenu(items, at); }
    void runModal(QObject* window) override { answers_.runModal(window); }

private:
    platform::Responder& answers_;
    std::function<void()> meanwhile_;
};

// The stock goes from 2 to 0 with the two loans, to 1 when U2's saw comes back during the
// question, and to 0 again when U1 takes it. A booking that went on with the stock it had read
// before asking would count from 0 down to -1.
TEST_P(BookingChecksTest, ABookingMadeWhileAQuestionIsOpenIsCountedInTheStock) {
    // Two saws, both out: one to U2, one to U1.
    addItem(QStringLiteral("M1"), QStringLiteral("IN"), QStringLiteral("2"));
    QString message;
    ASSERT_TRUE(webdbbookout(QStringLiteral("U2"), QStringLiteral("M1"), {}, message));
    // U1 borrows last on purpose: with another user as the holder, the desk would refuse the
    // booking and the question that this test needs would never open.
    ASSERT_TRUE(webdbbookout(QStringLiteral("U1"), QStringLiteral("M1"), {}, message));
    ASSERT_EQ(itemColumn(QStringLiteral("M1"), QStringLiteral("itemfield29")), QStringLiteral("0"));

    // U1 asks for another one; while the question is open, U2's saw comes back over the web.
    MeanwhileResponder meanwhile(
        responder_, [&] { EXPECT_TRUE(webdbbookin(QStringLiteral("U2"), QStringLiteral("M1"), {}, message)); });
    platform::setResponder(&meanwhile);
    // Queued on the inner responder, which the wrapper turns to once the web booking has run.
    responder_.answerYes();
    typeIds(QStringLiteral("U1"), QStringLiteral("M1"));
    EXPECT_TRUE(desk::dbbookout(kBookingPage));
    // Put back before the wrapper goes out of scope, so that later prompts do not reach a
    // destroyed object.
    platform::setResponder(&responder_);

    EXPECT_EQ(responder_.questions(), QStringList{kExtend});
    EXPECT_EQ(itemColumn(QStringLiteral("M1"), QStringLiteral("itemfield29")), QStringLiteral("0"));
    EXPECT_EQ(loansOf(QStringLiteral("M1")), QStringList{QStringLiteral("U1 2")});
}

// Another desk books the item while this desk's question is open: the booking decides again on the
// item as its locking read returns it, and an answer holds only for the item as it was shown.
TEST_P(BookingChecksTest, AnAnswerHoldsOnlyForTheItemAsTheOperatorWasShownIt) {
    // Known only to this test, as the user who gets the item while the question is open.
    addUser(QStringLiteral("U3"), QStringLiteral("Dr"), QStringLiteral("Kim"), QStringLiteral("Park"));
    const QString ann = QStringLiteral("Ms Ann Lee");
    const QString kim = QStringLiteral("Dr Kim Park");
    QString message;
    // Makes a function that returns the item from one user and lends it to another over the web
    // calls. These report through `message` and not through the responder, so they use up none of
    // the prepared answers.
    const auto moveTo = [&](const QString& item, const QString& from, const QString& to) {
        // The item and the two users are captured by copy, because they are parameters of the
        // outer lambda and are gone when the function runs. The shared `message` outlives it and
        // is captured by reference.
        return [&, item, from, to] {
            EXPECT_TRUE(webdbbookin(from, item, {}, message)) << message.toStdString();
            EXPECT_TRUE(webdbbookout(to, item, {}, message)) << message.toStdString();
        };
    };
    struct Case {
        const char* name;
        bool out;        // the desk's booking
        QString user;    // at the desk
        QString holder;  // when the desk reads the item
        std::function<void()> meanwhile;
        std::vector<Answer> answers;
        bool result;
        QStringList questions;
        QStringList messages;
        QStringList loans;  // of the item afterwards
    };
    // In the first case U2 holds H1 and U1 says Yes to taking it from Ann Lee, but by then U3 has
    // it. That Yes does not carry over: a second question names Kim Park, and only the Yes to that
    // one ends the loan of U3. In the last case the item has come back, so the question has lost
    // its point and the booking runs as a plain book-out.
    const std::vector<Case> table = {
        {.name = "the holder changed while the holder question was open: asked again about the new one",
         .out = false,
         .user = QStringLiteral("U1"),
         .holder = QStringLiteral("U2"),
         .meanwhile = moveTo(QStringLiteral("H1"), QStringLiteral("U2"), QStringLiteral("U3")),
         .answers = {Answer::Yes, Answer::Yes},
         .result = true,
         .questions = {otherHolder(ann), otherHolder(kim)},
         .loans = {}},
        {.name = "asked again, and No this time: nothing written",
         .out = false,
         .user = QStringLiteral("U1"),
         .holder = QStringLiteral("U2"),
         .meanwhile = moveTo(QStringLiteral("H2"), QStringLiteral("U2"), QStringLiteral("U3")),
         .answers = {Answer::Yes, Answer::No},
         .result = false,
         .questions = {otherHolder(ann), otherHolder(kim)},
         .loans = {QStringLiteral("U3 1")}},
        {.name = "the loan to be extended went back and out to another user: refused, naming the holder",
         .out = true,
         .user = QStringLiteral("U1"),
         .holder = QStringLiteral("U1"),
         .meanwhile = moveTo(QStringLiteral("H3"), QStringLiteral("U1"), QStringLiteral("U2")),
         .answers = {Answer::Yes},
         .result = false,
         .questions = {kExtend},
         .messages = {QStringLiteral("This item is already booked out to ") + ann},
         .loans = {QStringLiteral("U2 1")}},
        {.name = "the item came back while the extension question was open: an ordinary book-out",
         .out = true,
         .user = QStringLiteral("U1"),
         .holder = QStringLiteral("U1"),
         .meanwhile = [&] { EXPECT_TRUE(webdbbookin(QStringLiteral("U1"), QStringLiteral("H4"), {}, message)); },
         .answers = {Answer::Yes},
         .result = true,
         .questions = {kExtend},
         .loans = {QStringLiteral("U1 1")}},
    };
    int n = 0;
    for (const Case& row : table) {
        SCOPED_TRACE(row.name);
        // Gives H1 to H4 in table order. The functions in the table name their item outright, so a
        // case added or moved there needs its number to match its position.
        const QString item = QStringLiteral("H%1").arg(++n);
        addItem(item);
        // The loan is made by a real booking, so that status, stock, holder and loan agree before
        // the desk reads them, as the comparison at the end requires.
        ASSERT_TRUE(webdbbookout(row.holder, item, {}, message)) << message.toStdString();
        // One wrapper per case, since each runs its function only once.
        MeanwhileResponder meanwhile(responder_, row.meanwhile);
        platform::setResponder(&meanwhile);
        responder_.clear();
        for (Answer answer : row.answers) responder_.answer(answer);
        typeIds(row.user, item);
        // The same call covers the check, the question, the change from outside and the second
        // look at the item, so the result is that of the final decision.
        EXPECT_EQ(row.out ? desk::dbbookout(kBookingPage) : desk::dbbookin(kBookingPage), row.result);
        platform::setResponder(&responder_);
        EXPECT_EQ(responder_.questions(), row.questions);
        EXPECT_EQ(responder_.messages(), row.messages);
        EXPECT_EQ(loansOf(item), row.loans);
        // Whatever came of it, the item and its loans agree.
        EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")),
                  row.loans.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// Each item is booked in as if alone: a refusal shows its message and the rest goes on. The return
// value is that of the last item only, so true does not mean that all went in, and false does not
// mean that none did.
TEST_P(BookingChecksTest, BookAllInBooksEachHeldItemInOnItsOwnAndReportsTheLast) {
    for (const char* item : {"B1", "B2", "B3"}) addItem(QString::fromLatin1(item));
    QString message;
    for (const char* item : {"B1", "B2", "B3"}) {
        ASSERT_TRUE(webdbbookout(QStringLiteral("U1"), QString::fromLatin1(item), {}, message));
    }
    // B2 is back already: its book-in is refused and the others still go.
    execute(init::itemsbase, QStringLiteral("update items set itemfield7 = 'IN' where itemfield0 = 'B2'"));
    // B1 and B3 go in and B2 is refused, which gives one message and two resets. The result is
    // true because B3 comes last. The loan of B2 stays, since only its status was changed by hand.
    EXPECT_TRUE(desk::dbbookallin(QStringLiteral("U1")));
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("Item already booked in")});
    EXPECT_EQ(page_.resets, 2);
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select itemid from curlist")),
              (QList<QStringList>{{QStringLiteral("B2")}}));

    // Only the last one refused: false, although the others were booked.
    responder_.clear();
    execute(init::itemsbase, QStringLiteral("update items set itemfield7 = 'OUT'"));
    // The loan of B2 is left from the first round, and B3 is lent again. With B3 then marked IN,
    // B2 goes in, the last item is refused, and the result turns to false.
    ASSERT_TRUE(webdbbookout(QStringLiteral("U1"), QStringLiteral("B3"), {}, message));
    execute(init::itemsbase, QStringLiteral("update items set itemfield7 = 'IN' where itemfield0 = 'B3'"));
    EXPECT_FALSE(desk::dbbookallin(QStringLiteral("U1")));

    responder_.clear();
    // U9 has no loans, so there is nothing to book and the message says so.
    EXPECT_FALSE(desk::dbbookallin(QStringLiteral("U9")));
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("No items allocated to this user")});
}

// Taking an item back from another holder ends that holder's loan, whoever books it in (a user of
// the page or none) and with Book Multiples' quantity row or without; a book-in with no user of
// its own is the holder's, by the holder's name. The booked name is the user line's first line
// without its blanks.
TEST_P(BookingChecksTest, TakingAnItemBackFromAnotherHolderEndsThatHoldersLoan) {
    // One item serves all four rounds: each lends it to U2 and brings it back, so it is in again
    // when the next round starts.
    addItem(QStringLiteral("A1"));
    struct Case {
        QString taker;
        QString takersLine;
        bool quantityRow;
        QStringList logged;  // the book-in's "userid|username"
    };
    const QString ann = QStringLiteral("U2|Ms Ann Lee");
    for (const Case& row :
         {Case{QStringLiteral("U1"), QStringLiteral("Joe Bell"), false, {QStringLiteral("U1|Joe Bell")}},
          Case{QStringLiteral("U1"), QStringLiteral("Joe Bell"), true, {QStringLiteral("U1|Joe Bell")}},
          Case{QString(), QString(), false, {ann}}, Case{QString(), QString(), true, {ann}}}) {
        SCOPED_TRACE(row.taker.toStdString() + (row.quantityRow ? " with the quantity row" : ""));
        // The log is read below by status alone, so the book-in of the round before has to go.
        execute(init::logbase, QStringLiteral("delete from log"));
        page_ = desk::FieldValues();
        typeIds(QStringLiteral("U2"), QStringLiteral("A1"));
        // A user line of two lines with a run of blanks. Only "Ms Ann Lee" may end up in the loan,
        // where it is checked below.
        page_.setText(Field::copycat0, QStringLiteral("Ms Ann Lee\rVolunteer   Acme"));
        ASSERT_TRUE(desk::dbbookout(kBookingPage));
        EXPECT_EQ(loansOf(QStringLiteral("A1")), QStringList{QStringLiteral("U2 1")});
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select username from curlist")),
                  (QList<QStringList>{{QStringLiteral("Ms Ann Lee")}}));
        typeIds(row.taker, QStringLiteral("A1"));
        // Empty when nobody is typed. The name logged in those rounds must therefore come from the
        // holder, U2, and cannot have been read off the page.
        page_.setText(Field::copycat0, row.takersLine);
        page_.quantityRow = row.quantityRow;
        // Typed in all four rounds, but it counts only where the quantity row is shown; both ways
        // have to end the same loan.
        page_.setText(Field::BookQuantity, QStringLiteral("1"));
        responder_.clear();
        responder_.answerYes();
        EXPECT_TRUE(desk::dbbookin(kBookingPage));
        EXPECT_EQ(responder_.questions().size(), 1);
        EXPECT_EQ(loansOf(QStringLiteral("A1")), QStringList());
        EXPECT_EQ(itemColumn(QStringLiteral("A1"), QStringLiteral("itemfield7")), QStringLiteral("IN"));
        QStringList logged;
        // The status filter leaves out the row that lending the item wrote to the same log.
        for (const QStringList& found :
             rows(init::logbase, QStringLiteral("select userid, username from log where status = 'IN'")))
            logged << found.join(u'|');
        EXPECT_EQ(logged, row.logged);
    }
}

// A query that the back end refuses is no missing record: the operator reads the back end's words,
// not "No such ...".
TEST_P(BookingChecksTest, ARefusedQueryReachesTheDeskWithTheDriversWords) {
    // Without the table the lookup fails in the back end itself, which is a different thing from a
    // query that runs and finds no row.
    execute(init::itemsbase, QStringLiteral("drop table items"));
    typeIds(QStringLiteral("U1"), QStringLiteral("A1"));
    EXPECT_FALSE(desk::dbbookout(kBookingPage));
    // The first line is the program's own and is compared exactly. What follows the line break is
    // the driver's text, which differs between the back ends, so the test asks only that there is
    // some.
    const QString refused = QStringLiteral("\"A1\" could not be looked up in items.\n");
    // Stops the test when there is no message, since first() must not be called on an empty list.
    ASSERT_EQ(responder_.messages().size(), 1);
    const QString shown = responder_.messages().first();
    EXPECT_TRUE(shown.startsWith(refused)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"items", Qt::CaseInsensitive) && shown.size() > refused.size()) << shown.toStdString();
    // Neither the user nor the item was found wrong, so no field is singled out, and the page
    // keeps what was typed for another try.
    EXPECT_EQ(page_.focus, std::nullopt);
    EXPECT_EQ(page_.resets, 0);
}

// Each test above runs once per back end, so what it expects has to hold on SQLite and MySQL
// alike.
INSTANTIATE_TEST_SUITE_P(Backends, BookingChecksTest, ::testing::Values(Backend::Embedded, Backend::MySql),
                         ambrel::testing::backendParamName);

}  // namespace

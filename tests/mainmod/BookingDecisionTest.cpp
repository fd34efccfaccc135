// What a confirmed scan does on the booking page: the item entry's decision table (status line x
// page title x the quantity and due-back rows x key), and the direction rules of the quantity and
// due-back entries.
#include "mainmod/BookingDecision.h"

#include "core/Init.h"
#include "support/AppTest.h"

namespace ambrel::mainmod {
namespace {

using namespace Qt::StringLiterals;

// A key is told by the text it types, and that text must be exactly one of four characters:
// carriage return, character 3, tab or the equals sign.
TEST(EntryKeyTest, ReturnEnterAndTabEndAnEntryAndEqualsLooksUp) {
    EXPECT_EQ(entryKey(u"\r"), EntryKey::Return);
    EXPECT_EQ(entryKey(QString(QChar(3))), EntryKey::Enter);
    EXPECT_EQ(entryKey(u"\t"), EntryKey::Tab);
    EXPECT_EQ(entryKey(u"="), EntryKey::Equals);
    // Near misses: a line feed is not taken for Return, a doubled equals sign is not Equals, and a
    // key that types nothing gives an empty text, which is Other too.
    for (const char16_t* other : {u"a", u"\n", u"*", u"", u"==", u"-"}) {
        EXPECT_EQ(entryKey(other), EntryKey::Other) << QString::fromUtf16(other).toStdString();
        // Other must not end an entry, or the first letter typed into a field would submit it.
        EXPECT_FALSE(endsEntry(entryKey(other)));
    }
}

// Text and page decide together: 12.50 is refused for its page, **** and ++++ for their exact
// characters. bookingDecision is looser, for it takes ++++ with blanks around it as the special ID
// (AllInWithBlanks), although the text with a leading blank is looked up here like an ordinary
// one.
TEST(LooksItemUpTest, TheSpecialIdsAsTypedAndTheAmountsOfTheDepositPagesAreNotLookedUp) {
    EXPECT_FALSE(looksItemUp(u"****", PageTitle::BookInOut));
    EXPECT_FALSE(looksItemUp(u"++++", PageTitle::SetLocation));
    EXPECT_FALSE(looksItemUp(u"12.50", PageTitle::AddDeposit));
    EXPECT_FALSE(looksItemUp(u"12.50", PageTitle::WithdrawDeposit));
    // Blanks around a special ID make it an ID like any other.
    EXPECT_TRUE(looksItemUp(u" ++++", PageTitle::BookInOut));
    EXPECT_TRUE(looksItemUp(u"A100", PageTitle::Reserve));
}

// One row of the table below. Designated initialisers must follow the order in which the members
// of ItemScan are declared, and a member left out keeps its default.
struct ScanCase {
    // Becomes the suffix of the generated test's name, so GoogleTest needs it unique in the table
    // and made of letters, digits and underscores.
    const char* name;
    ItemScan scan;
    ScanAction expected;
};

class BookingDecisionTest : public ::testing::TestWithParam<ScanCase> {};

// Together the rows fix the order of the checks. A blank item is refused, and the special IDs are
// acted on, even with the quantity row shown; then that row takes the scan; then Tab goes to a
// shown due-back row; then the direction is settled, and only a book-out stops at the due-back
// row. So QuantityFirst, with both rows shown and Tab pressed, gives ToQuantity, and TabToDate
// gives ToDueBack although skipDueBack is set.
TEST_P(BookingDecisionTest, ChoosesTheActionOfTheScan) {
    EXPECT_EQ(bookingDecision(GetParam().scan), GetParam().expected);
}

constexpr auto R = EntryKey::Return;
constexpr auto T = EntryKey::Tab;
constexpr auto E = EntryKey::Enter;

// clang-format off
const ScanCase kScans[] = {
    // Status decides under "Book In/Out" (the due-back row hidden, or skipped).
    {"InBooksOut", {.key = R, .typedItem = u"A1"_s, .statusLine = u"This item is IN"_s}, ScanAction::BookOut},
    {"NewBooksOut", {.key = R, .typedItem = u"A1"_s, .statusLine = u"This item is NEW"_s}, ScanAction::BookOut},
    {"NoStatusBooksOut", {.key = R, .typedItem = u"A1"_s, .statusLine = u"  "_s}, ScanAction::BookOut},
    {"OutBooksIn", {.key = R, .typedItem = u"A1"_s, .statusLine = u"This item is OUT"_s}, ScanAction::BookIn},
    {"ProcessNameBooksIn", {.key = R, .typedItem = u"A1"_s, .statusLine = u"This item is Cleaning"_s}, ScanAction::BookIn},
    {"StatusCaseIgnored", {.key = E, .typedItem = u"A1"_s, .statusLine = u"This item is in"_s}, ScanAction::BookOut},
    // The titles that force the direction, and "Book In" that does not.
    {"BookOutTitleOut", {.key = R, .title = PageTitle::BookOut, .typedItem = u"A1"_s, .statusLine = u"This item is OUT"_s}, ScanAction::BookOut},
    {"ProcessTitleOut", {.key = R, .title = PageTitle::Process, .typedItem = u"A1"_s, .statusLine = u"This item is OUT"_s}, ScanAction::BookOut},
    {"BookInTitleNewOut", {.key = R, .title = PageTitle::BookIn, .typedItem = u"A1"_s, .statusLine = u"This item is NEW"_s}, ScanAction::BookOut},
    {"BookInTitleOutIn", {.key = R, .title = PageTitle::BookIn, .typedItem = u"A1"_s, .statusLine = u"This item is OUT"_s}, ScanAction::BookIn},
    // A book-out waits for its due-back date while that row shows, unless the setting skips it.
    {"OutWaitsForDate", {.key = R, .typedItem = u"A1"_s, .statusLine = u"This item is IN"_s, .dueRowShown = true}, ScanAction::ToDueBack},
    {"OutSkipsDate", {.key = R, .typedItem = u"A1"_s, .statusLine = u"This item is IN"_s, .dueRowShown = true, .skipDueBack = true}, ScanAction::BookOut},
    {"InIgnoresDateRow", {.key = R, .typedItem = u"A1"_s, .statusLine = u"This item is OUT"_s, .dueRowShown = true}, ScanAction::BookIn},
    // Tab goes to the due-back row whatever the status.
    {"TabToDate", {.key = T, .typedItem = u"A1"_s, .statusLine = u"This item is OUT"_s, .dueRowShown = true, .skipDueBack = true}, ScanAction::ToDueBack},
    {"TabWithoutDateRow", {.key = T, .typedItem = u"A1"_s, .statusLine = u"This item is OUT"_s}, ScanAction::BookIn},
    // The quantity row takes the scan first, whatever the key, title and status.
    {"QuantityFirst", {.key = T, .title = PageTitle::BookOut, .typedItem = u"A1"_s, .statusLine = u"This item is OUT"_s, .quantityRowShown = true, .dueRowShown = true}, ScanAction::ToQuantity},
    // The special IDs.
    {"EndOfBatch", {.key = R, .typedItem = u"****"_s, .quantityRowShown = true, .despatch = true}, ScanAction::EndBatch},
    {"StarsOutsideDespatchBookAsAnId", {.key = R, .typedItem = u"****"_s, .statusLine = u"This item is OUT"_s}, ScanAction::BookIn},
    {"AllIn", {.key = R, .typedItem = u"++++"_s, .quantityRowShown = true}, ScanAction::BookAllIn},
    {"AllInDespatch", {.key = R, .typedItem = u"++++"_s, .despatch = true}, ScanAction::BookAllIn},
    {"AllInWithBlanks", {.key = R, .typedItem = u" ++++ "_s}, ScanAction::BookAllIn},
    {"BlankItem", {.key = R, .typedItem = u"   "_s, .quantityRowShown = true}, ScanAction::ItemRequired},
    {"EmptyItemDespatch", {.key = R, .despatch = true}, ScanAction::ItemRequired},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Scans, BookingDecisionTest, ::testing::ValuesIn(kScans),
                         [](const auto& scan) { return std::string(scan.param.name); });

// Both entries share one direction rule, so each case is put to both. With the quantity row shown,
// Book Out and Book In win over the sign, while under Book In/Out a negative quantity books out
// and the others book in. With the row hidden the cases book out, even under Book In.
TEST(EntryDecisionTest, QuantityAndDueBackEntriesFollowTheRowTheTitleAndTheSign) {
    struct Case {
        bool quantityRow;
        PageTitle title;
        const char16_t* quantity;
        EntryAction expected;
    };
    // An empty text and x-3 do not count as negative, since the minus has to lead, so they book
    // in. -0.5 books out, which a reading as a whole number would lose by cutting it to 0.
    const Case cases[] = {
        {true, PageTitle::BookInOut, u"-3", EntryAction::BookOut},
        {true, PageTitle::BookInOut, u"3", EntryAction::BookIn},
        {true, PageTitle::BookInOut, u"0", EntryAction::BookIn},
        {true, PageTitle::BookInOut, u"", EntryAction::BookIn},
        {true, PageTitle::BookInOut, u"x-3", EntryAction::BookIn},
        {true, PageTitle::Process, u"-0.5", EntryAction::BookOut},
        {true, PageTitle::BookOut, u"5", EntryAction::BookOut},
        {true, PageTitle::BookIn, u"-5", EntryAction::BookIn},
        {false, PageTitle::BookIn, u"5", EntryAction::BookOut},
        {false, PageTitle::Other, u"", EntryAction::BookOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.quantity).toStdString() + " row " + std::to_string(c.quantityRow) +
                     " title " + std::to_string(int(c.title)));
        // Both IDs are filled in, because a blank one would answer FieldsRequired and hide the
        // direction. The due-back row stays hidden by default, so neither entry hands over yet.
        const EntryState state{.title = c.title,
                               .userId = u"U1"_s,
                               .itemId = u"A1"_s,
                               .quantity = QString::fromUtf16(c.quantity),
                               .quantityRowShown = c.quantityRow};
        EXPECT_EQ(quantityDecision(state), c.expected);
        EXPECT_EQ(dueBackDecision(state), c.expected);
        // The due-back entry books with its row shown; the quantity entry hands over to it first.
        EntryState dated = state;
        dated.dueRowShown = true;
        EXPECT_EQ(dueBackDecision(dated), c.expected);
        // Outside stage mode the hand-over does not depend on the direction: quantity 3 under Book
        // In/Out would book in, yet it goes to the due-back row too.
        EXPECT_EQ(quantityDecision(dated), EntryAction::ToDueBack);
        dated.skipDueBack = true;
        EXPECT_EQ(quantityDecision(dated), c.expected);
    }
}

TEST(EntryDecisionTest, BlankFieldsAreRefusedButNotBeforeTheHandOffToTheDueBackRow) {
    // The rows leave blank the user, then the item (as spaces), then both. The quantity is a valid
    // 2, so the refusal can come from the blank IDs alone.
    for (const auto& [user, item] : {std::pair{u"", u"A1"}, std::pair{u"U1", u"  "}, std::pair{u" ", u""}}) {
        const EntryState state{.userId = QString::fromUtf16(user),
                               .itemId = QString::fromUtf16(item),
                               .quantity = u"2"_s,
                               .quantityRowShown = true};
        EXPECT_EQ(quantityDecision(state), EntryAction::FieldsRequired);
        EXPECT_EQ(dueBackDecision(state), EntryAction::FieldsRequired);
        EntryState dated = state;
        dated.dueRowShown = true;
        // The hand-off is tested before the blank fields, so the same state that was refused above
        // moves on once the due-back row shows.
        EXPECT_EQ(quantityDecision(dated), EntryAction::ToDueBack);
    }
}

// In stage mode neither the sign nor a Book In title settles the direction: IN, NEW or no status
// books out, and OUT books in, as in the scan table. Process books out even from a stage name such
// as Painting, whereas Cleaning in the scan table, under Book In/Out, books in.
TEST(EntryDecisionTest, AStageIsBookedByTheStatusLine) {
    struct Case {
        PageTitle title;
        const char16_t* status;
        bool dueRow;
        EntryAction expected;
    };
    const Case cases[] = {
        {PageTitle::Process, u"This item is Painting", false, EntryAction::BookOut},
        {PageTitle::BookIn, u"This item is IN", false, EntryAction::BookOut},
        {PageTitle::BookIn, u"This item is NEW", false, EntryAction::BookOut},
        {PageTitle::BookIn, u"", false, EntryAction::BookOut},
        {PageTitle::BookIn, u"This item is OUT", false, EntryAction::BookIn},
        // Shown by other means, the due-back row takes a book-out's date first; a book-in goes ahead.
        {PageTitle::BookIn, u"This item is IN", true, EntryAction::ToDueBack},
        {PageTitle::BookIn, u"This item is OUT", true, EntryAction::BookIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.status).toStdString());
        // The quantity is -4 in each case. Outside stage mode a Book In title would make that a
        // book-in, so the book-outs expected under Book In show the status line deciding.
        EXPECT_EQ(quantityDecision({.title = c.title,
                                    .userId = u"U1"_s,
                                    .itemId = u"A1"_s,
                                    .quantity = u"-4"_s,
                                    .statusLine = QString::fromUtf16(c.status),
                                    .quantityRowShown = true,
                                    .dueRowShown = c.dueRow,
                                    .stageMode = true}),
                  c.expected);
    }
}

// Titles and messages are built from words held in init and shared by the whole process, so this
// suite uses the application fixture, while the decisions above depend on their arguments alone.
class PageTitleTest : public testing::AppTest {};

TEST_F(PageTitleTest, TitlesAreBuiltFromTheItemTitleInForce) {
    init::data1title = QStringLiteral("book");
    init::data2title = QStringLiteral("pupil");
    init::data3title = QStringLiteral("shelf");
    struct Case {
        const char* title;
        PageTitle expected;
    };
    // Matching ignores letter case (book out). A title that merely begins with Reserve is enough,
    // so Reserved for later passes and Reserv, one letter short, does not. Set An Items Location
    // is Other because the item word in force is book, which takes a plain s.
    const Case cases[] = {
        {"Book In/Out", PageTitle::BookInOut},
        {"book out", PageTitle::BookOut},
        {"Book In", PageTitle::BookIn},
        {"Process", PageTitle::Process},
        {"Withdraw Deposit", PageTitle::WithdrawDeposit},
        {"Add Deposit", PageTitle::AddDeposit},
        {"Reserve Book", PageTitle::Reserve},
        {"Reserved for later", PageTitle::Reserve},
        {"Reserv", PageTitle::Other},
        {"Cancel Reservation Book", PageTitle::CancelReservation},
        {"Set An Books Location", PageTitle::SetLocation},
        {"Set An Items Location", PageTitle::Other},
        {"Set Book Component", PageTitle::SetComponent},
        {"Remove Book Component", PageTitle::RemoveComponent},
        {"Main Menu", PageTitle::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(pageTitle(QString::fromLatin1(c.title)), c.expected) << c.title;

    // The message for the user field follows what the page asks for there: the location on the
    // location page, the master item on a component page, the user on a deposit page. The words
    // were set in lower case, and the message raises the first letter.
    EXPECT_EQ(requiredFieldMessages(PageTitle::SetLocation).userMessage, u"Shelf ID field must be filled in");
    EXPECT_EQ(requiredFieldMessages(PageTitle::SetLocation).itemMessage, u"Book ID field must be filled in");
    EXPECT_EQ(requiredFieldMessages(PageTitle::RemoveComponent).userMessage, u"Master Book ID field must be filled in");
    EXPECT_EQ(requiredFieldMessages(PageTitle::SetComponent).itemMessage, u"Component Book ID field must be filled in");
    EXPECT_EQ(requiredFieldMessages(PageTitle::AddDeposit).userMessage, u"Pupil ID field must be filled in");
}

}  // namespace
}  // namespace ambrel::mainmod

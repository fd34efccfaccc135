/*
 * Checks the texts that carry record words: captions of controls and menu entries, page titles,
 * first-record messages and the prompts of booking commands. recordWordCaptions returns a list of
 * targets with their texts, which byTarget turns into a map so that the order of the list does not
 * count. The tables give booking modes as numbers, which pass through bookingModeOf before they
 * reach the functions under test. Titles go in as given, and the expected texts show where a
 * capital or a plural s is put on.
 */
#include "navigation/PageCommands.h"
#include "navigation/RecordWordCaptions.h"

#include "navigation/DefaultRecordWords.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <map>

namespace ambrel::navigation {
namespace {

using namespace Qt::StringLiterals;

// The captions by "name" or "name(index)".
std::map<QString, QString> byTarget(const QList<WordCaption>& captions) {
    std::map<QString, QString> texts;
    for (const WordCaption& caption : captions) {
        // INT_MIN marks a target without an index, which keeps its bare name as the key; index 10
        // of Box2 becomes "Box2(10)".
        const QString key = caption.index == INT_MIN ? caption.name : u"%1(%2)"_s.arg(caption.name).arg(caption.index);
        // Checked before the assignment below, which would replace an earlier text without a word,
        // so two captions for one target are reported.
        EXPECT_FALSE(texts.contains(key)) << key.toStdString();
        texts[key] = caption.text;
    }
    return texts;
}

TEST(RecordWordCaptions, EveryCaptionThatNamesARecordFollowsTheTitles) {
    const std::map<QString, QString> builtIn = byTarget(recordWordCaptions(kDefault, BookingMode::BookInOut));
    const std::map<QString, QString> expected = {
        {u"Box2(2)"_s, u"Items"_s},
        {u"Box2(1)"_s, u"Users"_s},
        {u"Box2(10)"_s, u"Locations"_s},
        {u"Box3(2)"_s, u"Items"_s},
        {u"ScreenText(28)"_s, u"Click here to book items in and out, or change the items location"_s},
        {u"ScreenText(30)"_s, u"Click here to view item details, what is where, or add a new item"_s},
        {u"ScreenText(31)"_s, u"Click here to view user details, what is where, or add a new user"_s},
        {u"ScreenText(32)"_s, u"Click here to view location details, what is where, or add a new location"_s},
        {u"Box3(1)"_s, u"Users"_s},
        {u"Box3(10)"_s, u"Locations"_s},
        {u"findtext"_s, u"Find Item's Starting"_s},
        {u"Box3(7)"_s, u"Users"_s},
        {u"Box3(13)"_s, u"New User"_s},
        {u"Box3(9)"_s, u"User Reports"_s},
        {u"Box2(0)"_s, u"Book In/Out"_s},
        {u"Box3(0)"_s, u"Book In/Out"_s},
        {u"ScreenText(9)"_s, u"Items Currently With This User"_s},
        {u"ScreenText(14)"_s, u"Items Currently At This Location"_s},
        {u"ScreenText(15)"_s, u"Current Users For This Item"_s},
        {u"FileNew"_s, u"New Item"_s},
        {u"FileUser"_s, u"New User"_s},
        {u"SearchFindinItems"_s, u"Find in Items"_s},
        {u"SearchFindinUsers"_s, u"Find in Users"_s},
        {u"SearchSearchforitemoninternet"_s, u"Search The Internet For Item Details"_s},
        {u"NavigationItemDetails"_s, u"Item Register"_s},
        {u"NavigationUserDetails"_s, u"User Register"_s},
        {u"NavigationLocation"_s, u"Location Register"_s},
        {u"NavigationListOverdueItems"_s, u"List Overdue Items"_s},
        {u"NavigationSetLocation"_s, u"Set Location"_s},
        {u"NavigationBookInOut"_s, u"Book Items In/Out to Users"_s},
        {u"NavBookout"_s, u"-"_s},
    };
    // Whole maps are compared, so a caption that is added or lost fails here too; the next test
    // looks up only chosen targets.
    EXPECT_EQ(builtIn, expected);
}

TEST(RecordWordCaptions, APersonalitysWordsAndTheBookingModeShowInTheirPlaces) {
    struct Case {
        const char* name;
        init::RecordWords words;
        int mode;
        std::map<QString, QString> texts;  // some of the captions
    };
    const init::RecordWords library = init::RecordWords::of(u"book"_s, u"Borrower"_s, u"shelf"_s);
    // Modes 0 and 11 keep the Book In/Out texts, 9 turns them to Process, and 8 splits the menu
    // entry in two, so that NavBookout gets a text in place of "-". The words matter as well:
    // ScreenText(9) says With for a borrower but At for a department. An empty title still gets
    // its plural s, which leaves "s" alone.
    const std::vector<Case> cases = {
        {"library",
         library,
         0,
         {{u"Box2(2)"_s, u"Books"_s},
          {u"Box2(1)"_s, u"Borrowers"_s},
          {u"Box2(10)"_s, u"Shelfs"_s},
          {u"ScreenText(9)"_s, u"Books Currently With This Borrower"_s},
          {u"ScreenText(14)"_s, u"Books Currently At This Shelf"_s},
          {u"ScreenText(28)"_s, u"Click here to book books in and out, or change the books location"_s},
          {u"findtext"_s, u"Find Book's Starting"_s},
          {u"SearchFindinItems"_s, u"Find in Books"_s},
          {u"NavigationBookInOut"_s, u"Book Books In/Out to Borrowers"_s}}},
        {"a user title that is no person",
         init::RecordWords::of(u"item"_s, u"department"_s, u"location"_s),
         0,
         {{u"ScreenText(9)"_s, u"Items Currently At This Department"_s}}},
        {"process mode",
         kDefault,
         9,
         {{u"Box2(0)"_s, u"Process"_s},
          {u"Box3(0)"_s, u"Process"_s},
          {u"NavigationBookInOut"_s, u"Process Items"_s},
          {u"NavBookout"_s, u"-"_s}}},
        {"single scan",
         kDefault,
         11,
         {{u"Box2(0)"_s, u"Book In/Out"_s},
          {u"NavigationBookInOut"_s, u"Book Items In/Out to Users"_s},
          {u"NavBookout"_s, u"-"_s}}},
        {"despatch sales",
         kDefault,
         8,
         {{u"NavigationBookInOut"_s, u"Book Items In from Users"_s}, {u"NavBookout"_s, u"Book Items Out to Users"_s}}},
        {"an empty title", init::RecordWords::of(u"item"_s, u"user"_s, u""_s), 0, {{u"Box2(10)"_s, u"s"_s}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::map<QString, QString> texts = byTarget(recordWordCaptions(row.words, bookingModeOf(row.mode)));
        // at() throws if a target is missing, which GoogleTest reports as a failed test;
        // operator[] cannot be used on a const map.
        for (const auto& [target, text] : row.texts) EXPECT_EQ(texts.at(target), text) << target.toStdString();
    }
}

TEST(PageCommands, TitlesMessagesAndBookingCaptions) {
    const init::RecordWords library = init::RecordWords::of(u"book"_s, u"Borrower"_s, u"shelf"_s);
    // Both sets of words are tried with each command, so a title that comes out the same twice,
    // such as Reports, holds no record word. Commands 1 and 2 give an empty title, and modes 9 and
    // 10 change command 0 to Process. The "An" of command 14 is fixed and does not follow the
    // title: "book" gives "Set An Books Location".
    const std::vector<std::tuple<int, int, QString, QString>> titles = {
        // command, booking mode, title with the default words, title with the library's
        {0, 0, u"Book In/Out"_s, u"Book In/Out"_s},
        {0, 9, u"Process"_s, u"Process"_s},
        {0, 10, u"Process"_s, u"Process"_s},
        {60, 0, u"Book In"_s, u"Book In"_s},
        {61, 0, u"Book Out"_s, u"Book Out"_s},
        {1, 0, u""_s, u""_s},
        {3, 0, u"Item Register"_s, u"Book Register"_s},
        {5, 0, u"User Details"_s, u"Borrower Details"_s},
        {12, 0, u"Location Details"_s, u"Shelf Details"_s},
        {4, 0, u"Item Details"_s, u"Book Details"_s},
        {6, 0, u"User Details"_s, u"Borrower Details"_s},
        {13, 0, u"Location Details"_s, u"Shelf Details"_s},
        {21, 0, u"Item Details"_s, u"Book Details"_s},
        {8, 0, u"Reports"_s, u"Reports"_s},
        {9, 0, u"Import"_s, u"Import"_s},
        {14, 0, u"Set An Items Location"_s, u"Set An Books Location"_s},
        {15, 0, u"Set Item Component"_s, u"Set Book Component"_s},
        {16, 0, u"Remove Item Component"_s, u"Remove Book Component"_s},
        {17, 0, u"Reserve Item"_s, u"Reserve Book"_s},
        {18, 0, u"Cancel Reservation Item"_s, u"Cancel Reservation Book"_s},
        {19, 0, u"Withdraw Deposit"_s, u"Withdraw Deposit"_s},
        {20, 0, u"Add Deposit"_s, u"Add Deposit"_s},
        {2, 0, u""_s, u""_s},
    };
    for (const auto& [command, mode, builtIn, personal] : titles) {
        EXPECT_EQ(pageCommandTitle(command, kDefault, bookingModeOf(mode)), builtIn) << command;
        EXPECT_EQ(pageCommandTitle(command, library, bookingModeOf(mode)), personal) << command;
    }

    // The title appears in two forms: the plural gets a capital, as in "Shelfs", while the word at
    // the end keeps the case it was given in, so "shelf" stays small and "Borrower" keeps its
    // capital.
    EXPECT_EQ(firstRecordMessage(RecordKind::Items, kDefault),
              u"You don't have any Items to track, I am creating you an item"_s);
    EXPECT_EQ(firstRecordMessage(RecordKind::Users, library),
              u"You don't have any Borrowers to track, I am creating you a Borrower"_s);
    EXPECT_EQ(firstRecordMessage(RecordKind::Locations, library),
              u"You don't have any Shelfs to track, I am creating you a shelf"_s);

    const auto move = bookingAction(14, kDefault);
    // An ASSERT, since the lines below read through move and must not run when it is empty.
    ASSERT_TRUE(move);
    // The order counts in this comparison: locations come before items, like the two prompts
    // checked next. The outer parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(move->needs, (QList<RecordKind>{RecordKind::Locations, RecordKind::Items}));
    EXPECT_EQ(move->first, u"Location ID"_s);
    EXPECT_EQ(move->second, u"Item ID"_s);
    EXPECT_FALSE(move->due);
    EXPECT_EQ(bookingAction(15, kDefault)->first, u"Master Item ID"_s);
    // A reservation also asks for a date, whereas the move above leaves due empty.
    EXPECT_EQ(bookingAction(17, kDefault)->due, u"Reserve Date"_s);
    // Add Deposit names no kind of record that has to exist, yet still has a second prompt.
    EXPECT_TRUE(bookingAction(20, kDefault)->needs.isEmpty());
    EXPECT_EQ(bookingAction(20, kDefault)->second, u"Amount"_s);
    // Command 8 has a page title, Reports, but is no booking action, so the result is empty.
    EXPECT_FALSE(bookingAction(8, kDefault));
}

}  // namespace
}  // namespace ambrel::navigation

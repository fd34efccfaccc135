// The booking screen's rules that stand apart from its page: the transaction number, default and
// stored due-back dates, the sale line's price, discount and tax, the texts composed from records,
// and the record list's paging.
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/booking/DueBack.h"
#include "data/booking/TransactionNumbers.h"
#include "mainmod/DueBackDate.h"
#include "mainmod/RecordListPaging.h"
#include "mainmod/RecordTexts.h"
#include "mainmod/SaleLine.h"
#include "mainmod/TransactionNumber.h"
#include "platform/AtomicWriter.h"
#include "platform/Dates.h"
#include "platform/MemoryRecordSet.h"
#include "prefs/SettingsFile.h"
#include "support/AppTest.h"

#include <QFileInfo>

namespace ambrel::mainmod {
namespace {

using namespace Qt::StringLiterals;

// These rules read shared state, such as the chosen back end and the settings dictionary, so they
// need the application fixture. The sale, text and paging tests further down use plain TEST.
class BookingScreenRulesTest : public testing::AppTest {};

// Where the log keeps no numbers (the database server back end), the next is the body's own
// leading whole number plus 1, read exactly.
TEST_F(BookingScreenRulesTest, TheTransactionBodyAdvancesAsAWholeNumber) {
    datastore::server = platform::DatabaseBackend::Server;
    // Reading stops at the first character that cannot belong to a whole number, so 41.7 gives 41
    // and then 42, not 43 by rounding; a text without a number counts as 0. 9007199254740993 is
    // 2^53 + 1, which a double cannot hold. The largest 64-bit number stays as it is instead of
    // wrapping round to a negative one.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"41", u"42"},
        {u"0041", u"42"},
        {u"", u"1"},
        {u"abc", u"1"},
        {u"41.7", u"42"},
        {u"-5", u"-4"},
        {u"99x", u"100"},
        {u"9007199254740993", u"9007199254740994"},
        {u"9223372036854775807", u"9223372036854775807"},
    };
    for (const auto& [body, next] : cases) {
        EXPECT_EQ(datastore::nextFreeTransactionBody(QString::fromUtf16(body)), QString::fromUtf16(next));
    }
}

// Elsewhere the log keeps the number with each booking (the booking tests show it); the database
// server back end cannot, so there the settings file is written at once.
TEST_F(BookingScreenRulesTest, OnTheDatabaseServerAnAdvancedNumberIsInTheSettingsFileAtOnce) {
    datastore::server = platform::DatabaseBackend::Server;
    platform::tell(init::loadprefs());
    init::prefsdictionary.setValue(u"dispnumpre"_s, u"D-"_s);
    init::prefsdictionary.setValue(u"dispnumbody"_s, u"41"_s);
    EXPECT_EQ(advanceTransactionNumber(), u"Transaction ID: D-42");

    // What a crash right now would leave: the file as written, read back by the next start.
    init::prefsdictionary.clear();
    // The dictionary is empty at this point, so 42 can come only from the file. Without the
    // clearing, the value still in memory would pass even if nothing had been written.
    platform::tell(init::loadprefs());
    EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"42");
    EXPECT_EQ(transactionLine(), u"Transaction ID: D-42");
}

TEST_F(BookingScreenRulesTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheNumberStillAdvances) {
    datastore::server = platform::DatabaseBackend::Server;
    platform::tell(init::loadprefs());
    init::prefsdictionary.setValue(u"dispnumbody"_s, u"7"_s);
    platform::AtomicWriter::setFailAfterBytesForTests(10);
    // The number moves on in memory despite the failed write. No prefix was set, so the line shows
    // the bare number.
    EXPECT_EQ(advanceTransactionNumber(), u"Transaction ID: 8");
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(u"The new transaction number could not be saved"));
    // The limit is static, not tied to one writer, so it is lifted for writes later in the
    // process.
    platform::AtomicWriter::setFailAfterBytesForTests(std::nullopt);
}

// The period is added first and the weekend rule then moves the date. From Wednesday 16 December,
// 3 days reach Saturday 19: option 1 gives Monday 21, option 2 Sunday 20, and option 3 leaves it.
// 4 days reach Sunday 20, which options 1 and 3 move to Monday and option 2 leaves. The cases with
// option 0 all land on weekdays.
TEST_F(BookingScreenRulesTest, TheDefaultDueBackDateMovesOffTheWeekendAsTheSettingSays) {
    struct Case {
        QDate from;
        const char16_t* loanperiod;
        int loanoptions;
        QDate expected;
    };
    // 16 December 2026 is a Wednesday; 19 December a Saturday.
    const QDate wednesday(2026, 12, 16);
    const QDate saturday(2026, 12, 19);
    const QDate sunday(2026, 12, 20);
    const QDate monday(2026, 12, 21);
    // The case that starts on a Saturday has a period of 0 and still gives Monday, so the weekend
    // rule covers the start day itself.
    const Case cases[] = {
        {wednesday, u"30", 0, QDate(2027, 1, 15)},
        {wednesday, u"3", 1, monday},
        {wednesday, u"3", 2, sunday},
        {wednesday, u"3", 3, saturday},
        {wednesday, u"4", 1, monday},
        {wednesday, u"4", 2, sunday},
        {wednesday, u"4", 3, monday},
        {wednesday, u"0", 0, wednesday},
        {wednesday, u"", 1, wednesday},
        {wednesday, u"many", 0, wednesday},
        {saturday, u"0", 1, monday},
        {wednesday, u"30 days", 0, QDate(2027, 1, 15)},
        // One and a half days at 10:00 end at 22:00 the next day; at 14:00, the day after.
        {wednesday, u"1.5", 0, QDate(2026, 12, 17)},
        // Beyond the 32-bit count of seconds the period stops at its end (24,855 days and a bit).
        {wednesday, u"100000", 0, QDate(2026, 12, 16).addDays(24855)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.loanperiod).toStdString() + " " + std::to_string(c.loanoptions));
        EXPECT_EQ(defaultDueBack(QDateTime(c.from, QTime(10, 0)), c.loanperiod, c.loanoptions), c.expected);
    }
    EXPECT_EQ(defaultDueBack(QDateTime(wednesday, QTime(14, 0)), u"1.5", 0), QDate(2026, 12, 18));

    // The text form takes period and option from the settings and starts from today. With 16
    // December as today, 3 days reach Saturday 19 and option 1 moves them to Monday 21.
    init::prefsdictionary.setValue(u"loanperiod"_s, u"3"_s);
    init::prefsdictionary.setValue(u"loanoptions"_s, 1);
    EXPECT_EQ(defaultDueBackText(), u"21/12/2026");
}

TEST_F(BookingScreenRulesTest, AStoredDueDateCarriesAnOptionalTimeOfDay) {
    EXPECT_EQ(datastore::dueBackMoment(u"15/12/2026"), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    EXPECT_EQ(datastore::dueBackMoment(u"15/12/2026-14:30:15"), QDateTime(QDate(2026, 12, 15), QTime(14, 30, 15)));
    EXPECT_EQ(datastore::dueBackMoment(u"15/12/2026-9"), QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    EXPECT_EQ(datastore::dueBackMoment(u"15/12/2026-"), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    // The dashes here belong to the date, so the start of the time cannot be found by cutting at
    // the first dash.
    EXPECT_EQ(datastore::dueBackMoment(u"15-12-2026"), QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    EXPECT_FALSE(datastore::dueBackMoment(u"soon"));
    EXPECT_FALSE(datastore::dueBackMoment(u""));
    // 31 February gives no moment at all: it is not rolled over into March, and the valid time
    // after it does not help.
    EXPECT_FALSE(datastore::dueBackMoment(u"31/02/2026-10:00"));
}

// Tax is worked on the price less its discount: 40-10% takes 4.00 off and taxes 36 at 17.5%, which
// is 6.30. A number after the dash in the cost column replaces that rate, so 25-5 gives 5% of 36,
// or 1.80, and 25-0 gives no tax, while 25- has no number and keeps 17.5%.
TEST(SaleLineTest, PriceDiscountAndTaxOfTheItemsColumns) {
    struct Case {
        const char16_t* price;
        const char16_t* cost;
        // No value leaves the item's own discount standing; an empty one is a batch without a
        // discount, which still cancels the item's own. A bare 10 is a percentage here, though a
        // bare number in the price column is an amount.
        std::optional<QString> batch;
        SaleLine expected;
    };
    const Case cases[] = {
        {u"40", u"", std::nullopt, {u"40"_s, u"0.00"_s, u"7.00"_s}},
        {u"40-10%", u"", std::nullopt, {u"40"_s, u"4.00"_s, u"6.30"_s}},
        {u"40-4", u"", std::nullopt, {u"40"_s, u"4.00"_s, u"6.30"_s}},
        {u"40-10%", u"25-5", std::nullopt, {u"40"_s, u"4.00"_s, u"1.80"_s}},
        {u"40", u"25-0", std::nullopt, {u"40"_s, u"0.00"_s, u"0.00"_s}},
        {u"40", u"25-", std::nullopt, {u"40"_s, u"0.00"_s, u"7.00"_s}},
        {u"", u"", std::nullopt, {QString(), u"0.00"_s, u"0.00"_s}},
        {u"40-50", u"", std::nullopt, {u"40"_s, u"50.00"_s, u"-1.75"_s}},
        {u"12.50-1.25-x", u"", std::nullopt, {u"12.50"_s, u"1.25"_s, u"1.97"_s}},
        // A handheld batch's discount replaces the item's own.
        {u"40-2", u"", u"10"_s, {u"40"_s, u"4.00"_s, u"6.30"_s}},
        {u"40-2", u"", u"10%"_s, {u"40"_s, u"4.00"_s, u"6.30"_s}},
        {u"40-2", u"", QString(), {u"40"_s, u"0.00"_s, u"7.00"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.price).toStdString());
        const SaleLine line = saleLine(c.price, c.cost, u"17.5", c.batch);
        EXPECT_EQ(line.price, c.expected.price);
        EXPECT_EQ(line.discount, c.expected.discount);
        EXPECT_EQ(line.tax, c.expected.tax);
    }
}

TEST(RecordTextsTest, LabelsAndDescriptionsKeepEverySeparator) {
    const ColumnValues person{{u"userfield2"_s, u"Ann"_s},    {u"userfield3"_s, u"Lee"_s},
                              {u"userfield5"_s, u"Acme"_s},   {u"userfield9"_s, u"1 High St"_s},
                              {u"userfield11"_s, u"Leeds"_s}, {u"userfield13"_s, u"LS1"_s}};
    EXPECT_EQ(userLabel(person), u" Ann Lee\r   Acme");
    EXPECT_EQ(userLabel(ColumnValues{}), u"  \r   ");
    // The six lines stay even where one is empty, as the third is here. The comma goes with the
    // Leeds line and is dropped when that line is empty, as the next address shows.
    EXPECT_EQ(customerAddress(person), u" Ann Lee\rAcme\r\r1 High St\rLeeds,\rLS1");
    // A customer without an address: the name, and nothing on the lines below it.
    const ColumnValues named{{u"userfield1"_s, u"Mr"_s}, {u"userfield2"_s, u"Bob"_s}, {u"userfield3"_s, u"Khan"_s}};
    EXPECT_EQ(customerAddress(named), u"Mr Bob Khan\r\r\r\r\r");
    EXPECT_EQ(listedUserName(person), u"Lee Ann");

    const ColumnValues drill{{u"itemfield1"_s, u"Drill"_s},
                             {u"itemfield2"_s, u"Acme"_s},
                             {u"itemfield3"_s, u"X1"_s},
                             {u"itemfield4"_s, u"Red"_s},
                             {u"itemfield5"_s, u" 123 "_s}};
    EXPECT_EQ(heldItemDescription(drill), u"Red Drill Acme X1 S/N:  123 ");
    EXPECT_EQ(listedItemDescription(drill), u"Drill, Acme, X1, Red");

    // An itemfield5 of blanks alone counts as none, so S/N: is left out. The blank after each of
    // the four other fields stays, which puts one before Saw and three after it.
    const ColumnValues bare{{u"itemfield1"_s, u"Saw"_s}, {u"itemfield5"_s, u"   "_s}};
    EXPECT_EQ(heldItemDescription(bare), u" Saw   ");
    EXPECT_EQ(listedItemDescription(bare), u"Saw, , , ");
    EXPECT_EQ(heldItemDescription(ColumnValues{}), u"    ");
}

// 201 records from 0 fill 200 rows and are not ended, while exactly 200 are, so the end is known
// without asking for another, empty page.
TEST(RecordListPagingTest, APageStepsOverTheRecordsBeforeItAndStopsAtTheLimit) {
    struct Case {
        int records;
        int start;
        int rows;
        bool ended;
    };
    const Case cases[] = {
        {200, 0, 200, true}, {201, 0, 200, false}, {350, 200, 150, true}, {150, 200, 0, true}, {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " from " + std::to_string(c.start));
        QList<QVariantList> rows;
        // Each record holds its own index, so the first value seen equals the number of records
        // skipped.
        for (int i = 0; i < c.records; ++i) rows << QVariantList{i};
        platform::MemoryRecordSet records({u"n"_s}, rows);
        QList<int> seen;
        // The callback reads the record set itself, so it has to run while the set stands on the
        // record being listed.
        const bool ended = fillRecordPage(records, c.start, 200, [&] { seen << records.value(1).toInt(); });
        EXPECT_EQ(seen.size(), c.rows);
        if (!seen.isEmpty()) {
            EXPECT_EQ(seen.first(), c.start);
        }
        EXPECT_EQ(ended, c.ended);
    }
}

}  // namespace
}  // namespace ambrel::mainmod

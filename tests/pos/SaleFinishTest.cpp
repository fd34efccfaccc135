// Finishing a sale or a goods-in on every back end: every line booked through the booking step
// under the sale's one number and customer, the transaction record, refusals that keep the sale,
// and a database that goes away half way through.
#include "core/Init.h"
#include "data/booking/BookingTest.h"
#include "pos/ProductLookup.h"
#include "pos/SaleFinish.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ambrel::testing {
namespace {

using namespace Qt::StringLiterals;

class SaleFinishTest : public BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        if (HasFatalFailure()) return;
        setting(u"bookingmode"_s, 8);
        setting(u"dispnumpre"_s, u"S-"_s);
        setting(u"dispnumbody"_s, u"7"_s);
        setting(u"vatrate"_s, u"17.5"_s);
        addUser(u"C1"_s);
        for (const QString& item : {u"A1"_s, u"A2"_s, u"A3"_s}) addItem(item, u"IN"_s, u"10"_s);
    }

    void scan(const QString& code, int quantity = 1) {
        const platform::Result<pos::Product> product = pos::lookupProduct(code);
        ASSERT_TRUE(product) << product.reason().toStdString();
        std::ignore = sale_.add({.code = code,
                                 .description = product->description,
                                 .price = product->prices.price,
                                 .discount = product->prices.discount,
                                 .rate = product->prices.rate,
                                 .quantity = quantity});
    }

    pos::FinishOutcome finish(const QString& customer, bool goodsIn = false) {
        return pos::finishSale(sale_,
                               {.goodsIn = goodsIn,
                                .customer = customer,
                                .dueBack = {},
                                .details = {u"Ann O'Neil"_s, u"0123"_s, u"J-1"_s, u"77"_s}},
                               {.extendLoan = [](const platform::Question&) { return true; },
                                .takeFromHolder =
                                    [this](const platform::Question&) {
                                        if (whileAsked_) whileAsked_();
                                        return true;
                                    },
                                .reserveBehindOthers = [](const platform::Question&) { return true; }});
    }

    QList<QStringList> transactions() {
        return rows(init::logbase, u"select dispnum, data1, data2, data3, data4 from transdata"_s);
    }
    QStringList logLine(const QString& item) {
        QStringList lines;
        for (const QStringList& row :
             rows(init::logbase,
                  u"select status, units, userid, dispnum, price, discount, tax from log where itemid = ?"_s, {item})) {
            lines << row.join(u' ');
        }
        return lines;
    }

    // The user names of a table's rows, each once.
    QStringList names(const QString& table) {
        QStringList found;
        for (const QStringList& row : rows(init::logbase, u"select distinct username from "_s + table)) found << row;
        return found;
    }

    pos::Sale sale_;
    // Runs while the operator is asked whether to take an item from its holder.
    std::function<void()> whileAsked_;
};

TEST_P(SaleFinishTest, ASaleBooksEveryLineUnderOneNumberAndCustomerAndRecordsTheTransaction) {
    execute(init::itemsbase,
            u"update items set itemfield1 = 'Spanner', itemfield31 = '20.00-10%' where itemfield0 = 'A1'"_s);
    scan(u"A1"_s, 2);
    scan(u"A2"_s);
    scan(u"A1"_s);  // merged: three of A1

    const pos::FinishOutcome outcome = finish(u"C1"_s);
    ASSERT_TRUE(outcome.finished()) << outcome.status.reason().toStdString();
    EXPECT_EQ(outcome.number, u"S-7");
    EXPECT_EQ(logLine(u"A1"_s), QStringList{u"OUT 3 C1 S-7 20.00 2.00 3.15"_s});
    EXPECT_EQ(logLine(u"A2"_s), QStringList{u"OUT 1 C1 S-7  0.00 0.00"_s});
    EXPECT_EQ(loansOf(u"A1"_s), QStringList{u"C1 3"_s});
    EXPECT_EQ(itemColumn(u"A1"_s, u"itemfield29"_s), u"7");
    EXPECT_EQ(transactions(), (QList<QStringList>{{u"S-7"_s, u"Ann O'Neil"_s, u"0123"_s, u"J-1"_s, u"77"_s}}));
    // The rows name the customer, as the booking page's and the web's do.
    EXPECT_EQ(names(u"log"_s), QStringList{u"Mr Tom Reed"_s});
    EXPECT_EQ(names(u"curlist"_s), QStringList{u"Mr Tom Reed"_s});
    // The number is the caller's to advance, once.
    EXPECT_EQ(init::prefsdictionary.text(u"dispnumbody"_s), u"7");
    EXPECT_TRUE(sale_.allBooked());
}

TEST_P(SaleFinishTest, GoodsInBooksEveryLineInAndZeroIsNoCustomer) {
    scan(u"A1"_s, 2);
    ASSERT_TRUE(finish(u"C1"_s).finished());
    sale_.clear();
    scan(u"A1"_s, 2);
    ASSERT_TRUE(finish(u"C1"_s, true).finished());
    EXPECT_EQ(logOf(u"A1"_s), (QStringList{u"OUT 2 C1"_s, u"IN 2 C1"_s}));
    EXPECT_EQ(names(u"log"_s), QStringList{u"Mr Tom Reed"_s});
    EXPECT_TRUE(loansOf(u"A1"_s).isEmpty());
    EXPECT_EQ(itemColumn(u"A1"_s, u"itemfield7"_s), u"IN");
    EXPECT_EQ(itemColumn(u"A1"_s, u"itemfield29"_s), u"10");

    // Goods coming in from no one.
    execute(init::itemsbase, u"update items set itemfield7 = 'OUT' where itemfield0 = 'A3'"_s);
    sale_.clear();
    scan(u"A3"_s);
    const pos::FinishOutcome outcome = finish(u"0"_s, true);
    ASSERT_TRUE(outcome.finished()) << outcome.status.reason().toStdString();
    EXPECT_EQ(logOf(u"A3"_s), QStringList{u"IN 1 0"_s});
    EXPECT_EQ(rows(init::logbase, u"select username from log where itemid = 'A3'"_s), QList<QStringList>{{QString()}});
    EXPECT_EQ(itemColumn(u"A3"_s, u"itemfield7"_s), u"IN");
}

// Returns of a stock item at the till are decided by what the customer holds, whatever the item's
// status says after the last booking: any units up to the loan come back, more are refused naming
// what is held, and from another holder no more than that holder's loan. Each sale or return of E8
// (10 in stock) by the customer, with the loans and the stock after it.
TEST_P(SaleFinishTest, AReturnOfAStockItemIsDecidedByWhatTheCustomerHolds) {
    struct Step {
        const char* customer;
        bool goodsIn;
        int quantity;
        QStringList loans;  // "user units"
        const char* stock;
        QString refused;  // what the till says of the line; nothing when it is booked
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QStringList log;  // "status units user"
    };
    const QString notFinished = u"The transaction is not finished.\nBooked: none\nNot booked: E8: "_s;
    const std::vector<Case> cases = {
        {"part, then the rest",
         {{"C1", false, 5, {u"C1 5"_s}, "5"}, {"C1", true, 2, {u"C1 3"_s}, "7"}, {"C1", true, 3, {}, "10"}},
         {u"OUT 5 C1"_s, u"IN 2 C1"_s, u"IN 3 C1"_s}},
        {"after another customer's return",
         {{"C1", false, 5, {u"C1 5"_s}, "5"},
          {"C2", false, 2, {u"C1 5"_s, u"C2 2"_s}, "3"},
          {"C2", true, 2, {u"C1 5"_s}, "5"},
          {"C1", true, 1, {u"C1 4"_s}, "6"}},
         {u"OUT 5 C1"_s, u"OUT 2 C2"_s, u"IN 2 C2"_s, u"IN 1 C1"_s}},
        {"more than held is refused naming what is held",
         {{"C1", false, 5, {u"C1 5"_s}, "5"},
          {"C1", true, 2, {u"C1 3"_s}, "7"},
          {"C1", true, 4, {u"C1 3"_s}, "7", notFinished + u"C1 holds only 3 of E8, not 4."_s}},
         {u"OUT 5 C1"_s, u"IN 2 C1"_s}},
        // The holder question is asked (and answered Yes) only where the holder's loan covers the units.
        {"from another holder no more than that holder's loan",
         {{"C2", false, 1, {u"C2 1"_s}, "9"},
          {"C1", true, 2, {u"C2 1"_s}, "9", notFinished + u"Ms Ann Lee holds only 1 of E8, not 2."_s},
          {"C1", true, 1, {}, "10"}},
         {u"OUT 1 C2"_s, u"IN 1 C1"_s}},
    };
    addUser(u"C2"_s, u"Ms"_s, u"Ann"_s, u"Lee"_s);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        execute(init::logbase, u"delete from log"_s);
        execute(init::logbase, u"delete from curlist"_s);
        execute(init::itemsbase, u"delete from items where itemfield0 = 'E8'"_s);
        addItem(u"E8"_s, u"NEW"_s, u"10"_s);
        for (const Step& step : row.steps) {
            SCOPED_TRACE(std::string(step.customer) + (step.goodsIn ? " returns " : " buys ") +
                         std::to_string(step.quantity));
            sale_.clear();
            scan(u"E8"_s, step.quantity);
            const pos::FinishOutcome outcome = finish(QString::fromLatin1(step.customer), step.goodsIn);
            EXPECT_EQ(outcome.finished() ? QString() : outcome.status.reason(), step.refused);
            EXPECT_EQ(loansOf(u"E8"_s), step.loans);
            EXPECT_EQ(itemColumn(u"E8"_s, u"itemfield29"_s), QString::fromLatin1(step.stock));
        }
        EXPECT_EQ(logOf(u"E8"_s), row.log);
    }
}

TEST_P(SaleFinishTest, TheCustomerIsCheckedBeforeAnyLineAndAnEmptySaleFinishesNothing) {
    EXPECT_EQ(finish(u"C1"_s).status.reason(), u"There are no lines to finish.");
    scan(u"A1"_s);
    const pos::FinishOutcome outcome = finish(u"C9"_s);
    EXPECT_FALSE(outcome.finished());
    EXPECT_EQ(outcome.status.reason(), u"No such User C9");
    EXPECT_EQ(outcome.about, datastore::BookingInput::User);
    EXPECT_TRUE(logOf(u"A1"_s).isEmpty());
    EXPECT_TRUE(transactions().isEmpty());
}

TEST_P(SaleFinishTest, ARefusedLineKeepsTheSaleAndFinishingAgainBooksOnlyWhatIsLeft) {
    scan(u"A1"_s);
    scan(u"A2"_s);
    execute(init::itemsbase, u"delete from items where itemfield0 = 'A2'"_s);
    pos::FinishOutcome outcome = finish(u"C1"_s);
    EXPECT_FALSE(outcome.finished());
    EXPECT_EQ(outcome.status.reason(),
              u"The transaction is not finished.\nBooked: A1\nNot booked: A2: No such item A2");
    EXPECT_TRUE(transactions().isEmpty());
    EXPECT_TRUE(sale_.lines()[0].booked);

    ASSERT_TRUE(sale_.remove(1).ok());
    outcome = finish(u"C1"_s);
    ASSERT_TRUE(outcome.finished()) << outcome.status.reason().toStdString();
    EXPECT_EQ(logOf(u"A1"_s), QStringList{u"OUT 1 C1"_s});
    EXPECT_EQ(transactions().size(), 1);
}

TEST_P(SaleFinishTest, ADatabaseThatGoesAwayHalfWayBooksNothingTwice) {
    // Out to their customers, then all three coming in from C1: A2 is C2's, and the log goes away
    // while the operator is asked about it.
    addUser(u"C2"_s);
    for (const auto& [item, customer] : {std::pair{u"A1"_s, u"C1"_s}, {u"A2"_s, u"C2"_s}, {u"A3"_s, u"C1"_s}}) {
        sale_.clear();
        scan(item);
        ASSERT_TRUE(finish(customer).finished());
    }
    sale_.clear();
    scan(u"A1"_s);
    scan(u"A2"_s);
    scan(u"A3"_s);
    whileAsked_ = [this] {
        whileAsked_ = {};
        execute(init::logbase, u"alter table log rename to loggone"_s);
    };
    pos::FinishOutcome outcome = finish(u"C1"_s, true);
    execute(init::logbase, u"alter table loggone rename to log"_s);
    EXPECT_FALSE(outcome.finished());
    const QString told = outcome.status.reason();
    EXPECT_TRUE(told.startsWith(u"The transaction is not finished.\nBooked: A1\nNot booked: A2: "))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(u"; A3")) << told.toStdString();
    EXPECT_EQ(transactions().size(), 3);

    outcome = finish(u"C1"_s, true);
    ASSERT_TRUE(outcome.finished()) << outcome.status.reason().toStdString();
    EXPECT_EQ(logOf(u"A1"_s), (QStringList{u"OUT 1 C1"_s, u"IN 1 C1"_s}));
    EXPECT_EQ(logOf(u"A2"_s), (QStringList{u"OUT 1 C2"_s, u"IN 1 C1"_s}));
    EXPECT_EQ(logOf(u"A3"_s), (QStringList{u"OUT 1 C1"_s, u"IN 1 C1"_s}));
    EXPECT_EQ(transactions().size(), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaleFinishTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::testing

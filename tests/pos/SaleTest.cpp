// The sale's arithmetic in whole cents, the prices read from an item's columns, typed quantities,
// and the lines of a sale: merges, edits, booked lines and the totals.
#include "pos/Sale.h"

#include <gtest/gtest.h>

#include <climits>

namespace ambrel::pos {
namespace {

using namespace Qt::StringLiterals;

Money money(const char* text) { return Money::fromText(QString::fromLatin1(text)); }

// Every line of the table's sales: its tax is its net taxed and rounded half up once, its total
// the net plus that tax, and a sale of it shows subtotal + tax = total. The expected figures are
// worked out here in whole numbers, the rate as a fraction.
TEST(SaleFigures, ALinesTaxIsWorkedOnceFromItsNet) {
    struct Rate {
        const char* text;
        qint64 numerator;  // per cent, over `denominator`
        qint64 denominator;
    } const rates[] = {{"0", 0, 1}, {"5", 5, 1}, {"17.5", 175, 10}, {"20%", 20, 1}};
    struct Price {
        const char* column;  // the item's price column: the price and its discount
        qint64 cents;
        qint64 discountCents;
    } const prices[] = {{"0.10", 10, 0},     {"3.99", 399, 0},      {"19.99", 1999, 0},
                        {"0.10-10%", 10, 1}, {"3.99-10%", 399, 40}, {"19.99-1.50", 1999, 150}};
    const qint64 quantities[] = {1, 3, 7, 100, 1000};
    const auto halfUp = [](qint64 numerator, qint64 denominator) {
        return (2 * numerator + denominator) / (2 * denominator);
    };
    for (const Price& price : prices) {
        for (const Rate& rate : rates) {
            for (const qint64 quantity : quantities) {
                SCOPED_TRACE(std::string(price.column) + " at " + rate.text + " x " + std::to_string(quantity));
                const ProductPrices shown =
                    productPrices(QString::fromLatin1(price.column), u"1.00-"_s + QString::fromLatin1(rate.text), u"");
                const platform::Result<SaleTerms> terms = saleTerms(u"A1", shown.price, shown.discount, shown.rate);
                ASSERT_TRUE(terms) << terms.reason().toStdString();
                const LineFigures figures = lineFigures(terms->price, terms->discount, terms->rate, quantity);
                const qint64 unit = price.cents - price.discountCents;
                const qint64 tax = halfUp(quantity * unit * rate.numerator, rate.denominator * 100);
                EXPECT_EQ(figures.net.cents(), quantity * unit);
                EXPECT_EQ(figures.tax.cents(), tax);
                EXPECT_EQ(figures.taxPerUnit.cents(), halfUp(unit * rate.numerator, rate.denominator * 100));
                EXPECT_EQ(figures.lineTotal.cents(), quantity * unit + tax);

                Sale sale;
                ASSERT_TRUE(sale.add({.code = u"A1"_s,
                                      .price = shown.price,
                                      .discount = shown.discount,
                                      .rate = shown.rate,
                                      .quantity = int(quantity)}));
                EXPECT_EQ(sale.totals().subtotal + sale.totals().tax, sale.totals().total);
                EXPECT_EQ(sale.totals().tax, figures.tax);
            }
        }
    }
    // The case that showed it: 100 at 3.99 and 17.5 % is 399.00 + 69.83 = 468.83, not 70.00 of tax.
    const LineFigures hundred = lineFigures(money("3.99"), Money(), u"17.5", 100);
    EXPECT_EQ(hundred.tax.toText(), u"69.83");
    EXPECT_EQ(hundred.taxPerUnit.toText(), u"0.70");
    EXPECT_EQ(hundred.lineTotal.toText(), u"468.83");
}

// Figures that cannot be sold are refused, naming the field; what the item columns of the refused
// rows give is what the pane shows.
TEST(SaleFigures, ImpossibleFiguresAreRefusedNamingTheField) {
    struct Case {
        const char* name;
        const char* priceColumn;
        const char* costColumn;
        const char* typedDiscount;  // nullptr: the item's own
        const char* refusal;        // nullptr: sold
    } const cases[] = {
        {"a plain price", "12.5", "1", nullptr, nullptr},
        {"no price at all", "", "1", nullptr, nullptr},
        {"a discount as large as the price", "10-100%", "1", nullptr, nullptr},
        {"a rate of its own with a sign", "10", "1-5%", nullptr, nullptr},
        {"an empty rate of the setting", "10", "1", nullptr, nullptr},
        {"a discount typed with one decimal", "10", "1", "1.5", nullptr},
        {"a discount without a price", "-10", "1", nullptr, "The discount 10.00 of A1 is larger than its price 0.00."},
        {"a discount over the price", "10-150%", "1", nullptr,
         "The discount 15.00 of A1 is larger than its price 10.00."},
        {"a typed discount over the price", "10", "1", "25",
         "The discount 25.00 of A1 is larger than its price 10.00."},
        {"a price of letters", "abc", "1", nullptr, "The price \"abc\" of A1 is not an amount of money such as 12.50."},
        {"a price to a tenth of a cent", "7.125", "1", nullptr,
         "The price \"7.125\" of A1 is not an amount of money such as 12.50."},
        {"a price with a currency sign", "\u00a33.99", "1", nullptr,
         "The price \"\u00a33.99\" of A1 is not an amount of money such as 12.50."},
        {"a price with a separator", "1,299.00", "1", nullptr,
         "The price \"1,299.00\" of A1 is not an amount of money such as 12.50."},
        {"a discount of letters", "10-abc", "1", nullptr,
         "The discount \"abc\" of A1 is not an amount of money such as 1.25."},
        {"a typed discount of letters", "10", "1", "abc",
         "The discount \"abc\" of A1 is not an amount of money such as 1.25."},
        {"a rate of letters", "10", "1-abc", nullptr, "The VAT rate \"abc\" of A1 is not a percentage such as 17.5."},
        {"a rate with letters after it", "10", "1-5x", nullptr,
         "The VAT rate \"5x\" of A1 is not a percentage such as 17.5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProductPrices shown =
            productPrices(QString::fromUtf8(c.priceColumn), QString::fromLatin1(c.costColumn), u"");
        const QString discount = c.typedDiscount != nullptr ? QString::fromLatin1(c.typedDiscount) : shown.discount;
        const platform::Result<SaleTerms> terms = saleTerms(u"A1", shown.price, discount, shown.rate);
        EXPECT_EQ(terms.reason(), c.refusal != nullptr ? QString::fromUtf8(c.refusal) : QString());
        EXPECT_EQ(terms.ok(), c.refusal == nullptr);
        if (!terms) {
            EXPECT_EQ(terms.code(), platform::Code::Invalid);
        }
    }
}

TEST(SaleFigures, PricesDiscountsAndRatesFromTheItemsColumns) {
    struct Case {
        const char* priceColumn;
        const char* costColumn;
        const char* price;
        const char* discount;
        const char* rate;
    } const cases[] = {
        {"12.50", "8.00", "12.50", "0.00", "17.5%"},
        {"12.50-2", "8.00-5", "12.50", "2.00", "5"},
        {"12.50-10%", "8.00-5%", "12.50", "1.25", "5%"},
        {"12.5-0.5", "8.00-0", "12.5", "0.50", "0"},
        {"", "", "", "0.00", "17.5%"},
        // Columns that are not of the form: what each part reads as, nothing more.
        {"abc", "abc", "abc", "0.00", "17.5%"},
        {"12.50-abc", "8.00-x", "12.50", "abc", "x"},
        {"-5", "-5", "", "5.00", "5"},
        {"5-", "5-", "5", "0.00", "17.5%"},
        {"12.50-10%-3", "1-2-3", "12.50", "1.25", "2"},
        {"10%", "10%", "10%", "0.00", "17.5%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceColumn + std::string(" / ") + c.costColumn);
        const ProductPrices prices =
            productPrices(QString::fromLatin1(c.priceColumn), QString::fromLatin1(c.costColumn), u"17.5");
        EXPECT_EQ(prices.price, QString::fromLatin1(c.price));
        EXPECT_EQ(prices.discount, QString::fromLatin1(c.discount));
        EXPECT_EQ(prices.rate, QString::fromLatin1(c.rate));
    }
}

TEST(SaleFigures, AQuantityIsAWholeNumberFromOne) {
    struct Case {
        const char* typed;
        int quantity;  // 0: refused
    } const cases[] = {{"1", 1},          {" 12 ", 12}, {"0", 0},
                       {"1.5", 0},        {"-1", 0},    {"", 0},
                       {"abc", 0},        {"5x", 0},    {"2147483647", INT_MAX},
                       {"2147483648", 0}, {"0099", 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const platform::Result<int> quantity = saleQuantity(QString::fromLatin1(c.typed));
        EXPECT_EQ(quantity ? *quantity : 0, c.quantity);
        if (!quantity) {
            EXPECT_EQ(quantity.code(), platform::Code::Invalid);
            EXPECT_TRUE(quantity.reason().contains(QString::fromLatin1(c.typed)));
        }
    }
}

SaleEntry entry(const QString& code, int quantity, const char* price = "0.99", const char* discount = "0",
                const char* rate = "17.5") {
    return {.code = code,
            .description = u"Widget "_s + code,
            .price = QString::fromLatin1(price),
            .discount = QString::fromLatin1(discount),
            .rate = QString::fromLatin1(rate),
            .quantity = quantity};
}

TEST(Sale, AScanMergesOnlyIntoTheLineOfTheSameItemAndPrices) {
    Sale sale;
    EXPECT_EQ(*sale.add(entry(u"A1"_s, 1)), 0);
    EXPECT_EQ(*sale.add(entry(u"a1"_s, 2)), 0);  // IDs compare without letter case
    // The merged line is worked out from its summed quantity: 3 x 0.99 x 1.175.
    EXPECT_EQ(sale.lines()[0].cells(),
              (QStringList{u"A1"_s, u"Widget a1"_s, u"3"_s, u"0.99"_s, u"0.00"_s, u"0.17"_s, u"3.49"_s}));
    EXPECT_EQ(*sale.add(entry(u"A1"_s, 1, "0.99", "0.10")), 1);    // another discount
    EXPECT_EQ(*sale.add(entry(u"A1"_s, 1, "0.99", "0", "5")), 2);  // another rate
    EXPECT_EQ(*sale.add(entry(u"A1"_s, 1, "0.990")), 0);           // the same price written otherwise
    EXPECT_EQ(sale.size(), 3);

    EXPECT_EQ(*sale.append(entry(u"A1"_s, 1)), 3);  // a line of its own whatever it is

    // The line's tax is its net's, not three units' rounded tax (0.51).
    Sale one;
    std::ignore = one.add(entry(u"B1"_s, 3));
    EXPECT_EQ(one.totals().subtotal.toText(), u"2.97");
    EXPECT_EQ(one.totals().tax.toText(), u"0.52");
    EXPECT_EQ(one.totals().total.toText(), u"3.49");
}

// Whichever way an impossible entry comes, it makes no line and leaves the line it would change.
TEST(Sale, AnImpossibleEntryBecomesNoLineAndChangesNone) {
    Sale sale;
    std::ignore = sale.add(entry(u"A1"_s, 2, "10.00", "1.00", "20"));
    const SaleTotals before = sale.totals();
    EXPECT_EQ(sale.add(entry(u"B1"_s, 1, "abc")).code(), platform::Code::Invalid);
    EXPECT_EQ(sale.append(entry(u"B1"_s, 1, "10", "0", "abc")).code(), platform::Code::Invalid);
    // More units of the line, at a discount over its price.
    EXPECT_FALSE(sale.add(entry(u"A1"_s, 1, "10.00", "11")));
    EXPECT_FALSE(sale.update(0, entry(u"A1"_s, 5, "10.00", "xyz", "20")));
    EXPECT_EQ(sale.size(), 1);
    EXPECT_EQ(sale.lines()[0].entry.quantity, 2);
    EXPECT_EQ(sale.totals().total, before.total);
    EXPECT_EQ(sale.totals().total.toText(), u"21.60");
}

TEST(Sale, ALineThatWouldPassTheLargestQuantityIsRefused) {
    Sale sale;
    std::ignore = sale.add(entry(u"A1"_s, INT_MAX));
    const platform::Result<int> more = sale.add(entry(u"A1"_s, 1));
    EXPECT_FALSE(more);
    EXPECT_EQ(sale.lines()[0].entry.quantity, INT_MAX);
    EXPECT_EQ(sale.size(), 1);
}

TEST(Sale, EditsAndRemovalsKeepTheTotalsAndLeaveBookedLinesAlone) {
    Sale sale;
    std::ignore = sale.add(entry(u"A1"_s, 1, "10.00", "2.00", "20"));
    std::ignore = sale.add(entry(u"B2"_s, 2, "5.00", "0", "0"));
    EXPECT_EQ(sale.totals().total.toText(), u"19.60");

    SaleEntry changed = entry(u"Z9"_s, 3, "10.00", "2.00", "20");
    ASSERT_TRUE(sale.update(0, changed).ok());
    EXPECT_EQ(sale.lines()[0].entry.code, u"A1");  // the item number stays
    EXPECT_EQ(sale.lines()[0].figures.lineTotal.toText(), u"28.80");
    EXPECT_EQ(sale.totals().subtotal.toText(), u"34.00");
    EXPECT_EQ(sale.totals().tax.toText(), u"4.80");
    EXPECT_EQ(sale.totals().total.toText(), u"38.80");

    ASSERT_TRUE(sale.remove(1).ok());
    EXPECT_EQ(sale.totals().total.toText(), u"28.80");
    // The index of the item numbers follows a removal.
    EXPECT_EQ(*sale.add(entry(u"A1"_s, 1, "10.00", "2.00", "20")), 0);
    EXPECT_EQ(sale.lines()[0].entry.quantity, 4);

    sale.markBooked(0);
    EXPECT_EQ(sale.update(0, changed).code(), platform::Code::Refused);
    EXPECT_EQ(sale.remove(0).code(), platform::Code::Refused);
    EXPECT_EQ(*sale.add(entry(u"A1"_s, 1, "10.00", "2.00", "20")), 1);  // no merge into what was booked
    EXPECT_FALSE(sale.allBooked());
    EXPECT_EQ(sale.update(7, changed).code(), platform::Code::NotFound);

    sale.clear();
    EXPECT_TRUE(sale.isEmpty());
    EXPECT_EQ(sale.totals().total.toText(), u"0.00");
}

}  // namespace
}  // namespace ambrel::pos

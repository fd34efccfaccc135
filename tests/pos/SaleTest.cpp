// The sale's arithmetic in whole cents, the prices read from an item's columns, typed quantities,
// and the lines of a sale: merges, edits, booked lines and the totals.
#include "pos/Sale.h"

#include <gtest/gtest.h>

#include <climits>

namespace ambrel::pos {
namespace {

using namespace Qt::StringLiterals;

Money money(const char* text) { return Money::fromText(QString::fromLatin1(text)); }

TEST(SaleFigures, OneUnitsTaxAndTheLineTotalRoundHalfUpOnce) {
    struct Case {
        const char* name;
        const char* price;
        const char* discount;
        const char* rate;
        qint64 quantity;
        const char* tax;
        const char* total;
    } const cases[] = {
        {"discount and rate", "10.00", "2.00", "20", 3, "1.60", "28.80"},
        // 0.17325 a unit; 3 x 0.99 x 1.175 = 3.48975: the total is not 3 x the rounded unit.
        {"total from the unrounded figures", "0.99", "0", "17.5", 3, "0.17", "3.49"},
        {"a half cent goes up", "1.00", "0", "17.5", 1, "0.18", "1.18"},
        {"percent discount of the price", "20.00", "2.00", "17.5%", 2, "3.15", "42.30"},
        {"no rate", "5.00", "0", "", 4, "0.00", "20.00"},
        {"a rate that is no number", "5.00", "0", "abc", 1, "0.00", "5.00"},
        {"discount above the price", "1.00", "3.00", "10", 2, "-0.20", "-4.40"},
        {"a negative half cent goes away from zero", "-1.00", "0", "17.5", 1, "-0.18", "-1.18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LineFigures figures =
            lineFigures(money(c.price), money(c.discount), QString::fromLatin1(c.rate), c.quantity);
        EXPECT_EQ(figures.taxPerUnit.toText(), QString::fromLatin1(c.tax));
        EXPECT_EQ(figures.lineTotal.toText(), QString::fromLatin1(c.total));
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
        EXPECT_EQ(prices.discount.toText(), QString::fromLatin1(c.discount));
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
            .discount = money(discount),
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
    EXPECT_EQ(sale.append(entry(u"A1"_s, 1)), 3);  // a line of its own whatever it is

    // The totals add the lines' rounded figures: subtotal + tax may differ from the total.
    Sale one;
    std::ignore = one.add(entry(u"B1"_s, 3));
    EXPECT_EQ(one.totals().subtotal.toText(), u"2.97");
    EXPECT_EQ(one.totals().tax.toText(), u"0.51");
    EXPECT_EQ(one.totals().total.toText(), u"3.49");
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

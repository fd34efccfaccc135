#pragma once

#include "platform/Money.h"
#include "platform/Result.h"

#include <QString>
#include <QStringView>

// The arithmetic of a sale, in whole cents, rounded half up to the cent. A line's tax is worked
// out once, from the line's net (quantity x (price - discount)), so that the net plus the tax is
// the line's total, and the sale's subtotal plus its tax is its total, to the cent. The tax of one
// unit is rounded on its own, for the list's column; that many units of it may differ from the
// line's tax by up to half a cent a unit.
namespace ambrel::pos {

using platform::Money;

struct LineFigures {
    Money net;         // quantity x (price - discount)
    Money tax;         // the net x the rate, rounded once
    Money taxPerUnit;  // (price - discount) x the rate, rounded
    Money lineTotal;   // net + tax
};

// `rate` is a percentage text whose leading number counts ("17.5", "5%"; no number is 0).
LineFigures lineFigures(Money price, Money discount, QStringView rate, qint64 quantity);

struct SaleTotals {
    Money subtotal;  // the lines' nets, before tax
    Money tax;       // the lines' taxes
    Money total;     // the lines' totals: subtotal + tax
};

// A typed quantity: a whole number from 1 up, nothing else.
platform::Result<int> saleQuantity(QStringView text);

// What one unit of an item sells for: its price and discount as amounts of money, and its tax rate.
struct SaleTerms {
    Money price;
    Money discount;
    QString rate;
};

// The terms of the item `code`, or why it cannot be sold: a price or discount that is no amount of
// money ("abc", "12,50", "£3"), a discount larger than the price, a rate that is no percentage. An
// empty price or discount is 0.00, an empty rate 0.
platform::Result<SaleTerms> saleTerms(QStringView code, QStringView price, QStringView discount, QStringView rate);

// An item's prices as the sale shows them: the price as the item gives it (the price column before
// its first "-"), the discount (an amount, or a percentage of the price, after the "-"; a part that
// reads as neither is kept as it stands, for the sale to refuse) and the tax rate (the cost column's
// own after its "-", else the setting's rate followed by "%").
struct ProductPrices {
    QString price;
    QString discount;
    QString rate;
};
ProductPrices productPrices(QStringView priceColumn, QStringView costColumn, QStringView vatrate);

}  // namespace ambrel::pos

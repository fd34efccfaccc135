#pragma once

#include "platform/Money.h"
#include "platform/Result.h"

#include <QString>
#include <QStringView>

// The arithmetic of a sale, in whole cents. One rounding rule, half up to the cent, applied once per
// figure: the tax of one unit, and a line's total worked out from the unrounded figures. The totals
// add the rounded figures of the lines, so the subtotal plus the tax may differ from the total by
// the cents the lines' rounding left.
namespace ambrel::pos {

using platform::Money;

struct LineFigures {
    Money taxPerUnit;  // (price - discount) x rate
    Money lineTotal;   // quantity x (price - discount) x (1 + rate)
};

// `rate` is a percentage text whose leading number counts ("17.5", "5%"; no number is 0).
LineFigures lineFigures(Money price, Money discount, QStringView rate, qint64 quantity);

struct SaleTotals {
    Money subtotal;  // quantity x (price - discount), before tax
    Money tax;       // quantity x the tax of one unit
    Money total;     // the lines' totals
};

// A typed quantity: a whole number from 1 up, nothing else.
platform::Result<int> saleQuantity(QStringView text);

// An item's prices as the sale shows them: the price as the item gives it (the price column before
// its first "-"), the discount (an amount, or a percentage of the price, after the "-") and the tax
// rate (the cost column's own after its "-", else the setting's rate followed by "%").
struct ProductPrices {
    QString price;
    Money discount;
    QString rate;
};
ProductPrices productPrices(QStringView priceColumn, QStringView costColumn, QStringView vatrate);

}  // namespace ambrel::pos

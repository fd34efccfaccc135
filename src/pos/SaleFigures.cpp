/*
 * Checks and works out the money of a sale line. productPrices turns an item's stored columns into
 * price, discount and rate; saleTerms turns such texts into amounts, or into a refusal that names
 * the item; lineFigures calculates from those amounts and does no checks of its own.
 */
#include "pos/SaleFigures.h"

#include "mainmod/SaleLine.h"

#include <climits>

namespace ambrel::pos {

namespace {

platform::Result<SaleTerms> refused(const QString& text) {
    return platform::Result<SaleTerms>::failure(platform::Code::Invalid, text);
}

// An empty text is no money at all; anything else must be an amount.
std::optional<Money> amountOrNothing(QStringView text) {
    return text.trimmed().isEmpty() ? std::optional<Money>(Money()) : Money::amount(text);
}

}  // namespace

// Tax is worked out on the whole line and not as units times the tax per unit, which is rounded
// separately and can differ. Price 12.50 less 2.50 at 17.5 for 3 units: net 30.00, tax 5.25, per
// unit 1.75, total 35.25.
LineFigures lineFigures(Money price, Money discount, QStringView rate, qint64 quantity) {
    const Money unit = price - discount;
    const Money net = unit * quantity;
    const Money tax = net.percent(rate);
    return {.net = net, .tax = tax, .taxPerUnit = unit.percent(rate), .lineTotal = net + tax};
}

platform::Result<int> saleQuantity(QStringView text) {
    const QStringView digits = text.trimmed();
    bool whole = !digits.isEmpty();
    // Only the digits 0 to 9 pass, so "+5" and "1.5" are refused. A blank or unfit text leaves ok
    // false; 2147483648 converts but is over INT_MAX.
    for (const QChar c : digits) whole = whole && c >= u'0' && c <= u'9';
    bool ok = false;
    const qlonglong value = whole ? digits.toLongLong(&ok) : 0;
    if (!ok || value < 1 || value > INT_MAX) {
        return platform::Result<int>::failure(platform::Code::Invalid,
                                              QStringLiteral("The quantity \"%1\" is not a whole number from 1 to %2.")
                                                  .arg(text.toString())
                                                  .arg(INT_MAX));
    }
    return static_cast<int>(value);
}

platform::Result<SaleTerms> saleTerms(QStringView code, QStringView price, QStringView discount, QStringView rate) {
    const std::optional<Money> priced = amountOrNothing(price);
    if (!priced) {
        return refused(QStringLiteral("The price \"%1\" of %2 is not an amount of money such as 12.50.")
                           .arg(price.toString(), code.toString()));
    }
    const std::optional<Money> off = amountOrNothing(discount);
    if (!off) {
        return refused(QStringLiteral("The discount \"%1\" of %2 is not an amount of money such as 1.25.")
                           .arg(discount.toString(), code.toString()));
    }
    // A discount equal to the price passes and gives a net of zero.
    if (*off > *priced) {
        return refused(QStringLiteral("The discount %1 of %2 is larger than its price %3.")
                           .arg(off->toText(), code.toString(), priced->toText()));
    }
    if (!Money::isPercentage(rate)) {
        return refused(QStringLiteral("The VAT rate \"%1\" of %2 is not a percentage such as 17.5.")
                           .arg(rate.toString(), code.toString()));
    }
    return SaleTerms{.price = *priced, .discount = *off, .rate = rate.toString()};
}

ProductPrices productPrices(QStringView priceColumn, QStringView costColumn, QStringView vatrate) {
    const mainmod::SaleLine line = mainmod::saleLine(priceColumn, costColumn, vatrate);
    const QStringView ownDiscount = mainmod::columnPart(priceColumn, 1);
    // An unreadable discount goes on as its own text, so that saleTerms tests what the item really
    // holds.
    const bool readable =
        ownDiscount.contains(u'%') ? Money::isPercentage(ownDiscount) : amountOrNothing(ownDiscount).has_value();
    const QStringView ownRate = mainmod::columnPart(costColumn, 1);
    // An item without a rate of its own gets the one passed in: "17.5" becomes "17.5%".
    return {.price = line.price,
            .discount = readable ? line.discount : ownDiscount.toString(),
            .rate = ownRate.isEmpty() ? vatrate.toString() + u'%' : ownRate.toString()};
}

}  // namespace ambrel::pos

/*
 * Splits the price and cost columns at their dashes and works out the discount before the tax,
 * which depends on it. "40-10%" with "25-5" and no batch discount gives the price "40", a discount
 * of 4.00 and a tax of 5% on 36, which is 1.80.
 */
#include "mainmod/SaleLine.h"

#include "platform/Money.h"

namespace ambrel::mainmod {

QStringView columnPart(QStringView text, int n) {
    for (int i = 0; i < n; ++i) {
        const qsizetype dash = text.indexOf(u'-');
        if (dash < 0) return {};
        text = text.mid(dash + 1);
    }
    const qsizetype dash = text.indexOf(u'-');
    return dash < 0 ? text : text.left(dash);
}

SaleLine saleLine(QStringView priceColumn, QStringView costColumn, QStringView vatrate,
                  const std::optional<QString>& batchDiscount) {
    using platform::Money;
    SaleLine line;
    line.price = columnPart(priceColumn, 0).toString();
    const Money base = Money::fromText(line.price);

    Money discount;
    // An empty batch discount still sets the item's own aside and leaves zero; only nullopt lets
    // the item's count.
    if (batchDiscount) {
        if (!batchDiscount->isEmpty())
            discount = base.percent(QStringView(*batchDiscount).left(batchDiscount->indexOf(u'%')));
    } else if (const QStringView own = columnPart(priceColumn, 1); own.contains(u'%')) {
        discount = base.percent(own);
    } else {
        discount = Money::fromText(own);
    }
    line.discount = discount.toText();

    // A cost column ending in its dash, such as "25-", also falls back to `vatrate`.
    const QStringView ownRate = columnPart(costColumn, 1);
    const QString rate = ownRate.isEmpty() ? vatrate.toString() : ownRate.toString();
    line.tax = (base - discount).percent(rate).toText();
    return line;
}

}  // namespace ambrel::mainmod

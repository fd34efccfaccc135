#include "pos/SaleFigures.h"

#include "mainmod/SaleLine.h"

#include <climits>

namespace ambrel::pos {

LineFigures lineFigures(Money price, Money discount, QStringView rate, qint64 quantity) {
    const Money net = price - discount;
    const Money lineNet = net * quantity;
    // Whole cents plus one rounded part is the whole rounded once.
    return {.taxPerUnit = net.percent(rate), .lineTotal = lineNet + lineNet.percent(rate)};
}

platform::Result<int> saleQuantity(QStringView text) {
    const QStringView digits = text.trimmed();
    bool whole = !digits.isEmpty();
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

ProductPrices productPrices(QStringView priceColumn, QStringView costColumn, QStringView vatrate) {
    const mainmod::SaleLine line = mainmod::saleLine(priceColumn, costColumn, vatrate);
    const QStringView ownRate = mainmod::columnPart(costColumn, 1);
    return {.price = line.price,
            .discount = Money::fromText(line.discount),
            .rate = ownRate.isEmpty() ? vatrate.toString() + u'%' : ownRate.toString()};
}

}  // namespace ambrel::pos

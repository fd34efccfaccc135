#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The sale line of an item looked up on the booking page: its price, the discount amount and the
// sales tax amount, which the book-out that follows stores with the booking.
namespace ambrel::mainmod {

struct SaleLine {
    QString price;     // as stored, the part of the price column before its first "-"
    QString discount;  // "0.00" form
    QString tax;       // "0.00" form: the rate on the discounted price
};

// `priceColumn` is itemfield31 ("40", "40-4", "40-10%"), `costColumn` itemfield32 ("25-5": the
// item's own tax rate after the "-"), `vatrate` the rate in force without one. A batch discount
// (a percentage, with or without "%", or empty for none) replaces the item's own discount.
// The part of a price or cost column between its n-th and the next "-" (n from 0); empty past the
// last dash.
QStringView columnPart(QStringView text, int n);

SaleLine saleLine(QStringView priceColumn, QStringView costColumn, QStringView vatrate,
                  const std::optional<QString>& batchDiscount = std::nullopt);

}  // namespace ambrel::mainmod

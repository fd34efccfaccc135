/*
 * Turns an item's cost, rates and purchase date into a text of yearly write-offs and a remaining
 * value. calcdepreciation takes the three texts from the record's current row;
 * depreciationSchedule works on them in whole cents and millionths of a per cent, rounding each
 * year's amount before it joins the total.
 */
#include "details/Depreciation.h"

#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/RecordSet.h"
#include "platform/Text.h"

#include <QStringList>

namespace ambrel::datastore {

namespace {

using platform::Money;

// One hundred per cent in millionths of a per cent, so a rate of "20" becomes 20,000,000.
constexpr qint64 kMicroPercentPerWhole = 100'000'000;

// A percentage text's leading number in millionths of a per cent, exactly: the rate applied to
// 100,000,000 units.
qint64 microPercent(QStringView text) { return Money::fromCents(kMicroPercentPerWhole).percent(text).cents(); }

// Rounds halves away from zero: 5/2 becomes (10 + 2) / 4 = 3, and -5/2 becomes -3. The denominator
// must not be zero.
Money roundedCents(__int128 numerator, __int128 denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    const __int128 n = numerator < 0 ? -numerator : numerator;
    const __int128 d = denominator < 0 ? -denominator : denominator;
    const auto cents = static_cast<qint64>((n * 2 + d) / (d * 2));
    return Money::fromCents(negative ? -cents : cents);
}

// "#########.00": no digit before the point for amounts below one.
QString amountText(Money amount) {
    const qint64 cents = amount.cents();
    const qint64 magnitude = cents < 0 ? -cents : cents;
    const qint64 whole = magnitude / 100;
    QString text = cents < 0 ? QStringLiteral("-") : QString();
    if (whole != 0) text += QString::number(whole);
    return text + u'.' + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
}

}  // namespace

QString depreciationSchedule(const DepreciationFields& fields, int currentYear) {
    const std::optional<QDate> bought = platform::parseShortDate(fields.purchaseDate.trimmed());
    if (!bought) return {};
    const int purchaseYear = bought->year();
    const int yearsElapsed = currentYear - purchaseYear;

    QString costText = fields.cost.trimmed();
    QString sign;
    // A minus sign or point lies below "9" and stays in the number; "£" lies above it and is set
    // aside to be printed before every amount.
    if (!costText.isEmpty() && costText.front().unicode() > u'9') {
        sign = costText.front();
        costText.remove(0, 1);
    }
    const Money cost = Money::fromText(costText);

    qint64 base = kMicroPercentPerWhole;
    QString rateList = fields.rates;
    if (const qsizetype colon = fields.rates.indexOf(u':'); colon >= 0) {
        // "50:10,10" gives a base of 50,000,000 and the rates "10,10": £1000 is written off on
        // £500, so £50 a year.
        base = microPercent(QStringView(fields.rates).left(colon));
        rateList = fields.rates.section(u':', 1, 1);
    }
    // Counted over the whole text, the base part included.
    const qsizetype fieldCount = fields.rates.split(u',').size();
    const QStringList rates = rateList.split(u',');

    QString schedule;
    Money total;
    for (int i = 0; i <= yearsElapsed; ++i) {
        const qint64 rate = i < rates.size() ? microPercent(rates.at(i)) : 0;
        if (rate <= 0) continue;
        // Needs 128 bits: £1000 at 20 per cent is 100,000 x 100,000,000 x 20,000,000 = 2 x 10^20,
        // beyond a qint64.
        const Money amount = roundedCents(static_cast<__int128>(cost.cents()) * base * rate,
                                          kMicroPercentPerWhole * kMicroPercentPerWhole);
        schedule += QStringLiteral("Year %1 Depreciation: ").arg(purchaseYear + i) + sign + amountText(amount) + u'\r';
        total += amount;
        if (i == yearsElapsed || i + 1 == fieldCount) {
            const Money share = roundedCents(static_cast<__int128>(cost.cents()) * base, kMicroPercentPerWhole);
            // £1000 bought in 2021 at "20,20,20" leaves £400 as of 2023; as of 2025, three rates
            // are fewer than four elapsed years and the value is zero.
            const Money left = fieldCount < yearsElapsed ? Money() : share - total;
            schedule += QStringLiteral("Current Value: ") + sign + amountText(left) + u'\r';
            break;
        }
    }
    return schedule;
}

QString calcdepreciation(const platform::RecordSet& record) {
    auto column = [&record](QStringView name) {
        const std::optional<platform::DatabaseField> field = record.field(name);
        return field ? field->stringValue() : QString();
    };
    // Character 194 also lies above "9": left in front of "£", it would be taken as the currency
    // sign and "£" would stay in the number.
    return depreciationSchedule({.cost = platform::withoutCode194(column(u"itemfield32").trimmed()),
                                 .rates = column(u"itemfield33"),
                                 .purchaseDate = column(u"itemfield34")},
                                platform::now().date().year());
}

}  // namespace ambrel::datastore

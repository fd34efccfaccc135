#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <limits>
#include <optional>

namespace ambrel::platform {

// An amount of money in whole cents. Never held in binary floating point; every rounding is
// half away from zero, to the cent. No operation wraps: a result beyond the 64-bit range of cents
// stops at its end.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }

    // The leading number of a stored or typed text ("12.5", "-3", "7.125" -> 7.13, "abc" -> 0).
    // A currency sign or blanks in front are skipped; only ASCII digits count. An amount beyond the
    // range of cents is no number either, and gives 0.
    static Money fromText(QStringView text);
    // A text that is an amount of money to the cent and nothing else, blanks around it aside:
    // digits, with a point and decimals that end within the cents ("12", "12.5", "0.990"). No
    // sign, no currency sign, no separators, no fraction of a cent; nothing for any other text, the
    // empty one included.
    static std::optional<Money> amount(QStringView text);
    // Whether the text is a rate as a percentage and nothing else, blanks and one "%" at its end
    // aside: digits with a point and decimals if any ("17.5", "5%"); no number at all ("", "%") is
    // a rate of 0. No sign.
    static bool isPercentage(QStringView text);

    constexpr qint64 cents() const { return cents_; }
    constexpr bool isZero() const { return cents_ == 0; }

    QString toText() const;  // "0.00" form: "12.50", "-0.05"

    // amount x numerator / denominator, rounded half away from zero to the cent
    Money scaled(qint64 numerator, qint64 denominator) const;
    // amount x a rate given as text ("17.5" per cent -> percent(QStringLiteral("17.5")))
    Money percent(QStringView rate) const;

    constexpr Money operator+(Money other) const { return saturated(__int128(cents_) + other.cents_); }
    constexpr Money operator-(Money other) const { return saturated(__int128(cents_) - other.cents_); }
    constexpr Money operator-() const { return saturated(-__int128(cents_)); }
    constexpr Money operator*(qint64 quantity) const { return saturated(__int128(cents_) * quantity); }
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 cents) : cents_(cents) {}
    // Within the range whose every amount can also be negated.
    static constexpr Money saturated(__int128 cents) {
        constexpr qint64 kMost = std::numeric_limits<qint64>::max();
        return Money(cents > kMost ? kMost : cents < -kMost ? -kMost : static_cast<qint64>(cents));
    }
    QString decimalText(int places) const;

    qint64 cents_ = 0;
};

}  // namespace ambrel::platform

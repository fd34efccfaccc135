#pragma once

#include <QString>
#include <QStringView>

#include <compare>

namespace ambrel::platform {

// An amount of money in whole cents. Never held in binary floating point; every rounding is
// half away from zero, to the cent.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }

    // The leading number of a stored or typed text ("12.5", "-3", "7.125" -> 7.13, "abc" -> 0).
    // A currency sign or blanks in front are skipped.
    static Money fromText(QStringView text);

    // Internal: the non-negative decimal digits text rounded to the given number of places,
    // held as a count of the smallest unit of that many places.
    static Money roundedDecimal(QStringView digits, int places);
    QString decimalText(int places) const;

    constexpr qint64 cents() const { return cents_; }
    constexpr bool isZero() const { return cents_ == 0; }

    QString toText() const;  // "0.00" form: "12.50", "-0.05"

    // amount x numerator / denominator, rounded half away from zero to the cent
    Money scaled(qint64 numerator, qint64 denominator) const;
    // amount x a rate given as text ("17.5" per cent -> percent(QStringLiteral("17.5")))
    Money percent(QStringView rate) const;

    constexpr Money operator+(Money other) const { return Money(cents_ + other.cents_); }
    constexpr Money operator-(Money other) const { return Money(cents_ - other.cents_); }
    constexpr Money operator-() const { return Money(-cents_); }
    constexpr Money operator*(qint64 quantity) const { return Money(cents_ * quantity); }
    Money& operator+=(Money other) {
        cents_ += other.cents_;
        return *this;
    }
    Money& operator-=(Money other) {
        cents_ -= other.cents_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 cents) : cents_(cents) {}
    qint64 cents_ = 0;
};

}  // namespace ambrel::platform

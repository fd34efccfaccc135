#include "platform/Money.h"

#include <optional>

namespace ambrel::platform {

namespace {

// n / d rounded half away from zero, held within the range of cents.
qint64 divideRoundHalfAway(__int128 numerator, __int128 denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    // Unsigned, so that doubling the largest product cannot overflow.
    using Wide = unsigned __int128;
    const Wide magnitude = negative ? Wide(0) - Wide(numerator) : Wide(numerator);
    const Wide quotient = (magnitude * 2 + Wide(denominator)) / (Wide(denominator) * 2);
    constexpr Wide kMost = Wide(std::numeric_limits<qint64>::max());
    const qint64 bounded = static_cast<qint64>(quotient > kMost ? kMost : quotient);
    return negative ? -bounded : bounded;
}

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A decimal text (no sign) as an exact count of 10^-places units, rounding half away from zero on
// the first dropped digit; nothing when the count does not fit in 64 bits.
std::optional<qint64> unitsOf(QStringView digits, int places) {
    qint64 units = 0;
    bool fits = true;
    const auto push = [&units, &fits](int digit) {
        fits = fits && !__builtin_mul_overflow(units, 10, &units) && !__builtin_add_overflow(units, digit, &units);
    };
    qsizetype i = 0;
    for (; i < digits.size() && asciiDigit(digits[i]); ++i) push(digits[i].unicode() - u'0');
    int taken = 0;
    int firstDropped = 0;
    if (i < digits.size() && digits[i] == u'.') {
        for (++i; i < digits.size() && asciiDigit(digits[i]); ++i) {
            const int d = digits[i].unicode() - u'0';
            if (taken < places) {
                push(d);
                ++taken;
            } else if (taken == places) {
                firstDropped = d;
                ++taken;
            }
        }
    }
    for (; taken < places; ++taken) push(0);
    if (firstDropped >= 5) fits = fits && !__builtin_add_overflow(units, 1, &units);
    if (!fits) return std::nullopt;
    return units;
}

// Digits with at most one point among them, at least one digit; with `places` from 0, no digit
// but 0 more than `places` after the point.
bool plainDecimal(QStringView text, int places) {
    bool digit = false;
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (asciiDigit(text[i])) {
            digit = true;
            if (places >= 0 && point >= 0 && i - point > places && text[i] != u'0') return false;
        } else if (text[i] == u'.' && point < 0) {
            point = i;
        } else {
            return false;
        }
    }
    return digit;
}

}  // namespace

QString Money::decimalText(int places) const {
    // The magnitude of the most negative count has no signed form.
    const quint64 magnitude = cents_ < 0 ? quint64(0) - quint64(cents_) : quint64(cents_);
    QString text = QString::number(magnitude);
    if (places > 0) {
        while (text.size() <= places) text.prepend(u'0');
        text.insert(text.size() - places, u'.');
    }
    if (cents_ < 0) text.prepend(u'-');
    return text;
}

Money Money::fromText(QStringView text) {
    qsizetype i = 0;
    // Blanks and a currency sign may stand in front of the number.
    while (i < text.size() && (text[i].isSpace() || text[i].category() == QChar::Symbol_Currency)) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
        while (i < text.size() && text[i].category() == QChar::Symbol_Currency) ++i;
    }
    const std::optional<qint64> cents = unitsOf(text.mid(i), 2);
    if (!cents) return Money();
    return Money(negative ? -*cents : *cents);
}

std::optional<Money> Money::amount(QStringView text) {
    const QStringView digits = text.trimmed();
    if (!plainDecimal(digits, 2)) return std::nullopt;
    const std::optional<qint64> cents = unitsOf(digits, 2);
    if (!cents) return std::nullopt;
    return Money(*cents);
}

bool Money::isPercentage(QStringView text) {
    QStringView digits = text.trimmed();
    if (digits.endsWith(u'%')) digits = digits.chopped(1).trimmed();
    return digits.isEmpty() || (plainDecimal(digits, -1) && unitsOf(digits, 6).has_value());
}

QString Money::toText() const { return decimalText(2); }

Money Money::scaled(qint64 numerator, qint64 denominator) const {
    if (denominator == 0) return Money();
    return Money(divideRoundHalfAway(static_cast<__int128>(cents_) * numerator, denominator));
}

Money Money::percent(QStringView rate) const {
    // The rate is exact to six places; amount x rate / 100. A rate beyond 64 bits of millionths
    // is no number, as a text without digits is.
    QStringView digits = rate.trimmed();
    bool negative = false;
    if (!digits.isEmpty() && (digits[0] == u'-' || digits[0] == u'+')) {
        negative = digits[0] == u'-';
        digits = digits.mid(1);
    }
    const std::optional<qint64> micro = unitsOf(digits, 6);
    if (!micro) return Money();
    const Money result(divideRoundHalfAway(static_cast<__int128>(cents_) * *micro, 100'000'000));
    return negative ? -result : result;
}

}  // namespace ambrel::platform

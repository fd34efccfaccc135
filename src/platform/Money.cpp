#include "platform/Money.h"

#include <cstdlib>

namespace ambrel::platform {

namespace {

qint64 divideRoundHalfAway(__int128 numerator, __int128 denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    __int128 magnitude = negative ? -numerator : numerator;
    __int128 quotient = (magnitude * 2 + denominator) / (denominator * 2);
    return static_cast<qint64>(negative ? -quotient : quotient);
}

// Splits a decimal text (no sign) into an exact count of 10^-places units, rounding half away
// from zero on the first dropped digit.
qint64 unitsOf(QStringView digits, int places) {
    qint64 units = 0;
    qsizetype i = 0;
    while (i < digits.size() && digits[i].isDigit()) {
        units = units * 10 + (digits[i].unicode() - u'0');
        ++i;
    }
    int taken = 0;
    int firstDropped = 0;
    if (i < digits.size() && digits[i] == u'.') {
        ++i;
        while (i < digits.size() && digits[i].isDigit()) {
            const int d = digits[i].unicode() - u'0';
            if (taken < places) {
                units = units * 10 + d;
                ++taken;
            } else if (taken == places) {
                firstDropped = d;
                ++taken;
            }
            ++i;
        }
    }
    for (; taken < places; ++taken) units *= 10;
    if (firstDropped >= 5) ++units;
    return units;
}

}  // namespace

Money Money::roundedDecimal(QStringView digits, int places) { return Money(unitsOf(digits, places)); }

QString Money::decimalText(int places) const {
    qint64 magnitude = std::llabs(cents_);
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
    qsizetype end = i;
    while (end < text.size() && (text[end].isDigit() && text[end].unicode() < 128)) ++end;
    if (end < text.size() && text[end] == u'.') {
        ++end;
        while (end < text.size() && (text[end].isDigit() && text[end].unicode() < 128)) ++end;
    }
    const qint64 cents = unitsOf(text.mid(i, end - i), 2);
    return Money(negative ? -cents : cents);
}

QString Money::toText() const { return decimalText(2); }

Money Money::scaled(qint64 numerator, qint64 denominator) const {
    if (denominator == 0) return Money();
    return Money(divideRoundHalfAway(static_cast<__int128>(cents_) * numerator, denominator));
}

Money Money::percent(QStringView rate) const {
    // The rate is exact to six places; amount x rate / 100.
    QStringView digits = rate.trimmed();
    bool negative = false;
    if (!digits.isEmpty() && (digits[0] == u'-' || digits[0] == u'+')) {
        negative = digits[0] == u'-';
        digits = digits.mid(1);
    }
    const qint64 micro = unitsOf(digits, 6);
    const Money result(divideRoundHalfAway(static_cast<__int128>(cents_) * micro, 100'000'000));
    return negative ? -result : result;
}

}  // namespace ambrel::platform

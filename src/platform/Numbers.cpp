#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ambrel::platform {

namespace {

// Length of the leading number of the form [blanks][sign]digits[.digits][e[sign]digits].
qsizetype leadingNumberLength(QStringView text, qsizetype& start) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    qsizetype digits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++fraction;
        }
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+')) ++j;
        qsizetype exponent = 0;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++exponent;
        }
        if (exponent > 0) i = j;
    }
    return i - start;
}

}  // namespace

double leadingNumber(QStringView text) {
    qsizetype start = 0;
    const qsizetype length = leadingNumberLength(text, start);
    if (length == 0) return 0.0;
    bool ok = false;
    const double value = text.mid(start, length).toString().toDouble(&ok);
    return ok ? value : 0.0;
}

qint64 leadingInteger(QStringView text) {
    qsizetype start = 0;
    const qsizetype length = leadingNumberLength(text, start);
    const QStringView number = text.mid(start, length);
    if (number.contains(u'e') || number.contains(u'E')) {
        const double value = leadingNumber(number);
        if (!std::isfinite(value)) return 0;
        if (value >= 9.2e18) return std::numeric_limits<qint64>::max();
        if (value <= -9.2e18) return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(value);
    }
    // The whole part's digits one by one: a double loses the last digits of numbers past 2^53, and
    // two of them (transaction and sequence numbers) would read as one. A longer run of digits stays
    // at the largest number of its sign.
    const bool negative = number.startsWith(u'-');
    qsizetype at = number.startsWith(u'-') || number.startsWith(u'+') ? 1 : 0;
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; at < number.size() && number.at(at) != u'.'; ++at) {
        const int digit = number.at(at).unicode() - u'0';
        if (value > (kLargest - digit) / 10) return negative ? std::numeric_limits<qint64>::min() : kLargest;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

QString integerText(qint64 value) { return QString::number(value); }

int wholeNumber(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

namespace {

// Digits beyond these a double does not hold; the text is padded with zeros instead.
constexpr int kMostDecimalsAsked = 100;

// The decimal text of a non-negative value rounded half away from zero to `decimals` places, on
// the decimal form rather than the binary one: "2.675" rounds to "2.68". Digits only, so that no
// size of number or of pattern overflows a count.
QString roundedDigits(double magnitude, int decimals) {
    const int asked = std::min(decimals + 3, kMostDecimalsAsked);
    QString text = std::isfinite(magnitude) ? QString::number(magnitude, 'f', asked) : QStringLiteral("0");
    qsizetype point = text.indexOf(u'.');
    if (point < 0) {
        point = text.size();
        text += u'.';
    }
    while (text.size() - point - 1 < decimals + 1) text += u'0';
    const bool up = text.at(point + 1 + decimals) >= u'5';
    text.truncate(decimals > 0 ? point + 1 + decimals : point);
    for (qsizetype i = text.size() - 1; up && i >= 0; --i) {
        if (text.at(i) == u'.') continue;
        if (text.at(i) == u'9') {
            text[i] = u'0';
            if (i == 0) text.prepend(u'1');
            continue;
        }
        text[i] = QChar(text.at(i).unicode() + 1);
        break;
    }
    return text;
}

}  // namespace

QString formatNumber(double value, QStringView pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    const QStringView whole = point < 0 ? pattern : pattern.left(point);
    const QStringView fraction = point < 0 ? QStringView() : pattern.mid(point + 1);
    const int decimals = static_cast<int>(fraction.count(u'0') + fraction.count(u'#'));
    const bool grouping = whole.contains(u',');
    const int minWholeDigits = static_cast<int>(whole.count(u'0'));

    const QString text = roundedDigits(std::fabs(value), decimals);  // non-negative, "." separator
    QString wholePart = text.section(u'.', 0, 0);
    const QString fractionPart = decimals > 0 ? text.section(u'.', 1, 1) : QString();
    const bool isZero = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'0' || c == u'.'; });

    if (wholePart == u"0" && minWholeDigits == 0) wholePart.clear();
    if (wholePart.size() < minWholeDigits) wholePart.prepend(QString(minWholeDigits - wholePart.size(), u'0'));
    if (grouping) {
        for (qsizetype i = wholePart.size() - 3; i > 0; i -= 3) wholePart.insert(i, u',');
    }
    QString out = wholePart;
    if (decimals > 0) out += u'.' + fractionPart;
    if (out.isEmpty()) out = QStringLiteral("0");
    if (value < 0 && !isZero) out.prepend(u'-');
    return out;
}

}  // namespace ambrel::platform

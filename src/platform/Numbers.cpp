#include "platform/Numbers.h"

#include "platform/Money.h"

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
    const double value = leadingNumber(text);
    if (!std::isfinite(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

QString integerText(qint64 value) { return QString::number(value); }

int wholeNumber(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

QString formatNumber(double value, QStringView pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    const QStringView whole = point < 0 ? pattern : pattern.left(point);
    const QStringView fraction = point < 0 ? QStringView() : pattern.mid(point + 1);
    const int decimals = static_cast<int>(fraction.count(u'0') + fraction.count(u'#'));
    const bool grouping = whole.contains(u',');
    const int minWholeDigits = static_cast<int>(whole.count(u'0'));

    // Round half away from zero on the decimal form, not on the binary one.
    QString digits = QString::number(std::fabs(value), 'f', decimals + 3);
    const Money rounded = Money::roundedDecimal(digits, decimals);
    QString text = rounded.decimalText(decimals);  // non-negative, "." separator
    QString wholePart = text.section(u'.', 0, 0);
    QString fractionPart = decimals > 0 ? text.section(u'.', 1, 1) : QString();

    if (wholePart == u"0" && minWholeDigits == 0) wholePart.clear();
    while (wholePart.size() < minWholeDigits) wholePart.prepend(u'0');
    if (grouping) {
        for (qsizetype i = wholePart.size() - 3; i > 0; i -= 3) wholePart.insert(i, u',');
    }
    QString out = wholePart;
    if (decimals > 0) out += u'.' + fractionPart;
    if (out.isEmpty()) out = QStringLiteral("0");
    const bool isZero = rounded.isZero();
    if (value < 0 && !isZero) out.prepend(u'-');
    return out;
}

}  // namespace ambrel::platform

/*
 * Splits a line at once but works out values and numbers on first request, number going through
 * value so that both caches fill.
 */
#include "labels/LayoutLine.h"

#include "platform/Numbers.h"

namespace ambrel::parselabels {

LayoutLine::LayoutLine(const QString& line)
    : fields_(line.split(u'|')), values_(std::size_t(fields_.size())), numbers_(std::size_t(fields_.size())) {}

const QString& LayoutLine::value(int n) const {
    // Static, so that the reference returned for an absent field outlives the call.
    static const QString none;
    if (n < 1 || n > count()) return none;
    std::optional<QString>& value = values_[std::size_t(n - 1)];
    if (!value) value = keyedValue(fields_.at(n - 1));
    return *value;
}

double LayoutLine::number(int n) const {
    if (n < 1 || n > count()) return 0;
    std::optional<double>& number = numbers_[std::size_t(n - 1)];
    if (!number) number = platform::leadingNumber(value(n));
    return *number;
}

QString LayoutLine::keyedValue(QStringView field) {
    const qsizetype equals = field.indexOf(u'=');
    if (equals < 0) return {};
    const qsizetype next = field.indexOf(u'=', equals + 1);
    // "T=Total=x" has its signs at 1 and 7, so 5 characters from position 2 give "Total"; length
    // -1 takes the rest.
    return field.mid(equals + 1, next < 0 ? -1 : next - equals - 1).toString();
}

}  // namespace ambrel::parselabels

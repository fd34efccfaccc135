#include "labels/LayoutLine.h"

#include "platform/Numbers.h"

namespace ambrel::parselabels {

double LayoutLine::number(int n) const { return platform::leadingNumber(value(n)); }

QString LayoutLine::keyedValue(QStringView field) {
    const qsizetype equals = field.indexOf(u'=');
    if (equals < 0) return {};
    const qsizetype next = field.indexOf(u'=', equals + 1);
    return field.mid(equals + 1, next < 0 ? -1 : next - equals - 1).toString();
}

}  // namespace ambrel::parselabels

/*
 * Converts one column value on demand, choosing the conversion by the type the QVariant holds.
 * NULL is tested first in each reader and gives the empty or zero result; numeric types convert
 * directly, and the rest goes through stringValue() and the leading-number readers.
 */
#include "platform/DatabaseField.h"

#include "platform/Numbers.h"

namespace ambrel::platform {

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

}  // namespace

QString DatabaseField::stringValue() const {
    if (value_.isNull()) return {};
    if (value_.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value_.toByteArray());
    return value_.toString();
}

qint64 DatabaseField::integerValue() const {
    if (value_.isNull()) return 0;
    // A fraction is cut off, as a number text's whole part is read.
    if (value_.typeId() == QMetaType::Double || value_.typeId() == QMetaType::Float) return qint64(value_.toDouble());
    // Floating values have returned already, because QVariant's own toLongLong() rounds: 2.7 would
    // give 3, where the cast gives 2.
    if (isNumber(value_)) return value_.toLongLong();
    return leadingInteger(stringValue());
}

double DatabaseField::doubleValue() const {
    if (value_.isNull()) return 0;
    if (isNumber(value_)) return value_.toDouble();
    return leadingNumber(stringValue());
}

QByteArray DatabaseField::bytes() const {
    if (value_.isNull()) return {};
    if (value_.typeId() == QMetaType::QByteArray) return value_.toByteArray();
    // A number gives the bytes of its decimal text: 42 becomes the two characters "42", not a
    // binary integer.
    return stringValue().toUtf8();
}

}  // namespace ambrel::platform

/*
 * Composes display texts from numbered columns read through RecordColumns, so the same functions
 * serve a live record set and values given by name. Separators stay in place around empty fields,
 * except in the address's place line and before a missing serial number.
 */
#include "mainmod/RecordTexts.h"

#include "data/Gateway.h"

namespace ambrel::mainmod {

namespace {

constexpr QChar kLineEnd = u'\r';

QString recordItem(const RecordColumns& record, int n) { return record.column(QStringLiteral("itemfield%1").arg(n)); }
QString user(const RecordColumns& record, int n) { return record.column(QStringLiteral("userfield%1").arg(n)); }

QString fullName(const RecordColumns& record) {
    return user(record, 1) + u' ' + user(record, 2) + u' ' + user(record, 3);
}

}  // namespace

// The record set is held by reference: it must outlive this object, and moving it changes what the
// next call returns.
QString RecordSetColumns::column(QStringView name) const {
    const auto field = databaseutils::getfield(&records_, name);
    return field ? field->stringValue() : QString();
}

ColumnValues::ColumnValues(std::initializer_list<std::pair<QString, QString>> values) {
    // A name given twice keeps its last value, as insert replaces the earlier one.
    for (const auto& [name, value] : values) values_.insert(name, value);
}

QString userLabel(const RecordColumns& record) {
    return fullName(record) + kLineEnd + user(record, 4) + QStringLiteral("   ") + user(record, 5);
}

QString customerAddress(const RecordColumns& record) {
    // A customer without a town or county has an empty line there, not a comma alone.
    QString place = user(record, 11) + u',' + user(record, 12);
    // Only a lone comma is cleared: an empty town with the county "Kent" stays ",Kent". The
    // cleared line is still joined, which keeps the address at six lines.
    if (place.trimmed() == u",") place.clear();
    return QStringList{fullName(record), user(record, 5), user(record, 8), user(record, 9), place, user(record, 13)}
        .join(kLineEnd);
}

QString heldItemDescription(const RecordColumns& record) {
    QString text;
    // The blank after the last field separates it from "S/N: " and remains at the end when there
    // is no serial number.
    for (const int n : {4, 1, 2, 3}) text += recordItem(record, n) + u' ';
    if (const QString serial = recordItem(record, 5); !serial.trimmed().isEmpty())
        text += QStringLiteral("S/N: ") + serial;
    return text;
}

QString listedItemDescription(const RecordColumns& record) {
    return QStringList{recordItem(record, 1), recordItem(record, 2), recordItem(record, 3), recordItem(record, 4)}.join(
        QStringLiteral(", "));
}

QString listedUserName(const RecordColumns& record) { return user(record, 3) + u' ' + user(record, 2); }

}  // namespace ambrel::mainmod

/*
 * Stores values in a hash under the folded form of their key, with the key's original spelling
 * beside each value. Every access folds its key the same way, so spellings that fold alike reach
 * one entry. The typed readers fetch through value() and convert according to the stored type,
 * without changing what is stored.
 */
#include "platform/Dictionary.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

namespace ambrel::platform {

void Dictionary::setValue(const QString& key, const QVariant& value) {
    Entry& entry = values_[foldedText(key)];
    // Only a new entry takes the spelling: if "Name" and "NAME" fold alike, storing both in that
    // order keeps "Name" with the second value. After a remove() the next spelling counts.
    if (entry.key.isEmpty()) entry.key = key;
    entry.value = value;
}

bool Dictionary::hasKey(const QString& key) const { return values_.contains(foldedText(key)); }

QVariant Dictionary::value(const QString& key) const {
    const auto it = values_.constFind(foldedText(key));
    return it == values_.constEnd() ? QVariant() : it->value;
}

void Dictionary::remove(const QString& key) { values_.remove(foldedText(key)); }

void Dictionary::clear() { values_.clear(); }

QStringList Dictionary::keys() const {
    QStringList out;
    for (const Entry& entry : values_) out << entry.key;
    // QHash iterates in no defined order, so the list is sorted to be predictable.
    out.sort(Qt::CaseInsensitive);
    return out;
}

QString Dictionary::text(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid()) return {};
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

int Dictionary::integer(const QString& key) const {
    const QVariant v = value(key);
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            return v.toInt();
        case QMetaType::Bool:
            return v.toBool() ? 1 : 0;
        case QMetaType::QString:
            return static_cast<int>(leadingInteger(v.toString()));
        default:
            return v.isValid() ? v.toInt() : 0;
    }
}

bool Dictionary::boolean(const QString& key) const {
    const QVariant v = value(key);
    switch (v.typeId()) {
        case QMetaType::Bool:
            return v.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
            return v.toLongLong() != 0;
        case QMetaType::QString:
            // Other texts are false, even "2" or "yes", although integer() would read 2 from the
            // first.
            return sameText(v.toString(), u"true") || v.toString() == u"1";
        default:
            return false;
    }
}

}  // namespace ambrel::platform

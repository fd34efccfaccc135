#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ambrel::platform {

// A string-keyed dictionary whose values are texts, whole numbers or Booleans. Keys compare
// under the program's one text comparison. Readers convert a value to the kind they need.
class Dictionary {
public:
    void setValue(const QString& key, const QVariant& value);
    void setValue(const QString& key, const QString& value) { setValue(key, QVariant(value)); }
    void setValue(const QString& key, const char16_t* value) { setValue(key, QString::fromUtf16(value)); }
    void setValue(const QString& key, int value) { setValue(key, QVariant(value)); }
    void setValue(const QString& key, bool value) { setValue(key, QVariant(value)); }

    bool hasKey(const QString& key) const;
    QVariant value(const QString& key) const;  // invalid when absent
    void remove(const QString& key);
    void clear();
    qsizetype count() const { return values_.size(); }
    QStringList keys() const;  // as first stored

    // A Boolean as "true"/"false", a number as decimal text; absent gives "".
    QString text(const QString& key) const;
    // A text's leading number; true is 1; absent gives 0.
    int integer(const QString& key) const;
    // A text is true when it is "true" (any case) or "1"; a number when not 0; absent gives false.
    bool boolean(const QString& key) const;

private:
    struct Entry {
        QString key;
        QVariant value;
    };
    QHash<QString, Entry> values_;  // by folded key
};

}  // namespace ambrel::platform

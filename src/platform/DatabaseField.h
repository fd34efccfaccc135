#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace ambrel::platform {

// One column of a record set's current row, read as text, as a number or as bytes.
class DatabaseField {
public:
    DatabaseField(QString name, QVariant value) : name_(std::move(name)), value_(std::move(value)) {}

    const QString& name() const { return name_; }
    const QVariant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    // NULL reads as "", a number in its shortest decimal form with ".", bytes as UTF-8.
    QString stringValue() const;
    // A number column as it is; a text column by its leading number (nothing readable gives 0).
    qint64 integerValue() const;
    double doubleValue() const;
    // Binary columns as stored; a text as its UTF-8 bytes.
    QByteArray bytes() const;

private:
    QString name_;
    QVariant value_;
};

}  // namespace ambrel::platform

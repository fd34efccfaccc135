#pragma once

#include <QByteArray>
#include <QString>

namespace ambrel::importstuff {

// One cell of a CSVRecordSet's current record: a copy, so changing it changes neither the
// reader nor the file.
class CSVField {
public:
    explicit CSVField(QByteArray value) : myValue_(std::move(value)) {}

    // The cell as the file holds it, byte for byte.
    const QByteArray& bytes() const { return myValue_; }
    // The cell as text: UTF-8 when it is valid UTF-8, else the one-byte text of older files.
    QString stringValue() const;
    void setStringValue(const QString& value) { myValue_ = value.toUtf8(); }

private:
    QByteArray myValue_;
};

}  // namespace ambrel::importstuff

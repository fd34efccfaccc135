#pragma once

#include "platform/RecordSet.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace ambrel::platform {

// A record set over rows held in memory: the answer of a client that receives whole results
// (the database server's), and scripted answers in tests.
class MemoryRecordSet final : public RecordSet {
public:
    MemoryRecordSet(QStringList columns, QList<QVariantList> rows);

    bool eof() const override;
    void moveNext() override;
    int fieldCount() const override;
    QString fieldName(int position) const override;
    QVariant value(int position) const override;
    void close() override;

private:
    QStringList columns_;
    QList<QVariantList> rows_;
    qsizetype row_ = 0;
};

}  // namespace ambrel::platform

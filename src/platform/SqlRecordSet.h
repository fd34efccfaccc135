#pragma once

#include "platform/RecordSet.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <QString>

#include <memory>

namespace ambrel::platform {

class SqlConnectionLink;

// The rows of a Qt query, read forwards once.
class SqlRecordSet final : public RecordSet {
public:
    // `kept`: the statement under which the connection keeps the query prepared once the rows are done
    // with; empty for a query that is not kept.
    SqlRecordSet(std::shared_ptr<SqlConnectionLink> link, QSqlQuery query, QString kept = {});
    ~SqlRecordSet() override;

    bool eof() const override { return !onRow_; }
    void moveNext() override;
    int fieldCount() const override { return record_.count(); }
    QString fieldName(int position) const override;
    QVariant value(int position) const override;
    void close() override;

    // The connection is closing: the rows end here.
    void release();

private:
    std::shared_ptr<SqlConnectionLink> link_;  // declared first: outlives the query
    QSqlQuery query_;
    QString kept_;
    QSqlRecord record_;
    bool onRow_ = false;
    bool attached_ = false;
};

}  // namespace ambrel::platform

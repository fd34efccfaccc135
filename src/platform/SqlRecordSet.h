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
    QMetaType fieldType(int position) const override;
    QVariant value(int position) const override;
    void close() override;
    QString failure() const override { return failure_; }

    // The connection is closing: the rows end here.
    void release();

private:
    // Keeps the back end's words where the rows ended on its refusal rather than after the last.
    void noteStop();

    std::shared_ptr<SqlConnectionLink> link_;  // declared first: outlives the query
    QSqlQuery query_;
    QString kept_;
    QSqlRecord record_;
    bool onRow_ = false;
    bool attached_ = false;
    QString failure_;
};

}  // namespace ambrel::platform

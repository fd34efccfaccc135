#pragma once

#include "platform/Database.h"

#include <QMap>
#include <QStringList>

namespace ambrel::testing {

// A connection that runs nothing: it records every statement, accepts every change, and answers a
// probe "select * from T ..." with an empty record set of the given number of columns when T (spelt
// exactly so) is one of its tables (the first columns of this version's table, as an earlier
// version made them), and with a refusal otherwise. For dialects no back end of this machine
// speaks.
class RecordingDatabase final : public platform::Database {
public:
    explicit RecordingDatabase(QMap<QString, int> tables,
                               platform::DatabaseBackend backend = platform::DatabaseBackend::Odbc);

    bool isOpen() const override { return true; }
    void close() override {}
    std::unique_ptr<platform::RecordSet> select(const QString& statement, const QVariantList& values = {}) override;
    bool execute(const QString& statement, const QVariantList& values = {}) override;
    QStringList tables() override { return tables_.keys(); }
    QStringList columns(const QString&) override { return {}; }
    bool transaction() override { return true; }
    bool commit() override { return true; }
    bool rollback() override { return true; }

    QStringList statements;
    // The statements other than probes.
    QStringList changes() const;

private:
    QMap<QString, int> tables_;
};

}  // namespace ambrel::testing

#include "data/Gateway.h"

namespace ambrel::databaseutils {

namespace {

std::function<void(const QString&)>& trace() {
    static std::function<void(const QString&)> watcher;
    return watcher;
}

void traced(const QString& statement) {
    if (trace()) trace()(statement);
}

}  // namespace

Rows datasqlselect(platform::Database& db, const QString& statement, const QVariantList& values) {
    traced(statement);
    std::unique_ptr<platform::RecordSet> rows = db.select(statement, values);
    if (!rows) return platform::Status::failure(db.errorMessage());
    return rows;
}

platform::Status datasqlexecute(platform::Database& db, const QString& statement, const QVariantList& values) {
    traced(statement);
    if (db.execute(statement, values)) return platform::Status::success();
    return platform::Status::failure(db.errorMessage());
}

platform::Result<FirstRow> firstRow(Rows rows) {
    if (!rows) return rows.status();
    FirstRow first;
    if (!rows->eof()) first = {.found = true, .value = rows->value(1)};
    rows->close();
    return first;
}

std::optional<platform::DatabaseField> getfield(const platform::RecordSet* records, QStringView column) {
    if (records == nullptr) return std::nullopt;
    return records->field(column);
}

std::optional<platform::DatabaseField> getfield(const std::unique_ptr<platform::RecordSet>& records,
                                                QStringView column) {
    return getfield(records.get(), column);
}

std::optional<platform::DatabaseField> getfield(const Rows& records, QStringView column) {
    return getfield(records.get(), column);
}

void setStatementTrace(std::function<void(const QString&)> watcher) { trace() = std::move(watcher); }

}  // namespace ambrel::databaseutils

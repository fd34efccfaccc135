/*
 * Runs SQL on an open connection and hands back rows, or the back end's error text, as a Result.
 * Each statement passes the trace watcher just before it runs. A query with further statements
 * comes back as one record set that starts the next statement while the caller steps through the
 * rows, so moveNext can itself run SQL. The remaining helpers read a first value or a named column
 * out of such rows.
 */
#include "data/Gateway.h"

#include <QStringList>

namespace ambrel::databaseutils {

namespace {

// Handed out by reference, so that setStatementTrace assigns to the same object that traced calls.
// Built at first use and empty until then.
std::function<void(const QString&)>& trace() {
    static std::function<void(const QString&)> watcher;
    return watcher;
}

// Sees the statement text alone, without its values, and sees a statement that is then refused as
// well.
void traced(const QString& statement) {
    if (trace()) trace()(statement);
}

// The rows of several statements, one after another (datasqlselect of a list).
class RowsInTurn final : public platform::RecordSet {
public:
    // `first` must not be null: its column names are copied here, because rows_ is replaced or
    // dropped later while the names must still answer. Settling at once skips an empty first
    // result, so eof() is right before the first moveNext.
    RowsInTurn(platform::Database& db, std::unique_ptr<platform::RecordSet> first,
               std::vector<datastore::SearchQuery> rest)
        : db_(db), rows_(std::move(first)), rest_(std::move(rest)) {
        for (int position = 1; position <= rows_->fieldCount(); ++position) names_.append(rows_->fieldName(position));
        settle();
    }
    ~RowsInTurn() override = default;

    bool eof() const override { return rows_ == nullptr || rows_->eof(); }
    void moveNext() override {
        if (eof()) return;
        rows_->moveNext();
        settle();
    }
    int fieldCount() const override { return int(names_.size()); }
    QString fieldName(int position) const override { return names_.value(position - 1); }
    QVariant value(int position) const override { return eof() ? QVariant() : rows_->value(position); }
    void close() override {
        // Saved before rows_ goes, since failure() can ask the current rows only while they exist.
        failure_ = failure();
        if (rows_ != nullptr) rows_->close();
        rows_.reset();
        rest_.clear();
    }
    QString failure() const override { return failure_.isEmpty() && rows_ != nullptr ? rows_->failure() : failure_; }

private:
    // On to the next statement's rows while the current ones are done with and statements are left.
    void settle() {
        // rest_ holds the second statement onwards. With results of 0, 0 and 3 rows, the
        // constructor's call runs both remaining statements and stops on the first of the 3 rows.
        while (rows_ != nullptr && rows_->eof() && next_ < rest_.size()) {
            // Rows that ended in a failure stay current, so that failure() can still pass on their
            // words; no later statement runs.
            if (!rows_->failure().isEmpty()) return;
            // Done with before the next one runs, so that the database is free in between.
            rows_->close();
            rows_.reset();
            const datastore::SearchQuery& next = rest_.at(next_++);
            traced(next.statement);
            rows_ = db_.select(next.statement, next.values);
            // Null rows end the loop and make eof() true, so the refusal reads as the end of the
            // rows with failure_ set.
            if (rows_ == nullptr) failure_ = db_.errorMessage();
        }
    }

    platform::Database& db_;
    std::unique_ptr<platform::RecordSet> rows_;
    std::vector<datastore::SearchQuery> rest_;
    std::size_t next_ = 0;
    QStringList names_;
    QString failure_;
};

}  // namespace

Rows datasqlselect(platform::Database& db, const QString& statement, const QVariantList& values) {
    traced(statement);
    std::unique_ptr<platform::RecordSet> rows = db.select(statement, values);
    if (!rows) return platform::Status::failure(db.errorMessage());
    return rows;
}

Rows datasqlselect(platform::Database& db, const datastore::SearchQuery& query) {
    Rows first = datasqlselect(db, query.statement, query.values);
    // A refusal or a lone statement goes back as it is, without the wrapper.
    if (!first || query.following.empty()) return first;
    return std::unique_ptr<platform::RecordSet>(std::make_unique<RowsInTurn>(db, first.take(), query.following));
}

platform::Status datasqlexecute(platform::Database& db, const QString& statement, const QVariantList& values) {
    traced(statement);
    if (db.execute(statement, values)) return platform::Status::success();
    return platform::Status::failure(db.errorMessage());
}

// Takes the rows over. A first row whose value is null still counts as found; no row gives found =
// false and an invalid value.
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

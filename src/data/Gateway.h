#pragma once

#include "core/Datastore.h"
#include "platform/Database.h"
#include "platform/DatabaseField.h"
#include "platform/RecordSet.h"
#include "platform/Result.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// The one road by which the program runs SQL, on a connection that dbopen returned. Values that
// come from an operator, a file or a peer are never pasted into the statement: pass them in
// `values`, one per "?" in order. On the database server back end they travel as quoted literals.
namespace ambrel::databaseutils {

// The rows of a query, or the back end's words for its refusal. Nothing is shown.
using Rows = platform::Result<std::unique_ptr<platform::RecordSet>>;
Rows datasqlselect(platform::Database& db, const QString& statement, const QVariantList& values = {});
// The rows of the query's statement, then of each statement that follows it, each run only once the
// one before it has given its last row, so that no statement holds the database for the time of them
// all. A refusal of the first is the failure; a refusal of a later one ends the rows there, its words
// their failure(). The rows run their statements on `db` and are done with before it closes.
Rows datasqlselect(platform::Database& db, const datastore::SearchQuery& query);
// Runs a statement that returns no rows; a refusal comes back with the back end's own text,
// unchanged. Nothing is shown.
platform::Status datasqlexecute(platform::Database& db, const QString& statement, const QVariantList& values = {});
// The first row of a query's rows as far as the caller needs it: whether there is one, and its first
// value. The back end's refusal stays the failure. The rows are closed.
struct FirstRow {
    bool found = false;
    QVariant value;
};
platform::Result<FirstRow> firstRow(Rows rows);
// The column of that name in the current row; nothing without a record set or for a column the
// query did not select.
std::optional<platform::DatabaseField> getfield(const platform::RecordSet* records, QStringView column);
std::optional<platform::DatabaseField> getfield(const std::unique_ptr<platform::RecordSet>& records,
                                                QStringView column);
std::optional<platform::DatabaseField> getfield(const Rows& records, QStringView column);

// Tests watch the statements that pass (an empty function stops watching).
void setStatementTrace(std::function<void(const QString& statement)> trace);

}  // namespace ambrel::databaseutils

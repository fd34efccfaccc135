#pragma once

#include "platform/Database.h"
#include "platform/DatabaseField.h"
#include "platform/RecordSet.h"
#include "platform/Result.h"

#include <QString>
#include <QStringView>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// The one road by which the program runs SQL, on a connection that dbopen returned. Values that
// come from an operator, a file or a peer are never pasted into the statement: pass them in
// `values`, one per "?" in order. On the database server back end they travel as quoted literals.
namespace ambrel::databaseutils {

// The rows of a query, or nullptr when the back end refused it; nothing is shown, and the
// reason stays on the connection (error(), errorMessage()).
std::unique_ptr<platform::RecordSet> datasqlselect(platform::Database& db, const QString& statement,
                                                   const QVariantList& values = {});
// Runs a statement that returns no rows. A refusal shows the back end's own text, unchanged, and
// comes back as the failure (already shown); callers that stop at a failure check it.
platform::Status datasqlexecute(platform::Database& db, const QString& statement, const QVariantList& values = {});
// The same without showing a refusal: for callers that report it in words of their own, with the
// back end's text as its cause.
platform::Status datasqlrun(platform::Database& db, const QString& statement, const QVariantList& values = {});
// The column of that name in the current row; nothing without a record set or for a column the
// query did not select.
std::optional<platform::DatabaseField> getfield(const platform::RecordSet* records, QStringView column);
std::optional<platform::DatabaseField> getfield(const std::unique_ptr<platform::RecordSet>& records,
                                                QStringView column);

// Tests watch the statements that pass (an empty function stops watching).
void setStatementTrace(std::function<void(const QString& statement)> trace);

}  // namespace ambrel::databaseutils

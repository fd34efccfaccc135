#pragma once

#include "data/Connections.h"
#include "platform/Responder.h"
#include "platform/Result.h"

#include <QString>

// The desk's side of the engine's outcomes and questions: the operator reads what an operation
// tells and answers what it asks, through the responder.
namespace ambrel::desk {

// Asks the operator; true only for "Yes". A question that cannot be asked is answered No after
// the operator has read why.
bool yesnobox(const QString& question);
// The operator's answer to a question met on the way, kept in init::yes as the answer of the last
// yes/no question.
bool ask(const platform::Question& question);

// The connection of a database name; a refused open is told to the operator.
databaseutils::OpenDatabase dbopen(const QString& name);

// Tells the outcome and gives its value, or the fallback when there is none.
template <class T>
T told(const platform::Result<T>& result, T fallback) {
    platform::tell(result.status());
    return result ? *result : std::move(fallback);
}

}  // namespace ambrel::desk

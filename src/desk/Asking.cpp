/*
 * Puts questions and failed opens before the operator, so that callers get back a plain bool or a
 * connection.
 */
#include "desk/Asking.h"

#include "core/Init.h"
#include "platform/Application.h"

namespace ambrel::desk {

bool yesnobox(const QString& question) {
    try {
        return platform::responder().question(question);
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::responder().message(
            platform::withCause(QStringLiteral("The question could not be asked: ") + question, cause));
        return false;
    }
}

bool ask(const platform::Question& question) {
    // The answer is stored before it is returned, and the next call overwrites it.
    init::yes = platform::decide(question);
    return init::yes;
}

databaseutils::OpenDatabase dbopen(const QString& name) {
    databaseutils::OpenDatabase db(name);
    // A failed open is told but still returned, so the caller must test the connection before
    // using it.
    if (!db) platform::tell(db.status());
    return db;
}

}  // namespace ambrel::desk

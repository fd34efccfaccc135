#include "app/Scripting.h"

#include "app/ShellCalls.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "sharing/SqlShare.h"

#include <QStringList>

#include <array>
#include <limits>
#include <optional>

namespace ambrel::app {

namespace {

// The engine's open: a database that does not open is the sender's answer, and nothing comes up on
// the screen of the host, whose operator did not ask.
databaseutils::OpenDatabase openForSender(const QString& database) { return databaseutils::OpenDatabase(database); }

ScriptReply replied(const std::optional<QString>& reply) {
    if (!reply) return {};
    return {.handled = true, .reply = *reply};
}

ScriptReply dispatch(const QString& eventClass, const QString& eventId, const QString& parameter,
                     const sharing::SqlOpener& open) {
    if (platform::sameText(eventClass, u"core") && platform::sameText(eventId, u"pdoz")) {
        return {.handled = !parameter.isEmpty()};
    }
    const std::optional<sharing::SqlRequest> request = sharing::parseSqlRequest(parameter);
    if (!request) return {.handled = true, .reply = QString::fromUtf16(kScriptSyntaxMessage)};
    if (platform::sameText(eventId, u"sqls"))
        return request->database.isEmpty() ? ScriptReply{} : replied(sharing::runSqlQuery(*request, open));
    if (platform::sameText(eventId, u"sqle")) return replied(sharing::runSqlStatement(*request, open));
    if (platform::sameText(eventId, u"book")) return {.handled = !request->database.isEmpty()};
    return {};
}

}  // namespace

ScriptReply handleAppleEvent(const QString& eventClass, const QString& eventId, const QString& parameter,
                             const sharing::SqlOpener& open) {
    ScriptReply result;
    try {
        result = dispatch(eventClass, eventId, parameter, open ? open : sharing::SqlOpener(openForSender));
    } catch (...) {
        // A quit goes on; any other failure leaves the event not handled, its cause in the log and
        // in the reply, where the sender can read it.
        const QString cause = platform::currentFailure();
        platform::logFailure(u"Scripting request", cause);
        return {.handled = false,
                .reply = platform::withCause(QStringLiteral("The request could not be handled."), cause)};
    }
    return result;
}

}  // namespace ambrel::app

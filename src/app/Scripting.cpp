#include "app/Scripting.h"

#include "app/ShellCalls.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "desk/Asking.h"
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

// The desk's open: a database that does not open is told to the operator at the host, as every
// other road of the program does.
databaseutils::OpenDatabase openAtDesk(const QString& database) { return desk::dbopen(database); }

ScriptReply replied(const std::optional<QString>& reply) {
    if (!reply) return {};
    return {.handled = true, .reply = *reply};
}

ScriptReply dispatch(const QString& eventClass, const QString& eventId, const QString& parameter) {
    if (platform::sameText(eventClass, u"core") && platform::sameText(eventId, u"pdoz")) {
        return {.handled = !parameter.isEmpty()};
    }
    const std::optional<sharing::SqlRequest> request = sharing::parseSqlRequest(parameter);
    if (!request) return {.handled = true, .reply = QString::fromUtf16(kScriptSyntaxMessage)};
    if (platform::sameText(eventId, u"sqls"))
        return request->database.isEmpty() ? ScriptReply{} : replied(sharing::runSqlQuery(*request, openAtDesk));
    if (platform::sameText(eventId, u"sqle")) return replied(sharing::runSqlStatement(*request, openAtDesk));
    if (platform::sameText(eventId, u"book")) return {.handled = !request->database.isEmpty()};
    return {};
}

}  // namespace

ScriptReply handleAppleEvent(const QString& eventClass, const QString& eventId, const QString& parameter) {
    ScriptReply result;
    try {
        result = dispatch(eventClass, eventId, parameter);
    } catch (...) {
        // A quit goes on; any other failure leaves the event not handled.
        std::ignore = platform::currentFailure();
        return {};
    }
    return result;
}

}  // namespace ambrel::app

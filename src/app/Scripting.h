#pragma once

#include "sharing/SqlShare.h"

#include <QString>

// The requests that other programs send through the scripting interface: "sqls" runs a query and
// answers with its rows, "sqle" runs a statement and answers "OK" or the database's error. The
// parameter is "database|statement", or "database|first record|last record|statement" for a
// window of the rows. Only the program's own configured databases are served; any other name is
// not handled, so a sender can neither end the program nor reach another file. The statement is
// run exactly as sent: that is the service.
namespace ambrel::app {

struct ScriptReply {
    bool handled = false;
    QString reply;  // empty when the event sets no reply; a request that failed on the way is not
                    // handled and its reply says why
};

// `open` opens the named database for the sender (nothing given: the program's own opening, which
// shows nothing on the host's screen; tests put one that fails on purpose).
ScriptReply handleAppleEvent(const QString& eventClass, const QString& eventId, const QString& parameter,
                             const sharing::SqlOpener& open = {});

// The syntax message that a request of the wrong shape gets.
inline constexpr const char16_t* kScriptSyntaxMessage = sharing::kSqlSyntaxReply;

}  // namespace ambrel::app

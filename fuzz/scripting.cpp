// The scripting interface's requests: any class, ID and parameter get an answer without a fault,
// the program never quits for a sender, and no request reaches a file other than the program's own
// databases. The input holds up to eight requests, each three lines: class, ID and parameter.
#include "DatabaseSupport.h"
#include "FuzzSupport.h"

#include "app/Scripting.h"
#include "core/Init.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "sharing/SqlShare.h"

#include <QDir>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

using namespace ambrel;

namespace {

constexpr qsizetype kRequests = 8;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzzing::watchedDatabases();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::WatchedDatabases& s = fuzzing::freshWatchedDatabases();

    const QStringList lines = QString::fromUtf8(fuzzing::bytes(data, size)).split(u'\n');
    for (qsizetype at = 0; at < std::min(lines.size(), kRequests * 3); at += 3) {
        const QString parameter = lines.value(at + 2);
        app::ScriptReply reply;
        bool quit = false;
        try {
            const fuzzing::CurrentFolder inside(s.current.path());
            reply = app::handleAppleEvent(lines.value(at), lines.value(at + 1), parameter);
        } catch (const platform::QuitRequest&) {
            quit = true;
        }
        fuzzing::check(!quit, "a request never ends the program", parameter);
        fuzzing::check(!platform::quitRequested(), "a request never ends the program", parameter);
        fuzzing::check(reply.handled || reply.reply.isEmpty(), "a request not handled gets no reply", reply.reply);
        const std::optional<sharing::SqlRequest> request = sharing::parseSqlRequest(parameter);
        const QString id = lines.value(at + 1);
        if (request && sharing::ownDatabase(request->database) && request->statement.trimmed().isEmpty() &&
            (platform::sameText(id, u"sqls") || platform::sameText(id, u"sqle"))) {
            fuzzing::check(reply.reply == QString::fromUtf16(sharing::kNoStatementReply), "no statement is refused",
                           reply.reply);
        }

        fuzzing::checkNoOtherFiles(s);
    }
    return 0;
}

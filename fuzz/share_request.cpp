// The IP share's request lines: any bytes get a reply without a fault, the program never quits for
// a sender, and no request reaches a file other than the program's own databases. The same bytes
// as the share's allowed addresses: a setting that cannot be read whole lets nobody but this
// machine in, and IPv6 entries let no IPv4 machine in.
#include "DatabaseSupport.h"
#include "FuzzSupport.h"

#include "core/Init.h"
#include "net/AllowedPeers.h"
#include "platform/Application.h"
#include "sharing/SqlShare.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

using namespace ambrel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)fuzzing::watchedDatabases();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::WatchedDatabases& s = fuzzing::freshWatchedDatabases();

    const QString line = QString::fromUtf8(fuzzing::bytes(data, size));
    QString reply;
    bool quit = false;
    try {
        const fuzzing::CurrentFolder inside(s.current.path());
        reply = sharing::shareReply(line);
    } catch (const platform::QuitRequest&) {
        quit = true;
    }
    fuzzing::check(!quit && !platform::quitRequested(), "a request never ends the program", line);
    fuzzing::check(fuzzing::messages().isEmpty(), "nothing is shown on the host's screen", line);
    const std::optional<sharing::SqlRequest> request = sharing::parseSqlRequest(line);
    if (!request || !sharing::ownDatabase(request->database))
        fuzzing::check(!reply.isEmpty() && !reply.contains(u"OK"), "other names are no command", reply);
    else if (request->statement.trimmed().isEmpty())
        fuzzing::check(reply == QString::fromUtf16(sharing::kNoStatementReply), "no statement is refused", reply);

    fuzzing::checkNoOtherFiles(s);

    const net::AllowedPeers allowed = net::AllowedPeers::parse(line);
    fuzzing::check(allowed.allows(QHostAddress::LocalHost) && allowed.allows(QHostAddress::LocalHostIPv6),
                   "this machine is always allowed", line);
    // Only the IPv4-mapped prefix names IPv4 machines: a list of IPv6 networks lets in none.
    const bool onlyIPv6 = std::all_of(allowed.entries().begin(), allowed.entries().end(), [](const auto& entry) {
        return entry.network.protocol() == QAbstractSocket::IPv6Protocol;
    });
    if (onlyIPv6)
        fuzzing::check(!allowed.allows(QHostAddress(QStringLiteral("203.0.113.9"))) &&
                           !allowed.allows(QHostAddress(QStringLiteral("::ffff:203.0.113.9"))),
                       "IPv6 entries let no IPv4 machine in", line);
    if (allowed.damaged()) {
        fuzzing::check(!allowed.listsOthers() && !allowed.allows(QHostAddress(QStringLiteral("192.0.2.1"))) &&
                           !allowed.allows(QHostAddress(QStringLiteral("2001:db8::1"))),
                       "an unreadable setting allows this machine only", line);
    }
    return 0;
}

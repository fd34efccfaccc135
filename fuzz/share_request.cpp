// The IP share's request lines: any bytes get a reply without a fault, the program never quits for
// a sender, and no request reaches a file other than the program's own databases.
#include "DatabaseSupport.h"
#include "FuzzSupport.h"

#include "core/Init.h"
#include "platform/Application.h"
#include "sharing/SqlShare.h"

#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

using namespace ambrel;

namespace {

struct Setting {
    bool ready = false;
    QSet<QString> appEntries;
    QTemporaryDir current;  // where a relative file name would land
};

Setting& setting() {
    static Setting state;
    static const bool made = [] {
        const bool databases = fuzzing::makeDatabases({
            {init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values ('A1', 'Drill')")},
            {init::userbase, QStringLiteral("insert into users (userfield0, userfield1) values ('U1', 'Ann')")},
        });
        state.appEntries = fuzzing::entries(fuzzing::appFolder());
        state.ready = databases && state.current.isValid();
        return true;
    }();
    (void)made;
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)setting();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Setting& s = setting();
    fuzzing::check(s.ready, "the databases are made");
    fuzzing::restoreDatabases();
    fuzzing::clearMessages();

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

    QSet<QString> made = fuzzing::entries(fuzzing::appFolder()) - s.appEntries;
    for (auto entry = made.begin(); entry != made.end();)
        entry = fuzzing::databaseFile(*entry) ? made.erase(entry) : ++entry;
    fuzzing::check(made.isEmpty(), "no file but the program's databases is made", fuzzing::listed(made));
    const QSet<QString> elsewhere = fuzzing::entries(s.current.path());
    fuzzing::check(elsewhere.isEmpty(), "no file is made in the current folder", fuzzing::listed(elsewhere));
    return 0;
}

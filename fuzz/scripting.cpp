// The scripting interface's requests: any class, ID and parameter get an answer without a fault,
// the program never quits for a sender, and no request reaches a file other than the program's own
// databases. The input holds up to eight requests, each three lines: class, ID and parameter.
#include "DatabaseSupport.h"
#include "FuzzSupport.h"

#include "app/Scripting.h"
#include "core/Init.h"
#include "platform/Application.h"

#include <QDir>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

using namespace ambrel;

namespace {

constexpr qsizetype kRequests = 8;

struct Setting {
    bool ready = false;
    QSet<QString> appEntries;  // the application folder with its databases made
    QTemporaryDir current;     // the current folder, where a relative file name would land
};

// Made once, before the engine times the inputs: a record in each record table.
Setting& setting() {
    static Setting state;
    static const bool made = [] {
        const bool databases = fuzzing::makeDatabases({
            {init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values ('A1', 'Drill')")},
            {init::userbase, QStringLiteral("insert into users (userfield0, userfield1) values ('U1', 'Ann')")},
            {init::locbase, QStringLiteral("insert into locations (locfield0) values ('L1')")},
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

        QSet<QString> made = fuzzing::entries(fuzzing::appFolder()) - s.appEntries;
        for (auto entry = made.begin(); entry != made.end();)
            entry = fuzzing::databaseFile(*entry) ? made.erase(entry) : ++entry;
        fuzzing::check(made.isEmpty(), "no file but the program's databases is made", fuzzing::listed(made));
        const QSet<QString> elsewhere = fuzzing::entries(s.current.path());
        fuzzing::check(elsewhere.isEmpty(), "no file is made in the current folder", fuzzing::listed(elsewhere));
    }
    return 0;
}

/*
 * Makes the embedded databases once per process, keeps a copy of their files in a second temporary
 * folder and puts that copy back between inputs. The outcome and the copy live in one shared
 * state, which makeDatabases() fills and restoreDatabases() requires. A watched target calls
 * freshWatchedDatabases() before its input and checkNoOtherFiles() after it, which compares the
 * folders with the entries recorded at the start.
 */
#include "DatabaseSupport.h"

#include "FuzzSupport.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/upgrade/Setup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace ambrel::fuzzing {

namespace {

QStringList ownDatabases() { return {init::itemsbase, init::userbase, init::locbase, init::logbase, init::dispbase}; }

struct Made {
    bool done = false;
    bool ok = false;
    std::unique_ptr<QTemporaryDir> copy;
};

Made& made() {
    static Made state;
    return state;
}

// The start-up flags are set only around the creation and put back before its result is looked at,
// so a failure does not leave the process in its set-up state.
bool create(const QList<std::pair<QString, QString>>& statements) {
    startApplication();
    freshState();
    datastore::server = platform::DatabaseBackend::Embedded;
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    const bool created = databaseutils::initialisedatabasesA().ok();
    datastore::startingup = false;
    init::initialsetup = init::SetupState::Ready;
    if (!created) return false;
    for (const auto& [database, statement] : statements) {
        databaseutils::OpenDatabase db(database);
        if (!db || !databaseutils::datasqlexecute(*db, statement).ok()) return false;
        db.close();
    }
    // Connections are closed before the files are copied, so that no database is copied while
    // still open here.
    databaseutils::resetConnections();
    Made& state = made();
    state.copy = std::make_unique<QTemporaryDir>();
    if (!state.copy->isValid()) return false;
    for (const QString& name : ownDatabases()) {
        const QString file = databaseutils::embeddedPath(name);
        // A database without a file of its own is skipped, but a copy that fails makes the whole
        // set-up fail.
        if (QFileInfo::exists(file) && !QFile::copy(file, state.copy->filePath(QFileInfo(file).fileName())))
            return false;
    }
    return true;
}

}  // namespace

bool makeDatabases(const QList<std::pair<QString, QString>>& statements) {
    Made& state = made();
    if (!state.done) {
        // Set before the attempt, so a failure is remembered and not tried again. Statements
        // passed by a later call are ignored.
        state.done = true;
        state.ok = create(statements);
    }
    return state.ok;
}

void restoreDatabases() {
    Made& state = made();
    check(state.ok, "the databases are made");
    databaseutils::resetConnections();
    const QDir app(appFolder());
    for (const QString& entry : app.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // QFile::copy does not overwrite, so the old files must go first. Removing the journal
        // files too keeps an earlier input's changes from being applied to the restored database.
        if (databaseFile(entry)) QFile::remove(app.filePath(entry));
    }
    const QDir copy(state.copy->path());
    for (const QString& file : copy.entryList(QDir::Files)) {
        check(QFile::copy(copy.filePath(file), app.filePath(file)), "a database is put back", file);
    }
}

bool databaseFile(const QString& relative) {
    const QDir app(appFolder());
    for (const QString& name : ownDatabases()) {
        const QString file = app.relativeFilePath(databaseutils::embeddedPath(name));
        // The empty suffix matches the database itself, the others the files beside it. The match
        // is exact, so a longer name that merely starts the same is not accepted.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            if (relative == file + QLatin1String(suffix)) return true;
        }
    }
    return false;
}

WatchedDatabases& watchedDatabases() {
    static WatchedDatabases watched;
    static const bool made = [] {
        const bool databases = makeDatabases({
            {init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield1) values ('A1', 'Drill')")},
            {init::userbase, QStringLiteral("insert into users (userfield0, userfield1) values ('U1', 'Ann')")},
            {init::locbase, QStringLiteral("insert into locations (locfield0) values ('L1')")},
        });
        // Taken after the databases are made, so that whatever the set-up itself left in the
        // folder is not blamed on an input.
        watched.appEntries = entries(appFolder());
        watched.ready = databases && watched.current.isValid();
        return true;
    }();
    (void)made;
    return watched;
}

const WatchedDatabases& freshWatchedDatabases() {
    const WatchedDatabases& watched = watchedDatabases();
    check(watched.ready, "the databases are made");
    restoreDatabases();
    clearMessages();
    return watched;
}

void checkNoOtherFiles(const WatchedDatabases& watched) {
    QSet<QString> made = entries(appFolder()) - watched.appEntries;
    // erase() returns the next entry, so the iterator is advanced only when the name is kept. What
    // remains is new and no database file.
    for (auto entry = made.begin(); entry != made.end();) entry = databaseFile(*entry) ? made.erase(entry) : ++entry;
    check(made.isEmpty(), "no file but the program's databases is made", listed(made));
    const QSet<QString> elsewhere = entries(watched.current.path());
    check(elsewhere.isEmpty(), "no file is made in the current folder", listed(elsewhere));
}

}  // namespace ambrel::fuzzing

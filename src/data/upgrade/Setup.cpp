/*
 * Makes the configured databases usable at start-up. The stages of a run depend on their order:
 * the shared connection is opened where the dialect has one, missing databases are created while a
 * set-up is asked for, a back end without files must then show its databases, and last the tables
 * are brought up to date. Notes gathered on the way travel with the outcome, be it a success or a
 * failure. What was made, found or changed goes into one report kept for the whole process, which
 * is turned into sentences when asked for.
 */
#include "data/upgrade/Setup.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/SqlDialect.h"
#include "data/upgrade/DatabaseUpgrade.h"
#include "platform/Application.h"
#include "platform/Text.h"

#include <QStringList>

namespace ambrel::databaseutils {

namespace {

// Ties the setting that names a database to the tables kept in it. The name is a pointer, so the
// setting is read when the role is used, not copied when the list is built.
struct DatabaseRole {
    const QString* name;
    QString word;  // in "Could not create <word> database table", and the part of the schema version
    QStringList tableKeys;
};

QList<DatabaseRole> databaseRoles() {
    return {{&init::itemsbase,
             QStringLiteral("items"),
             {QStringLiteral("items"), QStringLiteral("bookeditems"), QStringLiteral("stockmarks"),
              QStringLiteral("changeditems"), QStringLiteral("stockruns"), QStringLiteral("stockentries")}},
            {&init::userbase,
             QStringLiteral("users"),
             {QStringLiteral("users"), QStringLiteral("bookedusers"), QStringLiteral("changedusers")}},
            {&init::locbase, QStringLiteral("locations"), {QStringLiteral("locations")}},
            {&init::logbase,
             QStringLiteral("log"),
             {QStringLiteral("log"), QStringLiteral("curlist"), QStringLiteral("loclist"), QStringLiteral("complist"),
              QStringLiteral("reservelist"), QStringLiteral("depositlist"), QStringLiteral("pendingitems"),
              QStringLiteral("dispnumber"), QStringLiteral("pendingchanges"), QStringLiteral("logmarks")}}};
}

// One object for the whole process: each run overwrites it, so a reference got from lastSetUp
// shows the newest run, not the one it was taken after.
SetUpReport& report() {
    static SetUpReport last;
    return last;
}

// Several settings may hold the same database name; it is then told once in a list.
void add(QStringList& names, const QString& name) {
    if (!names.contains(name)) names.append(name);
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList& names) {
    // No names give an empty text and one name gives itself; from two on, the last is set apart by
    // "and".
    if (names.size() < 2) return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

// A failure to open the shared connection is only noted here and the run goes on; whether the
// databases can be reached is decided by the check further down.
platform::Status setUpDatabases() {
    report() = {};
    platform::Status notes = platform::Status::success();
    const SqlDialect* dialect = SqlDialect::configured();
    if (dialect != nullptr && dialect->sharedConnection) notes.note(openODBCdb());
    const bool settingUp = init::initialsetup == init::SetupState::CreateDatabases;
    if (settingUp) {
        for (const DatabaseRole& role : databaseRoles()) {
            const QString& name = *role.name;
            if (const Presence there = dbdatabaseexists(name); there) {
                add(report().found, name);
                continue;
            } else {
                notes.note(there.notes).note(createnewdb(name));
            }
            // Asks the back end again instead of judging by what createnewdb returned, whose
            // messages are kept in the notes either way. Databases made earlier in the loop stay,
            // so a repeated set-up finds them and goes on from there.
            if (const Presence made = dbdatabaseexists(name); !made) {
                notes.note(made.notes);
                // The caller is refused and the program goes on: the databases can be set up
                // again from the settings window.
                return platform::Status::failure(
                           platform::Code::Unavailable,
                           QStringLiteral("Could not create ") + role.word + QStringLiteral(" database table"))
                    .after(notes);
            }
            add(report().made, name);
        }
    }
    if (dialect != nullptr && !dialect->fileBased) {
        for (const QString* name : {&init::itemsbase, &init::userbase, &init::logbase, &init::locbase}) {
            if (const Presence there = dbdatabaseexists(*name); !there) {
                // With its cause: the server's words, or the database it lacks where nothing told
                // before says why (a shared connection that could not be opened).
                QString cause = there.notes.messages().join(u'\n');
                // The plain sentence is used only when neither this check nor an earlier stage
                // left a message; otherwise it would stand beside the real cause.
                if (cause.isEmpty() && notes.messages().isEmpty()) {
                    cause = QStringLiteral("The database ") + *name + QStringLiteral(" is not on the server.");
                }
                return platform::Status::failure(
                           platform::Code::Unavailable,
                           platform::withCause(QStringLiteral("One or more of the databases cannot be reached, please "
                                                              "check database settings in preferences and try again"),
                                               cause))
                    .after(notes);
            }
        }
    }
    // At every start, not only at a set-up: a database that an earlier version left gets what this
    // version's tables have. The database server keeps its tables its own way: they are sent only
    // when they are set up.
    if (dialect == nullptr || (dialect->backend == platform::DatabaseBackend::Server && !settingUp)) return notes;
    for (const DatabaseRole& role : databaseRoles()) {
        // A file that is missing outside a set-up is passed over without a note. Other back ends
        // need no such test, as an unreachable database has already ended the run above.
        if (dialect->fileBased && !dbdatabaseexists(*role.name)) continue;
        DatabaseUpgrade done;
        notes.note(bringUpToDate(*role.name, role.word, role.tableKeys, &done));
        // The tables of a database made in this run are new as well, so it is reported as made and
        // not also as changed.
        if (!done.changes.isEmpty() && !report().made.contains(*role.name)) add(report().changed, *role.name);
    }
    return notes;
}

}  // namespace

// Tells the made databases first, then the changed, then those found as they should be. With a, b
// and c found and b changed, b gets the sentence about updated tables, and "a and c" the one about
// databases already there.
QString SetUpReport::text() const {
    QStringList sentences;
    if (!made.isEmpty()) {
        sentences.append((made.size() == 1 ? QStringLiteral("The database %1 was made, with its tables.")
                                           : QStringLiteral("The databases %1 were made, with their tables."))
                             .arg(listed(made)));
    }
    QStringList unchanged;
    for (const QString& name : found) {
        if (!changed.contains(name)) unchanged.append(name);
    }
    if (!changed.isEmpty()) {
        sentences.append(
            (changed.size() == 1
                 ? QStringLiteral("The database %1 was there already; its tables were brought up to date.")
                 : QStringLiteral("The databases %1 were there already; their tables were brought up to date."))
                .arg(listed(changed)));
    }
    if (!unchanged.isEmpty()) {
        sentences.append((unchanged.size() == 1
                              ? QStringLiteral("The database %1 was there already, with its tables.")
                              : QStringLiteral("The databases %1 were there already, with their tables."))
                             .arg(listed(unchanged)));
    }
    return sentences.join(u' ');
}

const SetUpReport& lastSetUp() { return report(); }

// Searches the same role list that the set-up uses, so a table key added there is known here too:
// "stockruns" gives "items".
QString schemaPartOf(QStringView tableKey) {
    for (const DatabaseRole& role : databaseRoles()) {
        for (const QString& key : role.tableKeys) {
            if (platform::sameText(key, tableKey)) return role.word;
        }
    }
    return {};
}

// Failures that come back as a status go to the caller, and the program runs on; only an exception
// ends it. The handler returns no value, so it relies on quit not coming back.
platform::Status initialisedatabasesA() {
    try {
        return setUpDatabases();
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::quit(0, platform::Status::failure(platform::withCause(
                              QStringLiteral("Unable to connect to databases, quitting Ambrel, please check settings "
                                             "and try again"),
                              cause)));
    }
}

}  // namespace ambrel::databaseutils

/*
 * Brings the four databases into a usable state and reports the outcome as one status. The
 * configured dialect steers the path: a shared connection is opened first, then missing databases
 * and their tables are created when the setup state asks for it, then server back ends are checked
 * for reach, and otherwise existing tables are fitted. Steps that fail without stopping the run
 * are gathered as notes and travel with the result. An exception from any step ends the program
 * instead.
 */
#include "data/Setup.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/SchemaUpgrade.h"
#include "data/SqlDialect.h"
#include "platform/Application.h"

#include <QStringList>

namespace ambrel::databaseutils {

namespace {

struct DatabaseRole {
    // Points at the setting itself, so the name is read when the role is used.
    const QString* name;
    QString word;  // in "Could not create <word> database table"
    QStringList tableKeys;
};

QList<DatabaseRole> databaseRoles() {
    return {{&init::itemsbase, QStringLiteral("items"), {QStringLiteral("items"), QStringLiteral("bookeditems")}},
            {&init::userbase, QStringLiteral("users"), {QStringLiteral("users"), QStringLiteral("bookedusers")}},
            {&init::locbase, QStringLiteral("locations"), {QStringLiteral("locations")}},
            {&init::logbase,
             QStringLiteral("log"),
             {QStringLiteral("log"), QStringLiteral("curlist"), QStringLiteral("loclist"), QStringLiteral("complist"),
              QStringLiteral("reservelist"), QStringLiteral("depositlist"), QStringLiteral("pendingitems"),
              QStringLiteral("dispnumber")}}};
}

// The shared connection has to come first, because on such a dialect every later open by name is
// handed that one connection.
platform::Status setUpDatabases() {
    platform::Status notes = platform::Status::success();
    const SqlDialect* dialect = SqlDialect::configured();
    if (dialect != nullptr && dialect->sharedConnection) notes.note(openODBCdb());
    if (init::initialsetup == init::SetupState::CreateDatabases) {
        for (const DatabaseRole& role : databaseRoles()) {
            const QString& name = *role.name;
            if (const Presence there = dbdatabaseexists(name); !there) {
                notes.note(there.notes).note(createnewdb(name));
                // The outcome of the creation is only noted; the second look decides. If the log
                // database stays missing, items, users and locations already have their tables,
                // and the message reads "Could not create log database table".
                if (const Presence made = dbdatabaseexists(name); !made) {
                    notes.note(made.notes);
                    // The caller is refused and the program goes on: the databases can be set up
                    // again from the settings window.
                    return platform::Status::failure(
                               platform::Code::Unavailable,
                               QStringLiteral("Could not create ") + role.word + QStringLiteral(" database table"))
                        .after(notes);
                }
            }
            // Runs for databases that were already there too, so a repeated set-up goes on to
            // their tables.
            for (const QString& key : role.tableKeys) notes.note(dbcreatetablesB(name, key));
        }
    }
    if (dialect != nullptr && !dialect->fileBased) {
        for (const QString* name : {&init::itemsbase, &init::userbase, &init::logbase, &init::locbase}) {
            if (const Presence there = dbdatabaseexists(*name); !there) {
                return platform::Status::failure(
                           platform::Code::Unavailable,
                           QStringLiteral("One or more of the databases cannot be reached, please check database "
                                          "settings in preferences and try again"))
                    .after(notes.note(there.notes));
            }
        }
    }
    // The tables of an earlier version get their wide key columns and their indexes at each start.
    if (dialect != nullptr && init::initialsetup != init::SetupState::CreateDatabases) {
        for (const DatabaseRole& role : databaseRoles()) {
            // Only files need this look: on the other back ends the check above has already
            // returned if one of the four was missing.
            if (dialect->fileBased && !dbdatabaseexists(*role.name)) continue;
            for (const QString& key : role.tableKeys) notes.note(fitExistingTable(*role.name, key));
        }
    }
    return notes;
}

}  // namespace

platform::Status initialisedatabasesA() {
    try {
        return setUpDatabases();
    } catch (...) {
        // Taken inside the handler, while the exception is still the current one.
        const QString cause = platform::currentFailure();
        platform::quit(0, platform::Status::failure(platform::withCause(
                              QStringLiteral("Unable to connect to databases, quitting Ambrel, please check settings "
                                             "and try again"),
                              cause)));
    }
}

}  // namespace ambrel::databaseutils

#include "data/Setup.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/SchemaUpgrade.h"
#include "data/SqlDialect.h"
#include "platform/Application.h"
#include "platform/Responder.h"

#include <QStringList>

namespace ambrel::databaseutils {

namespace {

struct DatabaseRole {
    const QString* name;
    QString word;  // in "Could not create <word> database table"
    QStringList tableKeys;
};

QList<DatabaseRole> databaseRoles() {
    return {{&init::itemsbase, QStringLiteral("items"), {QStringLiteral("items")}},
            {&init::userbase, QStringLiteral("users"), {QStringLiteral("users")}},
            {&init::locbase, QStringLiteral("locations"), {QStringLiteral("locations")}},
            {&init::logbase,
             QStringLiteral("log"),
             {QStringLiteral("log"), QStringLiteral("curlist"), QStringLiteral("loclist"), QStringLiteral("complist"),
              QStringLiteral("reservelist"), QStringLiteral("depositlist"), QStringLiteral("pendingitems")}}};
}

bool setUpDatabases() {
    const SqlDialect* dialect = SqlDialect::configured();
    if (dialect != nullptr && dialect->sharedConnection) openODBCdb();
    if (init::initialsetup == init::SetupState::CreateDatabases) {
        for (const DatabaseRole& role : databaseRoles()) {
            const QString& name = *role.name;
            if (!dbdatabaseexists(name)) {
                createnewdb(name);
                if (!dbdatabaseexists(name)) {
                    platform::responder().message(QStringLiteral("Could not create ") + role.word +
                                                  QStringLiteral(" database table"));
                    platform::quit(0);
                }
            }
            for (const QString& key : role.tableKeys) dbcreatetablesB(name, key);
        }
    }
    if (dialect != nullptr && !dialect->fileBased) {
        for (const QString* name : {&init::itemsbase, &init::userbase, &init::logbase, &init::locbase}) {
            if (!dbdatabaseexists(*name)) {
                platform::responder().message(
                    QStringLiteral("One or more of the databases cannot be reached, please check database settings in "
                                   "preferences and try again"));
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool initialisedatabasesA() {
    try {
        return setUpDatabases();
    } catch (...) {
        const QString cause = platform::currentFailure();
        platform::responder().message(platform::withCause(
            QStringLiteral("Unable to connect to databases, quitting Ambrel, please check settings and try again"),
            cause));
        platform::quit(0);
    }
}

}  // namespace ambrel::databaseutils

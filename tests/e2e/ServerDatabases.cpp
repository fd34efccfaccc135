/*
 * Moves this process's global database settings onto a MariaDB server under unique names, and
 * writes the same names into the settings files of an application folder. The globals carry the
 * names between the steps, so makeServerDatabases() has to run before serverDatabasesAt() or
 * dropServerDatabases().
 */
#include "ServerDatabases.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/TestDatabases.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace ambrel::e2e {

using namespace Qt::StringLiterals;

void makeServerDatabases(const testing::MariaDb& server) {
    datastore::server = platform::DatabaseBackend::MySql;
    datastore::host = server.hostAndPort();
    datastore::dbusername = server.user();
    datastore::dbpassword = server.password();
    // Each new name is derived from the current one and replaces it, before setUpDatabases() runs.
    for (QString* name : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase, &init::dispbase}) {
        *name = testing::uniqueDatabaseName(*name);
    }
    testing::setUpDatabases();
    databaseutils::resetConnections();
}

void dropServerDatabases(testing::MariaDb& server) {
    for (const QString* name : {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase}) {
        server.exec(u"drop database if exists `%1`"_s.arg(*name));
    }
}

Connection serverDatabasesAt(const QString& host) {
    return {.host = host,
            .items = init::itemsbase,
            .users = init::userbase,
            .log = init::logbase,
            .disp = init::dispbase,
            .loc = init::locbase};
}

// A failed ASSERT returns from this function only, so a caller has to check HasFatalFailure()
// before going on.
void writeConnection(const QString& home, const Connection& connection, const testing::MariaDb& server) {
    const QString preferences = QDir(home).filePath(u"Preferences"_s);
    ASSERT_TRUE(QDir().mkpath(preferences));
    const Connection& c = connection;
    // The lines carry no keys, only their position: items is the 4th and 10th, loc the 11th and
    // 12th, and the empty strings keep blank lines in place.
    const QStringList settings = {c.host,  u"1"_s, QString(), c.items, c.users, c.log,     c.disp,
                                  c.users, c.log,  c.items,   c.loc,   c.loc,   QString(), u"0"_s};
    for (const auto& [file, lines] : {std::pair{u"AMdbase.prf"_s, settings},
                                      std::pair{u"AMdbasep.prf"_s, QStringList{server.user(), server.password()}}}) {
        QFile out(QDir(preferences).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((lines.join(u'\n') + u'\n').toUtf8());
    }
}

}  // namespace ambrel::e2e

#include "data/Connections.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "data/Gateway.h"
#include "data/ServerClient.h"
#include "data/SqlDialect.h"
#include "data/server/TcpServerClient.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/SqlDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ambrel::databaseutils {

namespace {

using platform::DatabaseBackend;
using platform::responder;
using platform::SqlDatabase;

// The error number of MySQL's answer to a database that does not exist (ER_BAD_DB_ERROR).
constexpr int kMySqlUnknownDatabase = 1049;
// How long a statement on an embedded file waits for another connection to let go of it.
constexpr int kEmbeddedBusyMilliseconds = 250;

struct HostAndPort {
    QString host;
    int port = 0;
};

// "host", "host:3307", "[::1]:3307"; a bare IPv6 address keeps its colons.
HostAndPort splitHost(const QString& text) {
    static const QRegularExpression withPort(QStringLiteral("^(\\[[^\\]]*\\]|[^:]*):(\\d{1,5})$"));
    const QRegularExpressionMatch match = withPort.match(text.trimmed());
    if (!match.hasMatch()) return {text.trimmed(), 0};
    QString host = match.captured(1);
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
    return {host, match.captured(2).toInt()};
}

void reportNoAccess(const QString& text) {
    if (!datastore::startingup) responder().message(text);
}

}  // namespace

QString embeddedPath(const QString& name) {
    return platform::appPath(datastore::datalocation + name + QStringLiteral(".amb"));
}

Connection dbopen(const QString& name) {
    switch (datastore::server) {
        case 0:
            return openrealdb(name);
        case 1: {
            Connection db = openMYSQLDatabase(datastore::host, name, datastore::dbusername, datastore::dbpassword);
            if (!db) reportNoAccess(QStringLiteral("Cannot access database(s). Please check access privileges"));
            return db;
        }
        case 2: {
            Connection db = datastore::dbg1;
            if (!db) reportNoAccess(QStringLiteral("Cannot access database(s). Please check access privileges"));
            return db;
        }
        case 3: {
            Connection db = openAMServDatabase(datastore::host, name, datastore::dbusername, datastore::dbpassword);
            if (!db) {
                reportNoAccess(QStringLiteral("Cannot access database(s). Please check database connection settings"));
            }
            return db;
        }
        default:
            return nullptr;
    }
}

void dbclose(const Connection& db) {
    if (!db) return;
    // A connection keeps the back end it was made for, whatever the settings say meanwhile.
    if (db->backend() == DatabaseBackend::Embedded || db->backend() == DatabaseBackend::MySql) db->close();
}

bool dbdatabaseexists(const QString& name) {
    switch (datastore::server) {
        case 0: {
            const QFileInfo file(embeddedPath(name));
            return !file.fileName().isEmpty() && file.exists();
        }
        case 1:
        case 2:
        case 3: {
            const Connection db = dbopen(name);
            if (!db) return false;
            dbclose(db);
            return true;
        }
        default:
            return false;
    }
}

void createnewdb(const QString& name) {
    switch (datastore::server) {
        case 0:
            if (const Connection db = newrealdb(name)) dbclose(db);
            break;
        case 1:
            if (const Connection db =
                    openMYSQLDatabase(datastore::host, QString(), datastore::dbusername, datastore::dbpassword)) {
                datasqlexecute(*db, QStringLiteral("create database ") + db->quoteIdentifier(name) +
                                        SqlDialect::of(1, 0).createDatabaseOptions);
                dbclose(db);
            }
            break;
        case 2:
            if (const Connection db =
                    openodbcdatabaseI(datastore::host, QString(), datastore::dbusername, datastore::dbpassword)) {
                datasqlexecute(*db, QStringLiteral("create database ") + db->quoteIdentifier(name));
                dbclose(db);
            }
            break;
        default:
            break;
    }
}

Connection openrealdb(const QString& name) {
    const QString path = embeddedPath(name);
    auto db = std::make_shared<SqlDatabase>(platform::SqlDatabaseOptions{
        .backend = DatabaseBackend::Embedded, .file = path, .busyTimeoutMilliseconds = kEmbeddedBusyMilliseconds});
    for (int attempt = 0; attempt < kEmbeddedOpenAttempts; ++attempt) {
        if (db->connect()) return db;
        if (attempt + 1 < kEmbeddedOpenAttempts) {
            for (int pump = 0; pump < kPumpsBetweenAttempts; ++pump) platform::doEvents();
        }
    }
    // A file that another connection holds is readable all the same, so the back end's own answer
    // (busy or locked) tells "in use" apart from "damaged"; a file that cannot even be read is in
    // use too (or gone).
    bool inUse = db->errorIsBusy();
    if (!inUse) {
        QFile file(path);
        inUse = !file.open(QIODevice::ReadOnly);
    }
    // Set before anything else runs, so that the quit-time backup leaves the files alone.
    dontbackup = true;
    responder().message(QStringLiteral("The database ") + name +
                        (inUse ? QStringLiteral(" couldn't be opened. It is probably in use by something else, "
                                                "restart and try again.")
                               : QStringLiteral(" couldn't be opened. It is probably damaged. Restore from backup.")));
    platform::quit(0);
}

Connection newrealdb(const QString& name) {
    auto db = std::make_shared<SqlDatabase>(
        platform::SqlDatabaseOptions{.backend = DatabaseBackend::Embedded,
                                     .file = embeddedPath(name),
                                     .createFile = true,
                                     .busyTimeoutMilliseconds = kEmbeddedBusyMilliseconds});
    if (db->connect()) return db;
    responder().message(QStringLiteral("Database ") + name + QStringLiteral(" not created"));
    return nullptr;
}

Connection openMYSQLDatabase(const QString& host, const QString& databaseName, const QString& userName,
                             const QString& password) {
    if (userName.trimmed().isEmpty() || password.trimmed().isEmpty()) {
        responder().message(
            QStringLiteral("A user name and password must be entered, please enter these and try again"));
        return nullptr;
    }
    const HostAndPort server = splitHost(host);
    auto db = std::make_shared<SqlDatabase>(platform::SqlDatabaseOptions{.backend = DatabaseBackend::MySql,
                                                                         .host = server.host,
                                                                         .port = server.port,
                                                                         .databaseName = databaseName,
                                                                         .userName = userName,
                                                                         .password = password,
                                                                         .connectTimeoutSeconds = 30});
    if (db->connect()) return db;
    // Only a database that does not exist yet goes unreported (the set-up then creates it); an
    // unknown host is a wrong setting the operator must see.
    if (db->errorCode() != kMySqlUnknownDatabase) {
        responder().message(db->errorMessage() + QStringLiteral(" Cannot access MySQL database ") + databaseName +
                            QStringLiteral(". Please check access privileges and try again"));
    }
    return nullptr;
}

void openODBCdb() {
    auto db = std::make_shared<SqlDatabase>(
        platform::SqlDatabaseOptions{.backend = DatabaseBackend::Odbc,
                                     .dataSource = datastore::host4,
                                     .textAsUtf8Bytes = SqlDialect::current().textAsUtf8Bytes});
    if (db->connect()) {
        datastore::dbg1 = db;
        return;
    }
    responder().message(db->errorMessage() + QStringLiteral("Cannot access ODBC database. ") + datastore::host4 +
                        QStringLiteral("  Please check access privileges"));
}

Connection openodbcdatabaseI(const QString& host, const QString&, const QString&, const QString&) {
    auto db = std::make_shared<SqlDatabase>(
        platform::SqlDatabaseOptions{.backend = DatabaseBackend::Odbc,
                                     .dataSource = host,
                                     .textAsUtf8Bytes = SqlDialect::current().textAsUtf8Bytes});
    if (!db->connect()) {
        responder().message(db->errorMessage() + QStringLiteral("5 Cannot access ODBC database. ") + host +
                            QStringLiteral(" Please check access settings"));
        return nullptr;
    }
    if (auto probe = db->select(QStringLiteral("select * from items"))) {
        probe->close();
        return db;
    }
    const QString tail = QStringLiteral(" Cannot access database(s). Please check access privileges and connection");
    responder().message(db->errorCode() != 0 ? db->errorMessage() + tail : tail);
    db->close();
    return nullptr;
}

Connection openAMServDatabase(const QString& host, const QString& databaseName, const QString& userName,
                              const QString& password) {
    return serverClient().open(host, databaseName, userName, password);
}

void resetConnections() {
    datastore::dbg1.reset();
    setServerClient(nullptr);
    TcpServerClient::shared().reset();
    setStatementTrace({});
}

}  // namespace ambrel::databaseutils

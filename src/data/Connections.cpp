#include "data/Connections.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "data/ConnectionPool.h"
#include "data/Gateway.h"
#include "data/ServerClient.h"
#include "data/SqlDialect.h"
#include "data/server/TcpServerClient.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/SqlDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>

#include <tuple>

namespace ambrel::databaseutils {

namespace {

using platform::DatabaseBackend;
using platform::SqlDatabase;
using platform::Status;

// The error number of MySQL's answer to a database that does not exist (ER_BAD_DB_ERROR).
constexpr int kMySqlUnknownDatabase = 1049;
// How long a statement on an embedded file waits for another connection to let go of it (Wait): a
// bounded wait as long as the begin of a write transaction's; a brief one well inside what an
// operator notices of a window.
constexpr int kEmbeddedBusyMilliseconds = 5000;
constexpr int kEmbeddedBriefMilliseconds = 50;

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

// A refused open, told once: the opener's words with their cause, or outside start-up the back
// end's own line where the opener had none (a database that is not there).
Connection refused(const Connection& opened, const QString& noAccess) {
    Status status = opened.status();
    if (!datastore::startingup && status.messages().isEmpty()) status.note(noAccess);
    return status;
}

// The connection settings in force, as one text: a kept connection serves only under the settings it
// was made with. The password enters only as its hash.
QString connectionSettings() {
    // Every open and close asks: the text is made again only when a setting changes.
    struct Made {
        int server = -1;
        int type = -1;
        QString host;
        QString user;
        QString password;
        QString location;
        QString folder;
        QString text;
    };
    thread_local Made made;
    const QString folder = platform::appFolder();
    if (made.server != int(datastore::server) || made.type != int(servertype) || made.host != datastore::host ||
        made.user != datastore::dbusername || made.password != datastore::dbpassword ||
        made.location != datastore::datalocation || made.folder != folder) {
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(datastore::dbpassword.toUtf8(), QCryptographicHash::Sha256).toHex());
        made = {.server = int(datastore::server),
                .type = int(servertype),
                .host = datastore::host,
                .user = datastore::dbusername,
                .password = datastore::dbpassword,
                .location = datastore::datalocation,
                .folder = folder,
                .text = QString::number(int(datastore::server)) + u'\n' + QString::number(int(servertype)) + u'\n' +
                        datastore::host + u'\n' + datastore::dbusername + u'\n' + hash + u'\n' +
                        datastore::datalocation + u'\n' + folder};
    }
    return made.text;
}

// The absolute path of a database's file, made once for the folders in force.
QString absoluteEmbeddedPath(const QString& name) {
    thread_local QString location;
    thread_local QString folder;
    thread_local QHash<QString, QString> paths;
    const QString appFolder = platform::appFolder();
    if (location != datastore::datalocation || folder != appFolder) {
        location = datastore::datalocation;
        folder = appFolder;
        paths.clear();
    }
    auto found = paths.constFind(name);
    if (found == paths.cend()) found = paths.insert(name, QFileInfo(embeddedPath(name)).absoluteFilePath());
    return *found;
}

// The embedded open (openrealdb), with the wait of its statements.
Connection openEmbedded(const QString& name, Wait wait);

ConnectionTarget connectionTarget(const SqlDialect& dialect, const QString& name, Wait wait) {
    ConnectionTarget target{.key = QString::number(int(dialect.kind)) + u'\n', .settings = connectionSettings()};
    if (dialect.fileBased) {
        const QString path = absoluteEmbeddedPath(name);
        // Kept apart from those that wait a few seconds.
        if (wait == Wait::Brief) target.key += QStringLiteral("brief\n");
        target.key += path;
        if (const auto file = platform::fileIdentity(path)) {
            target.stamp = QString::number(file->device) + u':' + QString::number(file->inode);
        }
    } else {
        target.key += name;
    }
    return target;
}

}  // namespace

QString embeddedPath(const QString& name) {
    return platform::appPath(datastore::datalocation + name + QStringLiteral(".amb"));
}

Connection dbopen(const QString& name, Wait wait) {
    const SqlDialect* dialect = SqlDialect::configured();
    if (dialect == nullptr) return Status::failure(platform::Code::Unavailable, QString());
    if (!dialect->fileBased) wait = Wait::Bounded;
    if (!dialect->reusable) {
        Connection db = dialect->open(name);
        if (!db) return refused(db, dialect->noAccess);
        return db;
    }
    ConnectionTarget target = connectionTarget(*dialect, name, wait);
    if (std::shared_ptr<platform::Database> kept = lendKeptConnection(target)) return kept;
    Connection db = wait == Wait::Brief ? openEmbedded(name, wait) : dialect->open(name);
    if (!db) return refused(db, dialect->noAccess);
    return lendNewConnection(db.value(), std::move(target));
}

void dbclose(const std::shared_ptr<platform::Database>& db) {
    if (!db) return;
    if (auto* lent = dynamic_cast<LentConnection*>(db.get())) {
        giveBack(*lent, connectionSettings());
        return;
    }
    // A connection keeps the back end it was made for, whatever the settings say meanwhile.
    if (!SqlDialect::of(db->backend()).sharedConnection) db->close();
}

Presence dbdatabaseexists(const QString& name) {
    const SqlDialect* dialect = SqlDialect::configured();
    if (dialect == nullptr) return {};
    if (dialect->fileBased) {
        const QFileInfo file(embeddedPath(name));
        return {.exists = !file.fileName().isEmpty() && file.exists()};
    }
    const OpenDatabase db(name);
    // A database that is merely missing is no failure: the set-up goes on to make it.
    if (!db && db.status().code() == platform::Code::NotFound) return {};
    if (!db) return {.notes = Status::success().note(db.status())};
    return {.exists = true};
}

Status createnewdb(const QString& name) {
    const SqlDialect* dialect = SqlDialect::configured();
    if (dialect == nullptr) return Status::success();
    // Nothing kept may stand for a database made anew under its name.
    dropKeptConnections();
    if (dialect->fileBased) {
        const OpenDatabase db(newrealdb(name));
        return db ? Status::success() : db.status();
    }
    if (dialect->serverLogOn == nullptr) return Status::success();
    const OpenDatabase db(dialect->serverLogOn());
    if (!db) return db.status();
    // The caller finds the database missing after a refusal.
    return datasqlexecute(
        *db, QStringLiteral("create database ") + db->quoteIdentifier(name) + dialect->createDatabaseOptions);
}

Connection openrealdb(const QString& name) { return openEmbedded(name, Wait::Bounded); }

namespace {

Connection openEmbedded(const QString& name, Wait wait) {
    const QString path = embeddedPath(name);
    // A missing file is never made here (only the set-up makes databases), and waiting for it is
    // pointless.
    if (!QFileInfo::exists(path)) {
        return Status::failure(platform::Code::NotFound,
                               platform::withCause(QStringLiteral("The database ") + name +
                                                       QStringLiteral(" couldn't be opened. Its file is missing."),
                                                   QFileInfo(path).absoluteFilePath()));
    }
    platform::SqlDatabaseOptions options = SqlDialect::of(DatabaseBackend::Embedded).connectionOptions();
    options.file = path;
    const bool brief = wait == Wait::Brief;
    options.busyTimeoutMilliseconds = brief ? kEmbeddedBriefMilliseconds : kEmbeddedBusyMilliseconds;
    if (brief) options.transactionBusyTimeoutMilliseconds = kEmbeddedBriefMilliseconds;
    auto db = std::make_shared<SqlDatabase>(std::move(options));
    // A brief open is tried once, and is tried again later by its caller.
    const int attempts = brief ? 1 : kEmbeddedOpenAttempts;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (db->connect()) return db;
        if (attempt + 1 < attempts) {
            for (int pump = 0; pump < kPumpsBetweenAttempts; ++pump) platform::doEvents();
        }
    }
    if (brief) return Status::failure(platform::Code::Unavailable, db->errorMessage());
    // A file that another connection holds is readable all the same, so the back end's own answer
    // (busy or locked) tells "in use" apart from "damaged"; a file that cannot even be read is in
    // use too.
    bool inUse = db->errorIsBusy();
    if (!inUse) {
        QFile file(path);
        inUse = !file.open(QIODevice::ReadOnly);
    }
    // The quit-time backup leaves such files alone. The program goes on: the caller is refused.
    dontbackup = true;
    return Status::failure(
        platform::Code::Unavailable,
        platform::withCause(QStringLiteral("The database ") + name +
                                (inUse ? QStringLiteral(" couldn't be opened. It is probably in use by "
                                                        "something else, restart and try again.")
                                       : QStringLiteral(" couldn't be opened. It is probably damaged. "
                                                        "Restore from backup.")),
                            db->errorMessage()));
}

}  // namespace

Connection newrealdb(const QString& name) {
    dropKeptConnections();
    platform::SqlDatabaseOptions options = SqlDialect::of(DatabaseBackend::Embedded).connectionOptions();
    options.file = embeddedPath(name);
    options.createFile = true;
    options.busyTimeoutMilliseconds = kEmbeddedBusyMilliseconds;
    auto db = std::make_shared<SqlDatabase>(std::move(options));
    if (db->connect()) return db;
    return Status::failure(
        platform::withCause(QStringLiteral("Database ") + name + QStringLiteral(" not created"), db->errorMessage()));
}

Connection openMYSQLDatabase(const QString& host, const QString& databaseName, const QString& userName,
                             const QString& password) {
    if (userName.trimmed().isEmpty() || password.trimmed().isEmpty()) {
        return Status::failure(platform::Code::Invalid, QStringLiteral("A user name and password must be entered, "
                                                                       "please enter these and try again"));
    }
    const HostAndPort server = splitHost(host);
    platform::SqlDatabaseOptions options = SqlDialect::of(DatabaseBackend::MySql).connectionOptions();
    options.host = server.host;
    options.port = server.port;
    options.databaseName = databaseName;
    options.userName = userName;
    options.password = password;
    options.connectTimeoutSeconds = 30;
    auto db = std::make_shared<SqlDatabase>(std::move(options));
    if (db->connect()) return db;
    // Only a database that does not exist yet goes unreported (the set-up then creates it); an
    // unknown host is a wrong setting the operator must see.
    if (db->errorCode() == kMySqlUnknownDatabase) return Status::failure(platform::Code::NotFound, QString());
    return Status::failure(platform::Code::Unavailable,
                           platform::withCause(QStringLiteral("Cannot access MySQL database ") + databaseName +
                                                   QStringLiteral(". Please check access privileges and try again"),
                                               db->errorMessage()));
}

namespace {

// A connection to an ODBC data source in the dialect of the settings.
std::shared_ptr<SqlDatabase> odbcConnection(const QString& dataSource) {
    platform::SqlDatabaseOptions options = SqlDialect::of(DatabaseBackend::Odbc, servertype).connectionOptions();
    options.dataSource = dataSource;
    return std::make_shared<SqlDatabase>(std::move(options));
}

}  // namespace

Status openODBCdb() {
    auto db = odbcConnection(datastore::host4);
    if (db->connect()) {
        datastore::dbg1 = db;
        return Status::success();
    }
    return Status::failure(platform::Code::Unavailable,
                           platform::withCause(QStringLiteral("Cannot access ODBC database. ") + datastore::host4 +
                                                   QStringLiteral("  Please check access privileges"),
                                               db->errorMessage()));
}

Connection openodbcdatabaseI(const QString& host, const QString&, const QString&, const QString&) {
    auto db = odbcConnection(host);
    if (!db->connect()) {
        return Status::failure(platform::Code::Unavailable,
                               platform::withCause(QStringLiteral("Cannot access ODBC database. ") + host +
                                                       QStringLiteral(" Please check access settings"),
                                                   db->errorMessage()));
    }
    if (auto probe = db->select(QStringLiteral("select * from items"))) {
        probe->close();
        return db;
    }
    const Status refusal = Status::failure(
        platform::Code::Unavailable,
        platform::withCause(QStringLiteral("Cannot access database(s). Please check access privileges and connection"),
                            db->errorMessage()));
    db->close();
    return refusal;
}

Connection openAMServDatabase(const QString& host, const QString& databaseName, const QString& userName,
                              const QString& password) {
    return serverClient().open(host, databaseName, userName, password);
}

namespace {

QList<void (*)()>& stoppedWithConnections() {
    static QList<void (*)()> stops;
    return stops;
}

}  // namespace

void stopWithConnections(void (*stop)()) {
    if (!stoppedWithConnections().contains(stop)) stoppedWithConnections().append(stop);
}

void resetConnections() {
    for (void (*stop)() : stoppedWithConnections()) stop();
    dropKeptConnections();
    datastore::dbg1.reset();
    setServerClient(nullptr);
    TcpServerClient::shared().reset();
    setStatementTrace({});
}

}  // namespace ambrel::databaseutils

/*
 * Takes the database page of the settings window from typed entries to a running set-up. The
 * entries are checked, the chosen back end is tried, and only then are the connection globals
 * overwritten, saved and used for a new start-up. Until that point the values are held in a local
 * structure, so a refused set-up leaves the connection in force as it was. The entry point returns
 * 1 when the set-up has run through and 0 otherwise, and turns exceptions into a message.
 */
#include "app/DatabaseSetup.h"

#include "app/Startup.h"
#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "prefs/ConnectionFile.h"
#include "ui/common/BackEndChoices.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/DatabasePage.h"
#include "ui/settings/Showprefs.h"
#include "ui/settings/settings.h"

#include <optional>

namespace ambrel::mainmod {

namespace {

using platform::DatabaseBackend;

// The connection settings that the page asks for, held apart until the back end has answered.
struct NewConnection {
    DatabaseBackend server = DatabaseBackend::Embedded;
    // Filled for ODBC only; for the other back ends the dialect in force stays.
    std::optional<databaseutils::OdbcDialect> servertype;
    QString host, host2, host3, host5, databasename;
    // The ODBC data source; the other back ends leave it.
    std::optional<QString> host4;
    // Set by the server back ends and emptied by ODBC; the embedded files leave them.
    std::optional<QString> dbusername, dbpassword;
    QString itemsbase, userbase, locbase, logbase, dispbase;
};

// The first empty name of the four that a set-up needs, in the order they are checked.
QString missingName(const ui::DatabasePageEntries& page) {
    // Only the first gap is reported: with the user and location names both empty, the message
    // asks for the user name. The fifth name, dispbase, is not checked and may be empty.
    if (page.itemsbase.isEmpty())
        return QStringLiteral("Please enter an ") + init::data1title + QStringLiteral(" database name");
    if (page.userbase.isEmpty())
        return QStringLiteral("Please enter a ") + init::data2title + QStringLiteral(" database name");
    if (page.logbase.isEmpty()) return QStringLiteral("Please enter a log database name");
    if (page.locbase.isEmpty())
        return QStringLiteral("Please enter a ") + init::data3title + QStringLiteral(" database name");
    return {};
}

// Tries the chosen back end; nothing when it cannot be reached (the operator has been told why).
std::optional<NewConnection> connect(const ui::DatabasePageEntries& page) {
    const ui::BackEndChoice* choice = ui::backEndChoice(page.backEnd);
    if (choice == nullptr) return std::nullopt;
    NewConnection wanted{.server = choice->backend,
                         .host = page.host,
                         .host2 = page.host2,
                         .host3 = page.host3,
                         .host5 = page.host5,
                         .itemsbase = page.itemsbase,
                         .userbase = page.userbase,
                         .locbase = page.locbase,
                         .logbase = page.logbase,
                         .dispbase = page.dispbase};
    switch (choice->backend) {
        case DatabaseBackend::MySql:
        case DatabaseBackend::Server: {
            // A host of nothing but spaces counts as missing, and no connection is attempted.
            if (page.host.trimmed().isEmpty()) {
                platform::responder().message(QStringLiteral("A host address must be entered."));
                return std::nullopt;
            }
            wanted.dbusername = page.userName;
            wanted.dbpassword = page.password;
            const auto open = choice->backend == DatabaseBackend::MySql ? &databaseutils::openMYSQLDatabase
                                                                        : &databaseutils::openAMServDatabase;
            // The second argument is left empty, so the trial depends on the host, user name and
            // password and not on any of the database names entered.
            const databaseutils::OpenDatabase trial(open(page.host, QString(), page.userName, page.password));
            if (!trial) {
                platform::tell(trial.status());
                return std::nullopt;
            }
            break;
        }
        case DatabaseBackend::Odbc:
            // The data source is tried by the start-up that follows, which reports a refusal.
            wanted.servertype = choice->servertype;
            wanted.host4 = page.host.trimmed();
            wanted.databasename = *wanted.host4;
            // An empty text is not the same as no value here: it makes putInForce overwrite the
            // user name and password of an earlier server connection, where an unset optional
            // would leave them.
            wanted.dbusername = QString();
            wanted.dbpassword = QString();
            break;
        // The remaining back ends have nothing to try here and go straight on.
        default:
            break;
    }
    // Progress, not a question: the busy window says it, and the set-up goes on at once.
    datastore::showmessage(QStringLiteral("Connection to ") + choice->connection +
                           QStringLiteral(" established now creating tables"));
    return wanted;
}

// Runs only after connect has returned a value. Plain members are always written, so an empty
// databasename clears the old one; optional members are written only when set. Going from ODBC to
// the embedded files, for example, leaves host4, servertype and the user name untouched.
void putInForce(const NewConnection& made) {
    datastore::server = made.server;
    if (made.servertype) databaseutils::servertype = *made.servertype;
    datastore::host = made.host;
    datastore::host2 = made.host2;
    datastore::host3 = made.host3;
    if (made.host4) datastore::host4 = *made.host4;
    datastore::host5 = made.host5;
    datastore::databasename = made.databasename;
    if (made.dbusername) datastore::dbusername = *made.dbusername;
    if (made.dbpassword) datastore::dbpassword = *made.dbpassword;
    init::itemsbase = made.itemsbase;
    init::userbase = made.userbase;
    init::locbase = made.locbase;
    init::logbase = made.logbase;
    init::dispbase = made.dispbase;
}

// Returns 0 if a name is missing or the back end refuses, in both cases before anything in force
// has changed, and 1 once the start-up has been run again.
int setUp() {
    const ui::DatabasePageEntries page = ui::readDatabasePage(ui::settings::instance());
    if (const QString missing = missingName(page); !missing.isEmpty()) {
        platform::responder().message(missing);
        return 0;
    }
    // From here the busy message is up, so each way out below has to close it; the check for
    // missing names comes earlier and needs no closing.
    datastore::showmessage(QStringLiteral("Trying to connect to database"));
    const std::optional<NewConnection> made = connect(page);
    if (!made) {
        databaseutils::busyMessage().close();
        return 0;
    }

    putInForce(*made);
    // Has to be set before startup(1) is called below, so that the start-up runs in this state.
    init::initialsetup = init::SetupState::CreateDatabases;
    // A failed save is reported but does not stop the set-up: the new values are already in force
    // for this run.
    if (const platform::Status saved = init::savedbaseprefs(); !saved) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The connection settings could not be saved."), saved.reason()));
    }
    // While the program is still starting, the settings window is opened after the start-up work,
    // and the state goes back to NotConfigured only when both calls have returned. In a running
    // program the main window is shown first, unless the database settings came from the
    // preferences.
    if (datastore::startingup) {
        init::startup(1);
        ui::showprefs(ui::DefaultSettingsTopic);
        init::initialsetup = init::SetupState::NotConfigured;
    } else {
        if (datastore::dbsctrl != datastore::DatabaseSettingsOrigin::Preferences) ui::MainWindow::instance().show();
        init::startup(1);
    }
    databaseutils::busyMessage().close();
    return 1;
}

}  // namespace

int setupdatabases() {
    try {
        return setUp();
    } catch (...) {
        // The cause is read inside the handler, while the exception is still the current one. The
        // message box comes before the busy message is closed, and the caller gets the same 0 as
        // for a refused set-up.
        const QString cause = platform::currentFailure();
        platform::responder().message(platform::withCause(QStringLiteral("Database settings error"), cause));
        databaseutils::busyMessage().close();
        return 0;
    }
}

}  // namespace ambrel::mainmod

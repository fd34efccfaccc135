/*
 * Builds the fixture's world around each test and takes it down again. Set-up points the global
 * settings at a fresh data folder, creates the databases there and then installs the busy window,
 * the item details and the lookup's client and screen. Those are global pointers, so teardown
 * clears them before the base fixture goes.
 */
#include "ui/details/DetailsWindowTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/upgrade/Setup.h"
#include "details/LookupClient.h"
#include "support/NamedDatabase.h"
#include "ui/main/ItemDetails.h"
#include "ui/main/ItemLookupScreen.h"
#include "ui/main/MainLookupClient.h"

#include <QDir>

namespace ambrel::ui {

void DetailsWindowTest::SetUp() {
    MainWindowFixture::SetUp();
    // A fatal failure in the base returns from the base's function only, so it has to be checked
    // here too.
    if (HasFatalFailure()) return;
    databaseutils::resetConnections();
    datastore::server = platform::DatabaseBackend::Embedded;
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("data"))));
    datastore::datalocation = path(QStringLiteral("data")) + u'/';
    // Both flags must be set before the databases are initialised, and are put back afterwards for
    // the tests.
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    ASSERT_TRUE(databaseutils::initialisedatabasesA());
    datastore::startingup = false;
    init::initialsetup = init::SetupState::Ready;
    databaseutils::setBusyMessage(&busy_);
    installItemDetails();
    // As the composition root does: the lookup goes through the main window's socket and item page.
    static MainLookupClient lookupClient;
    // Static, so one object serves all tests while the pointers are set anew each time.
    static ItemLookupScreen lookupScreen;
    datastore::setLookupClient(&lookupClient);
    datastore::setLookupScreen(&lookupScreen);
}

void DetailsWindowTest::TearDown() {
    datastore::setLookupClient(nullptr);
    datastore::setLookupScreen(nullptr);
    databaseutils::setBusyMessage(nullptr);
    databaseutils::resetConnections();
    MainWindowFixture::TearDown();
}

void DetailsWindowTest::exec(const QString& database, const QString& statement, const QVariantList& values) {
    testing::execOn(database, statement, values);
}

QStringList DetailsWindowTest::column(const QString& database, const QString& statement, const QVariantList& values) {
    return testing::firstColumnOf(database, statement, values);
}

}  // namespace ambrel::ui

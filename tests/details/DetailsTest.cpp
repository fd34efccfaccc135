/*
 * Makes the application's databases afresh through its own first set-up before a test, and passes
 * statements on to the shared helpers.
 */
#include "details/DetailsTest.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/upgrade/Setup.h"
#include "support/NamedDatabase.h"

namespace ambrel::testing {

void DetailsTest::SetUp() {
    BackendTest::SetUp();
    // A fatal failure in the base only leaves that function, so without this the set-up would
    // carry on after it.
    if (HasFatalFailure()) return;
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    ASSERT_TRUE(databaseutils::initialisedatabasesA());
    // Both flags return to normal running before the test body starts.
    datastore::startingup = false;
    init::initialsetup = init::SetupState::Ready;
}

void DetailsTest::exec(const QString& database, const QString& statement, const QVariantList& values) {
    testing::execOn(database, statement, values);
}

QStringList DetailsTest::column(const QString& database, const QString& statement, const QVariantList& values) {
    return testing::firstColumnOf(database, statement, values);
}

}  // namespace ambrel::testing

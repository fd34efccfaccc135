#include "app/ShellDatabase.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/Setup.h"

#include <gtest/gtest.h>

namespace ambrel::app::test {

void makeEmbeddedDatabases() {
    datastore::server = platform::DatabaseBackend::Embedded;
    init::initialsetup = init::SetupState::CreateDatabases;
    ASSERT_TRUE(databaseutils::initialisedatabasesA());
    init::initialsetup = init::SetupState::Ready;
}

void execute(const QString& database, const QString& statement, const QVariantList& values) {
    const databaseutils::Connection db = databaseutils::dbopen(database);
    ASSERT_TRUE(db);
    EXPECT_TRUE(databaseutils::datasqlexecute(*db, statement, values).ok()) << statement.toStdString();
    databaseutils::dbclose(db);
}

}  // namespace ambrel::app::test

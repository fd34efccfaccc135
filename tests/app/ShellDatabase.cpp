/*
 * Makes the embedded databases for shell tests and runs statements on them through the program's
 * own data layer. Both statement helpers open the database by name, run one statement and close it
 * again, and report trouble as test failures.
 */
#include "app/ShellDatabase.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/upgrade/Setup.h"

#include <gtest/gtest.h>

namespace ambrel::app::test {

void makeEmbeddedDatabases() {
    datastore::server = platform::DatabaseBackend::Embedded;
    // The creating state holds just for the call below; a failed assertion returns at once, so
    // Ready is set only after the databases were made.
    init::initialsetup = init::SetupState::CreateDatabases;
    ASSERT_TRUE(databaseutils::initialisedatabasesA());
    init::initialsetup = init::SetupState::Ready;
}

void execute(const QString& database, const QString& statement, const QVariantList& values) {
    databaseutils::OpenDatabase db(database);
    ASSERT_TRUE(db);
    EXPECT_TRUE(databaseutils::datasqlexecute(*db, statement, values).ok()) << statement.toStdString();
    db.close();
}

QStringList rowsOf(const QString& database, const QString& statement, const QVariantList& values) {
    QStringList rows;
    databaseutils::OpenDatabase db(database);
    // ASSERT_TRUE needs a void function, so a failed open is noted here and the empty list
    // returned by hand.
    EXPECT_TRUE(db);
    if (!db) return rows;
    auto records = databaseutils::datasqlselect(*db, statement, values);
    EXPECT_TRUE(records) << statement.toStdString();
    for (; records && !records->eof(); records->moveNext()) {
        QStringList row;
        // Field positions count from 1, not 0.
        for (int position = 1; position <= records->fieldCount(); ++position)
            row.append(records->value(position).toString());
        rows.append(row.join(QStringLiteral(" | ")));
    }
    if (records) records->close();
    db.close();
    return rows;
}

}  // namespace ambrel::app::test

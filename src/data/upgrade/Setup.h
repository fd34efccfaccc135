#pragma once

#include "platform/Result.h"

#include <QStringList>
#include <QStringView>

// Making the databases ready at start-up.
namespace ambrel::databaseutils {

// On ODBC connects the shared connection anew; while init::initialsetup is -1 creates the missing
// databases; on the server back ends checks that the four databases can be reached; and then brings
// every database that an earlier version left to this version's shape (DatabaseUpgrade.h), at
// every start. A failure when one cannot be reached; a database that cannot be created ends the
// program. What failed on the way comes with the outcome.
platform::Status initialisedatabasesA();

// What the last initialisedatabasesA did, for the operator who asked for it ("Setup Database"):
// the databases it made and those that were there, with those of them whose tables it changed.
struct SetUpReport {
    QStringList made;
    QStringList found;
    QStringList changed;
    // The words for the operator; empty when nothing was set up.
    QString text() const;
};
const SetUpReport& lastSetUp();

// The part of the schema ("items", "users", "locations" or "log", as the schema version names it)
// whose database holds the table of the key; empty for a key of none.
QString schemaPartOf(QStringView tableKey);

}  // namespace ambrel::databaseutils

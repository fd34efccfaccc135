#pragma once

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Setup.h"

#include <QDir>
#include <QString>

namespace ambrel::bench {

// The program's four embedded databases made empty in a folder of the benchmark's own, as the
// first-run set-up makes them; the benchmark then fills what it measures.
inline bool makeEmbeddedDatabases(const QString& folder) {
    QDir().mkpath(folder);
    datastore::server = platform::DatabaseBackend::Embedded;
    datastore::datalocation = folder + u'/';
    init::initialsetup = init::SetupState::CreateDatabases;
    datastore::startingup = true;
    const bool made = databaseutils::initialisedatabasesA().ok();
    datastore::startingup = false;
    init::initialsetup = init::SetupState::Ready;
    return made;
}

}  // namespace ambrel::bench

#pragma once

#include "core/Datastore.h"
#include "core/Init.h"
#include "data/upgrade/Setup.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ambrel::bench {

// A temporary folder of the benchmark's own, on a memory file system when there is one, so that a
// ratio shows the code's own cost rather than the disk's.
inline std::unique_ptr<QTemporaryDir> memoryFolder() {
    const QString memory = QStringLiteral("/dev/shm");
    return QDir(memory).exists() ? std::make_unique<QTemporaryDir>(memory + QStringLiteral("/ambrel-XXXXXX"))
                                 : std::make_unique<QTemporaryDir>();
}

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

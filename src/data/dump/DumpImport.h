#pragma once

#include "data/dump/DumpReport.h"
#include "platform/Result.h"

#include <QString>

// Reading the upgrade dump back: the files of the folder "Exports" into the tables of this
// installation, each table's rows in one transaction.
namespace ambrel::databaseutils {

// After the databases are set up ("Setup Database"): offers the import when the folder Exports
// holds a dump file that has not been imported yet; the caller answers whether to import.
platform::Status checkforupdate(const platform::Decide& importIt);

// The settings window's "Import Upgrade Databases": backs up the four databases, imports the dump
// files that were not imported before and tells the operator how many rows of each table were
// imported and skipped, or why it stopped (the last message of the outcome).
platform::Status importforimport();

// Imports the dump file of one database and marks it imported when every table went through.
// Its messages are those of opening the database.
DatabaseTally importdatabase(const QString& name);

}  // namespace ambrel::databaseutils
